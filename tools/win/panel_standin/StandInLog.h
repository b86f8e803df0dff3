// The stand-in panel's log: one line per suite message it received, in
// arrival order, in the file "PanelStandIn.log" of its current folder.
//   message=0x0408 wParam=0x000A01F2 lParam=0x00E1FF02
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace standin {

constexpr const char kLogFile[] = "PanelStandIn.log";

struct LogEntry {
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
    bool operator==(const LogEntry& o) const {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

// One line, with its newline.
inline std::string FormatLogLine(const LogEntry& e) {
    std::array<char, 64> line{};
    std::snprintf(line.data(), line.size(), "message=0x%04X wParam=0x%08X lParam=0x%08X\n",
                  static_cast<unsigned>(e.message), static_cast<unsigned>(e.wParam),
                  static_cast<unsigned>(e.lParam));
    return line.data();
}

inline bool ParseLogLine(const std::string& line, LogEntry& e) {
    unsigned m = 0, w = 0, l = 0;
    if (std::sscanf(line.c_str(), "message=0x%x wParam=0x%x lParam=0x%x", &m, &w, &l) != 3)
        return false;
    e = LogEntry{m, w, l};
    return true;
}

}  // namespace standin
