#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/workbook/cell.hpp"

namespace lib::workbook {

// What a number format code shows a number as: date, time, both, percent.
// Quoted text, escaped characters and [colour]/[condition] sections are
// ignored; [h], [m], [s] count as time.
NumberKind classify_number_format(std::string_view code);

// The code of a built-in format id of the OOXML and BIFF formats ("" when
// the id is not built in).
std::string_view builtin_number_format(unsigned id);

// A workbook's table of number format codes (Workbook::number_formats,
// entry 0 "General") as readers fill it: each distinct code once.
class NumberFormatTable {
 public:
  explicit NumberFormatTable(std::vector<std::string>& formats);
  // The index of `code`, added when new; 0 for "" and "General", and once
  // the table has no index left.
  std::uint16_t add(std::string_view code);

 private:
  std::vector<std::string>& formats_;
  std::unordered_map<std::string, std::uint16_t> index_;
};

// Days between the 1904 and the 1900 date systems.
inline constexpr double date1904_offset = 1462;

}  // namespace lib::workbook
