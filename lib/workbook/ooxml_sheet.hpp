#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/workbook/grid.hpp"
#include "lib/workbook/ooxml_styles.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook::ooxml {

// What every sheet of one workbook is read against, in both package forms.
struct BookContext {
  Workbook& book;
  const std::vector<std::uint32_t>& shared;  // shared-string index -> text pool id
  const CellFormats& formats;
  bool date1904;
  const ReadLimits& limits;
};

// Width information of sheet columns first..last (zero-based, inclusive).
struct ColumnInfo {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::optional<double> width;  // characters
  bool hidden = false;
};

// What a reader finds in one sheet, in sheet coordinates, turned into a
// Sheet in grid coordinates at the end.
class SheetCollector {
 public:
  explicit SheetCollector(std::size_t max_cells) : cells(max_cells) {}

  void add_merge(const Range& range);
  void add_column(const ColumnInfo& info);
  void add_error(std::uint32_t row, std::uint32_t column, std::string_view text);
  Sheet finish(std::string name, Visibility visibility);

  GridBuilder cells;

 private:
  std::vector<Range> merges_;
  std::vector<ColumnInfo> columns_;
  std::vector<ErrorCell> errors_;
};

// How many cells the next sheet may hold once `used` cells are read.
std::size_t cells_left(const ReadLimits& limits, std::size_t used);

}  // namespace lib::workbook::ooxml
