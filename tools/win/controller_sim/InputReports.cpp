#include "InputReports.h"

#include <algorithm>

namespace sim {

std::vector<Report> SplitIntoReports(std::string_view text, std::size_t reportSize,
                                     std::vector<std::size_t> cuts) {
    std::vector<Report> reports;
    if (reportSize < kMinReportSize || reportSize > kMaxReportSize) return reports;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    auto nextCut = cuts.begin();

    const std::size_t room = reportSize - 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (nextCut != cuts.end() && *nextCut <= pos) ++nextCut;
        std::size_t end = std::min(text.size(), pos + room);
        if (nextCut != cuts.end() && *nextCut < end) end = *nextCut;
        Report report(reportSize, 0);
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(pos),
                  text.begin() + static_cast<std::ptrdiff_t>(end), report.begin() + 1);
        reports.push_back(std::move(report));
        pos = end;
    }
    return reports;
}

std::vector<std::uint8_t> DataBytes(const std::vector<Report>& reports) {
    std::vector<std::uint8_t> bytes;
    for (const Report& r : reports) {
        for (std::uint8_t b : r) {
            if (b != 0) bytes.push_back(b);
        }
    }
    return bytes;
}

}  // namespace sim
