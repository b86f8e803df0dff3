// Cuts text into HID input reports the way the controller sends it: each
// report starts with the report id 0, carries a piece of the text and is
// padded with zero bytes to the report size. No Windows headers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sim {

using Report = std::vector<std::uint8_t>;

constexpr std::size_t kDefaultReportSize = 9;  // report id + 8 bytes
constexpr std::size_t kMinReportSize = 2;
constexpr std::size_t kMaxReportSize = 1024;   // what one read of the panel takes

// Reports of `reportSize` bytes (report id included) holding `text` in
// order. `cuts` are offsets into the text where a new report must begin
// (any order; offsets of 0, at or past the end, and repeats are ignored);
// besides them a report is cut when it is full. No reports for empty text;
// none either when reportSize is outside kMinReportSize..kMaxReportSize.
std::vector<Report> SplitIntoReports(std::string_view text, std::size_t reportSize,
                                     std::vector<std::size_t> cuts = {});

// The data bytes of input reports as the panel's link keeps them: every
// zero byte (report id, filler) dropped, the rest in order.
std::vector<std::uint8_t> DataBytes(const std::vector<Report>& reports);

}  // namespace sim
