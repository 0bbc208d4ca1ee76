/*
 * Translates between spreadsheet addresses such as "B7" and zero-based positions. Parsing rests on
 * one helper that consumes a cell from the front of a view, so a caller sees from what is left
 * whether the text ended or a second corner follows. Column letters act as digits 1 to 26 with no
 * zero, which is why both directions shift by one.
 */
#include "lib/text/a1.hpp"

#include <algorithm>

namespace lib::text {

namespace {

// Reads the column letters and row digits of one cell at the start of
// `text`, absolute marks allowed, and moves past them.
std::optional<Cell> take_cell(std::string_view& text) {
  std::size_t pos = 0;
  if (pos < text.size() && text[pos] == '$') ++pos;
  long column = 0;
  std::size_t letters = 0;
  for (; pos < text.size(); ++pos, ++letters) {
    char c = text[pos];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    // "AB" gives 1, then 1 * 26 + 2 = 28, returned as index 27. Checking the limit after each
    // letter keeps long input from overflowing.
    column = column * 26 + (c - 'A' + 1);
    if (column > k_max_columns) return std::nullopt;
  }
  if (letters == 0) return std::nullopt;
  if (pos < text.size() && text[pos] == '$') ++pos;
  long row = 0;
  std::size_t digits = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
    row = row * 10 + (text[pos] - '0');
    if (row > k_max_rows) return std::nullopt;
  }
  // Rows are numbered from 1 in text, so "A0" is refused; the view is only moved once the whole
  // cell is accepted.
  if (digits == 0 || row == 0) return std::nullopt;
  text.remove_prefix(pos);
  return Cell{static_cast<int>(row - 1), static_cast<int>(column - 1)};
}

}  // namespace

std::string column_name(int column) {
  std::string name;
  // For 27, n starts at 28: 27 % 26 gives 'B', then n = 27 / 26 = 1 gives 'A', and the reversal
  // makes "AB". A negative column yields an empty string.
  for (long n = static_cast<long>(column) + 1; n > 0; n = (n - 1) / 26) {
    name += static_cast<char>('A' + (n - 1) % 26);
  }
  std::reverse(name.begin(), name.end());
  return name;
}

std::optional<int> column_index(std::string_view name) {
  if (name.empty()) return std::nullopt;
  long column = 0;
  for (char c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return std::nullopt;
    column = column * 26 + (c - 'A' + 1);
    if (column > k_max_columns) return std::nullopt;
  }
  return static_cast<int>(column - 1);
}

std::string cell_address(Cell cell) {
  return column_name(cell.column) + std::to_string(cell.row + 1);
}

std::string range_address(Range range) {
  if (range.first == range.last) return cell_address(range.first);
  return cell_address(range.first) + ":" + cell_address(range.last);
}

std::optional<Cell> parse_cell(std::string_view address) {
  auto cell = take_cell(address);
  // Leftover characters mean the text was more than one cell, as in "A1:B2" or "A1 ".
  if (!cell || !address.empty()) return std::nullopt;
  return cell;
}

std::optional<Range> parse_range(std::string_view address) {
  const auto first = take_cell(address);
  if (!first) return std::nullopt;
  if (address.empty()) return Range{*first, *first};
  if (address.front() != ':') return std::nullopt;
  address.remove_prefix(1);
  const auto last = take_cell(address);
  if (!last || !address.empty()) return std::nullopt;
  // Rows and columns are ordered separately, so "C1:A3" comes back as A1:C3, whose corners are
  // neither of those given.
  return Range{{std::min(first->row, last->row), std::min(first->column, last->column)},
               {std::max(first->row, last->row), std::max(first->column, last->column)}};
}

}  // namespace lib::text
