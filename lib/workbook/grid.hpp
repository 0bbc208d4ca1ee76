#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lib/workbook/cell.hpp"

namespace lib::workbook {

// The cells of a sheet's used range, row 0 / column 0 being its top-left
// cell. Rows are stored back to back (each as long as its last non-empty
// cell), so blank rows cost four bytes and no row is padded. Immutable once
// built.
class Grid {
 public:
  std::size_t row_count() const noexcept { return row_start_.empty() ? 0 : row_start_.size() - 1; }
  std::size_t column_count() const noexcept { return column_count_; }
  std::span<const Cell> row(std::size_t r) const noexcept {
    return {cells_.data() + row_start_[r], cells_.data() + row_start_[r + 1]};
  }
  // The cell at (r, c); an empty cell beyond a row's end.
  const Cell& at(std::size_t r, std::size_t c) const noexcept;
  std::size_t cell_count() const noexcept { return cells_.size(); }

  // Rewrites the stored cells in place, for the owner that is still making
  // the grid what it shares (a value rule applied once after reading).
  template <typename F>
  void rewrite_cells(F&& rewrite) {
    for (Cell& cell : cells_) rewrite(cell);
  }

 private:
  friend class GridBuilder;
  std::vector<Cell> cells_;
  std::vector<std::uint32_t> row_start_;
  std::size_t column_count_ = 0;
};

// Collects the non-empty cells of a sheet in sheet coordinates; the used
// range is their bounding box, whatever a file declares. Rows arriving in
// order (as every format stores them) go straight into place; anything else
// is sorted once at the end, a later cell at the same place winning.
class GridBuilder {
 public:
  // `max_cells` bounds the grid's cells, padding included: a breach is a
  // lib::Error, so a sheet with one cell at A1 and one at XFD1048576 fails
  // cleanly instead of exhausting memory.
  explicit GridBuilder(std::size_t max_cells);

  // Where grid (0, 0) sits: at the non-empty cells' top-left corner (a
  // sheet's used range), or at (0, 0) itself (a table whose first rows or
  // columns may be empty but still count).
  enum class Origin : std::uint8_t { used_range, zero };
  GridBuilder(std::size_t max_cells, Origin origin);

  void set(std::uint32_t row, std::uint32_t column, const Cell& cell);

  struct Result {
    Grid grid;
    std::uint32_t origin_row = 0;  // sheet coordinates of grid (0, 0)
    std::uint32_t origin_column = 0;
  };
  Result build();

 private:
  struct Placed {
    std::uint32_t row, column;
    Cell cell;
  };
  void append(std::uint32_t row, std::uint32_t column, const Cell& cell);
  void to_unordered();
  void check_size(std::size_t cells) const;

  std::size_t max_cells_;
  Origin origin_ = Origin::used_range;
  bool ordered_ = true;
  // Ordered mode: rows from the first one seen, each stored from its own
  // first column.
  std::vector<Cell> cells_;
  std::vector<std::uint32_t> row_start_;
  std::vector<std::uint32_t> row_first_column_;
  std::uint32_t first_row_ = 0;
  std::uint32_t next_column_ = 0;  // the column after the last one set in the current row
  // Unordered mode.
  std::vector<Placed> placed_;
};

}  // namespace lib::workbook
