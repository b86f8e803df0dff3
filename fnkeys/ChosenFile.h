// What the "Open" button makes of the file chosen in the file dialog: the
// slot's three fields, and the one file taken from a multiple selection.
#pragma once
#include <string>
#include <string_view>

namespace fnkeys {

struct ChosenFile {
    std::string filename;  // the full path
    std::string process;   // the name with its extension, no folder
    std::string title;     // the name without its last extension
};

// The part of `path` after its last '\' or '/'.
std::string_view NameOfPath(std::string_view path);
// `name` without the text from its last '.' onwards; the whole name when it
// has no '.'.
std::string_view TitleOfName(std::string_view name);

ChosenFile DescribeChosenFile(std::string_view path);

// The file dialog's answer in its buffer: one full path ended by a zero
// byte, or, when several files are selected, the folder and then each name,
// every part ended by a zero byte and the list by a second one. The fields
// hold one file, so a multiple selection gives its first file. Empty when
// the buffer holds no name.
std::string FirstChosenPath(std::string_view buffer);

}  // namespace fnkeys
