#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/workbook/grid.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {

// Builds the sheets of one workbook in sheet coordinates for the readers of
// the OpenDocument and text formats, and enforces the workbook-wide limits
// (sheet count, cells, text bytes, merges) on the way.
class SheetBuilder {
 public:
  SheetBuilder(Workbook& workbook, const ReadLimits& limits);

  void begin(std::string name, Visibility visibility = Visibility::visible);
  void set(std::uint32_t row, std::uint32_t column, const Cell& cell) { grid_.set(row, column, cell); }
  void merge(const Range& range);
  // A cell holding an error value, kept beside the grid.
  void error(std::uint32_t row, std::uint32_t column, std::string_view text);
  // Widths in characters of `count` columns from `first` (null: unknown or
  // hidden); columns must arrive left to right.
  void columns(std::uint32_t first, std::uint32_t count, std::optional<double> width);
  // Builds the current sheet and appends it to the workbook.
  void end();

  // Adds a text to the workbook's pool, within the text limit; malformed UTF-8
  // is repaired first.
  std::uint32_t text(std::string_view text);
  Cell text_cell(std::string_view value) { return Cell::of_text(text(value)); }

  const ReadLimits& limits() const noexcept { return limits_; }

 private:
  struct ColumnRun {
    std::uint32_t first, count;
    std::optional<double> width;
  };

  Workbook& workbook_;
  const ReadLimits& limits_;
  GridBuilder grid_;
  Sheet sheet_;
  std::vector<ColumnRun> columns_;
  std::size_t cells_total_ = 0;
};

}  // namespace lib::workbook
