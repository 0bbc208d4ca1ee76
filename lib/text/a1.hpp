#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lib::text {

// Zero-based cell position: row 0 / column 0 is A1.
struct Cell {
  int row = 0;
  int column = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Inclusive rectangle; `first` is top-left and `last` bottom-right.
struct Range {
  Cell first;
  Cell last;
  friend bool operator==(const Range&, const Range&) = default;
};

// The largest sheet any supported workbook format can hold.
inline constexpr int k_max_rows = 1048576;
inline constexpr int k_max_columns = 16384;

std::string column_name(int column);                     // 0 → "A", 27 → "AB"
std::optional<int> column_index(std::string_view name);  // case ignored
std::string cell_address(Cell cell);                     // {0, 0} → "A1"
std::string range_address(Range range);                  // "A1:C3"; one cell → "A1"

// Reads "B7", "$B$7", "A1:C3" (absolute marks and either corner order are
// accepted; ranges come back ordered). Anything else, or a position outside
// the largest sheet, gives nothing.
std::optional<Cell> parse_cell(std::string_view address);
std::optional<Range> parse_range(std::string_view address);

}  // namespace lib::text
