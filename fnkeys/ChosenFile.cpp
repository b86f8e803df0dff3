#include "fnkeys/ChosenFile.h"

namespace fnkeys {

std::string_view NameOfPath(std::string_view path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view TitleOfName(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

ChosenFile DescribeChosenFile(std::string_view path) {
    const std::string_view name = NameOfPath(path);
    return ChosenFile{std::string(path), std::string(name), std::string(TitleOfName(name))};
}

std::string FirstChosenPath(std::string_view buffer) {
    const size_t firstEnd = buffer.find('\0');
    const std::string_view first = buffer.substr(0, firstEnd);
    if (firstEnd == std::string_view::npos || firstEnd + 1 >= buffer.size()) return std::string(first);
    const std::string_view rest = buffer.substr(firstEnd + 1);
    const std::string_view second = rest.substr(0, rest.find('\0'));
    if (second.empty()) return std::string(first);  // a single full path
    std::string path(first);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path.append(second);
}

}  // namespace fnkeys
