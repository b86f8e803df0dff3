/*
 * Holds the fixed table of simulated HID interfaces and finds entries in it, either by table
 * position or by the name of an open handle. Vendor and product ids can also be read straight out
 * of a path's text, without the table. The helpers at the top compare without letter case for both
 * kinds of name search. There is no changing state here, so the functions may be called in any
 * order.
 */
#include "SimInterfaces.h"

#include <cctype>

namespace sim {

namespace {

// The order is part of the contract: kControllerIndex picks the third entry. The second entry also
// says mi_05, so a search by interface number alone stops there first; the vid and pid tell the
// two apart.
constexpr std::array<SimInterface, kInterfaceCount> kInterfaces = {{
    {"tavsim-hid#vid_04d8&pid_010a&mi_00#7&1c2e7a44&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}",
     kControllerVendorId, kControllerProductId, kControllerProduct, InterfaceRole::Silent,
     "controller MI_00"},
    {"tavsim-hid#vid_046d&pid_c52b&mi_05#7&33a1f0c2&0&0005#{4d1e55b2-f16f-11cf-88cb-001111000030}",
     0x046D, 0xC52B, "USB Receiver", InterfaceRole::Silent, "other device 046D:C52B"},
    {"tavsim-hid#vid_04d8&pid_010a&mi_05#7&1c2e7a44&0&0005#{4d1e55b2-f16f-11cf-88cb-001111000030}",
     kControllerVendorId, kControllerProductId, kControllerProduct, InterfaceRole::Controller,
     "controller MI_05"},
}};

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Position just after `key` (compared without case) in `text`, or npos.
std::size_t FindAfter(std::string_view text, std::string_view key) {
    // `key` must be given in lower case, since only the text is lowered before the comparison.
    if (text.size() < key.size()) return std::string_view::npos;
    for (std::size_t i = 0; i + key.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < key.size() && Lower(text[i + k]) == key[k]) ++k;
        if (k == key.size()) return i + k;
    }
    return std::string_view::npos;
}

bool ParseHex4(std::string_view text, std::size_t at, std::uint16_t& value) {
    // npos is tested first because npos + 4 would wrap round to 3 and pass the length test. For
    // "04d8" the loop builds 0, 4, 77 and then 1240, which is 0x04D8.
    if (at == std::string_view::npos || at + 4 > text.size()) return false;
    unsigned v = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    value = static_cast<std::uint16_t>(v);
    return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (tail.size() > text.size()) return false;
    const std::size_t offset = text.size() - tail.size();
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (Lower(text[offset + i]) != Lower(tail[i])) return false;
    }
    return true;
}

}  // namespace

const std::array<SimInterface, kInterfaceCount>& SimInterfaces() { return kInterfaces; }

std::string InterfacePath(const SimInterface& iface) {
    return std::string("\\\\.\\pipe\\") + iface.pipeName;
}

bool ParseHidIds(std::string_view name, std::uint16_t& vendorId, std::uint16_t& productId) {
    // Parsed into locals first, so the caller's ids stay untouched when either part is missing or
    // malformed.
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
    if (!ParseHex4(name, FindAfter(name, "vid_"), vid)) return false;
    if (!ParseHex4(name, FindAfter(name, "pid_"), pid)) return false;
    vendorId = vid;
    productId = pid;
    return true;
}

const SimInterface* FindInterfaceByName(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const SimInterface& iface : kInterfaces) {
        const std::string_view pipe(iface.pipeName);
        // The handle's name may carry a leading separator or the whole path;
        // it must end with the pipe name right after a separator.
        if (!EndsWithNoCase(name, pipe)) continue;
        // For "\tavsim-hid#..." `before` is 1 and name[0] is the separator; a name with other
        // letters directly in front of the pipe name is passed over.
        const std::size_t before = name.size() - pipe.size();
        if (before == 0 || name[before - 1] == '\\' || name[before - 1] == '/') return &iface;
    }
    return nullptr;
}

}  // namespace sim
