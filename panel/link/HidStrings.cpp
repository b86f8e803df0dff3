/*
 * Plain string helpers for the HID link: a search for the interface marker in any letter case, and
 * a copy that drops zero bytes.
 */
#include "panel/link/HidStrings.h"

#include <cctype>
#include <cstring>
#include <string>

namespace ctrl {

namespace {
constexpr char kControllerInterface[] = "MI_05";
}

bool IsControllerInterfacePath(const char* path) {
    if (path == nullptr) return false;
    std::string upper(path);
    // The cast matters: toupper is undefined for negative values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(kControllerInterface) != std::string::npos;
}

void NarrowProductString(const uint8_t* raw, int rawBytes, char* out, int outSize) {
    if (out == nullptr || outSize <= 0) return;
    int n = 0;
    for (int i = 0; raw != nullptr && i < rawBytes && n < outSize - 1; ++i)
        if (raw[i] != 0) out[n++] = static_cast<char>(raw[i]);
    out[n] = '\0';
}

}  // namespace ctrl
