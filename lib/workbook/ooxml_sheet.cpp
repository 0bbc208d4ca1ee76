#include "lib/workbook/ooxml_sheet.hpp"

#include <algorithm>

#include "lib/error.hpp"

namespace lib::workbook::ooxml {

namespace {

// A sheet has 16,384 columns, so valid files never state more column
// ranges; merges are bounded so that garbage cannot exhaust memory.
constexpr std::size_t max_column_infos = 16384;
constexpr std::size_t max_merges = 1'000'000;

}  // namespace

void SheetCollector::add_merge(const Range& range) {
  if (range.first_row > range.last_row || range.first_column > range.last_column) return;
  if (range.first_row == range.last_row && range.first_column == range.last_column) return;
  if (merges_.size() >= max_merges)
    throw Error("Excel dosyası bozuk: birleştirilmiş hücre sayısı çok fazla.");
  merges_.push_back(range);
}

void SheetCollector::add_column(const ColumnInfo& info) {
  if (info.first > info.last || columns_.size() >= max_column_infos) return;
  columns_.push_back(info);
}

void SheetCollector::add_error(std::uint32_t row, std::uint32_t column, std::string_view text) {
  if (errors_.size() >= max_error_cells) return;
  // Error values are short codes; anything longer is not one.
  errors_.push_back({row, column, std::string(text.substr(0, 32))});
}

Sheet SheetCollector::finish(std::string name, Visibility visibility) {
  auto built = cells.build();
  Sheet sheet;
  sheet.name = std::move(name);
  sheet.visibility = visibility;
  sheet.grid = std::move(built.grid);
  sheet.origin_row = built.origin_row;
  sheet.origin_column = built.origin_column;
  sheet.merges = merges_in_grid(merges_, built.origin_row, built.origin_column);
  sheet.errors = errors_in_grid(std::move(errors_), built.origin_row, built.origin_column);
  errors_.clear();

  // One sweep over the grid columns and the ranges sorted by their start:
  // the latest-starting range that covers a column gives its width.
  std::stable_sort(columns_.begin(), columns_.end(),
                   [](const ColumnInfo& a, const ColumnInfo& b) { return a.first < b.first; });
  const std::size_t count = sheet.grid.column_count();
  sheet.column_widths.assign(count, std::nullopt);
  std::size_t next = 0;
  const ColumnInfo* current = nullptr;
  for (std::size_t g = 0; g < count; ++g) {
    const std::uint64_t column = std::uint64_t{built.origin_column} + g;
    while (next < columns_.size() && columns_[next].first <= column) current = &columns_[next++];
    if (current && current->last >= column) {
      sheet.column_widths[g] =
          column_width(current->width, std::nullopt, std::nullopt, current->hidden);
    }
  }
  return sheet;
}

std::size_t cells_left(const ReadLimits& limits, std::size_t used) {
  return std::min(limits.max_cells_per_sheet,
                  limits.max_cells_total - std::min(used, limits.max_cells_total));
}

}  // namespace lib::workbook::ooxml
