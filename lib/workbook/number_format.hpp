#pragma once

#include <string_view>

#include "lib/workbook/cell.hpp"

namespace lib::workbook {

// What a number format code shows a number as: date, time, both, percent.
// Quoted text, escaped characters and [colour]/[condition] sections are
// ignored; [h], [m], [s] count as time.
NumberKind classify_number_format(std::string_view code);

// The code of a built-in format id of the OOXML and BIFF formats ("" when
// the id is not built in).
std::string_view builtin_number_format(unsigned id);

// Days between the 1904 and the 1900 date systems.
inline constexpr double date1904_offset = 1462;

}  // namespace lib::workbook
