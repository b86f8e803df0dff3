#include "camera/SaveFileName.h"

namespace camera {

std::string DefaultSaveName(const std::tm& localTime) {
    char name[32] = {};
    if (std::strftime(name, sizeof name, "%Y%m%d%H%M%S", &localTime) == 0) return {};
    return name;
}

}  // namespace camera
