/*
 * Collects one sheet at a time in sheet coordinates and appends it to the workbook in grid
 * coordinates. begin() clears what the last sheet left, the setters fill the sheet in, and end()
 * builds the grid, whose origin then shifts merges, errors and widths. The cell total and the text
 * pool run on across sheets, so their limits hold for the whole workbook. Most breaches throw, but
 * surplus error cells and width runs are dropped quietly. The workbook and the limits are held by
 * reference and must outlive the builder.
 */
#include "lib/workbook/text_sheet_builder.hpp"

#include <algorithm>

#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace lib::workbook {

namespace {

// More merged ranges than any real sheet holds; beyond it the file is garbage.
constexpr std::size_t max_merges = 100'000;

}  // namespace

SheetBuilder::SheetBuilder(Workbook& workbook, const ReadLimits& limits)
    : workbook_(workbook), limits_(limits), grid_(limits.max_cells_per_sheet) {}

void SheetBuilder::begin(std::string name, Visibility visibility) {
  if (workbook_.sheets.size() >= limits_.max_sheets) {
    throw Error("Dosyada çok fazla sayfa var: en çok " + std::to_string(limits_.max_sheets) +
                " sayfa okunuyor.");
  }
  sheet_ = Sheet{};
  sheet_.name = std::move(name);
  sheet_.visibility = visibility;
  columns_.clear();
  // A fresh grid builder keeps cells of the previous sheet out of this one.
  grid_ = GridBuilder(limits_.max_cells_per_sheet);
}

void SheetBuilder::merge(const Range& range) {
  if (sheet_.merges.size() >= max_merges) {
    throw Error("Sayfada çok fazla birleştirilmiş hücre var.");
  }
  sheet_.merges.push_back(range);
}

void SheetBuilder::error(std::uint32_t row, std::uint32_t column, std::string_view text) {
  if (sheet_.errors.size() < max_error_cells) sheet_.errors.push_back({row, column, std::string(text)});
}

void SheetBuilder::columns(std::uint32_t first, std::uint32_t count, std::optional<double> width) {
  if (count == 0) return;
  // Adjoining runs without a width become one: 3 columns from 0, then 5 from 3, are kept as 8 from
  // 0.
  if (!columns_.empty() && !columns_.back().width && !width &&
      columns_.back().first + columns_.back().count == first) {
    columns_.back().count += count;  // runs of unknown widths cost nothing
    return;
  }
  // Shares the bound for merges. Columns of dropped runs simply end up without a width.
  if (columns_.size() >= max_merges) return;
  columns_.push_back({first, count, width});
}

void SheetBuilder::end() {
  auto built = grid_.build();
  // Rows count as well as cells, so 1,000 rows holding 10,000 grid cells add 11,000 to the total.
  cells_total_ += built.grid.cell_count() + built.grid.row_count();
  if (cells_total_ > limits_.max_cells_total) {
    throw Error("Dosya çok büyük: toplam " + std::to_string(limits_.max_cells_total) +
                " hücreden fazlası okunmuyor.");
  }
  sheet_.grid = std::move(built.grid);
  sheet_.origin_row = built.origin_row;
  sheet_.origin_column = built.origin_column;
  sheet_.merges = merges_in_grid(sheet_.merges, built.origin_row, built.origin_column);
  sheet_.errors = errors_in_grid(std::move(sheet_.errors), built.origin_row, built.origin_column);

  // Widths per grid column from the runs; the runs are in order, so one walk.
  const std::size_t count = sheet_.grid.column_count();
  sheet_.column_widths.assign(count, std::nullopt);
  const std::uint64_t origin = built.origin_column;
  for (const ColumnRun& run : columns_) {
    // Added in 64 bits, as first + count could wrap round in 32.
    const std::uint64_t run_end = std::uint64_t{run.first} + run.count;
    if (!run.width || run_end <= origin) continue;
    // With the origin at column 2, a run of 3 columns from 1 ends at 4 and gives from 0 and to 2,
    // so grid columns 0 and 1 get its width. For a run right of the grid, from is not below to and
    // the loop does nothing.
    const std::uint64_t from = std::max<std::uint64_t>(run.first, origin) - origin;
    const std::uint64_t to = std::min<std::uint64_t>(run_end - origin, count);
    for (auto c = static_cast<std::size_t>(from); c < to; ++c) sheet_.column_widths[c] = run.width;
  }
  workbook_.sheets.push_back(std::move(sheet_));
  sheet_ = Sheet{};
  columns_.clear();
}

std::uint32_t SheetBuilder::text(std::string_view text) {
  // Malformed UTF-8 from the file never reaches the pool: callers hand texts
  // on as JSON and to XML writers.
  std::string repaired;
  if (!text::is_valid_utf8(text)) {
    repaired = text::to_valid_utf8(text);
    text = repaired;
  }
  // Checked before the add, so a text that would break the limit never enters the pool.
  if (workbook_.texts.byte_size() + text.size() > limits_.max_text_bytes) {
    throw Error("Dosyadaki metinler çok büyük: en çok " + mebibytes(limits_.max_text_bytes) +
                " MB metin okunuyor.");
  }
  return workbook_.texts.add(text);
}

}  // namespace lib::workbook
