/*
 * Packs a sheet's non-empty cells into a Grid with rows stored back to back, and implements the
 * pool that holds cell texts. GridBuilder starts in ordered mode, where set hands ascending cells
 * to append, which writes them nearly in final form. The first cell out of order moves everything
 * into a list that build sorts and replays through append. build then settles the origin, pads
 * rows that start further right, and leaves the builder empty for reuse. In ordered mode
 * row_start_ and row_first_column_ run in parallel, one entry per row from first_row_ on.
 */
#include "lib/workbook/grid.hpp"

#include <algorithm>
#include <limits>

#include "lib/error.hpp"

namespace lib::workbook {

namespace {

const Cell empty_cell{};
// Marks a row without cells. Being the largest value, it also loses every minimum taken over first
// columns.
constexpr std::uint32_t no_column = std::numeric_limits<std::uint32_t>::max();

}  // namespace

std::uint32_t TextPool::add(std::string_view text) {
  // Offsets, lengths and ids are 32-bit. The test comes before any change, so a refused text
  // leaves the pool as it was.
  if (bytes_.size() + text.size() > std::numeric_limits<std::uint32_t>::max() ||
      spans_.size() == std::numeric_limits<std::uint32_t>::max()) {
    throw Error("Dosyadaki metinler okunamayacak kadar büyük.");
  }
  const auto offset = static_cast<std::uint32_t>(bytes_.size());
  bytes_.append(text);
  spans_.emplace_back(offset, static_cast<std::uint32_t>(text.size()));
  return static_cast<std::uint32_t>(spans_.size() - 1);
}

const Cell& Grid::at(std::size_t r, std::size_t c) const noexcept {
  if (r >= row_count()) return empty_cell;
  const auto cells = row(r);
  return c < cells.size() ? cells[c] : empty_cell;
}

GridBuilder::GridBuilder(std::size_t max_cells) : max_cells_(max_cells) {}

GridBuilder::GridBuilder(std::size_t max_cells, Origin origin)
    : max_cells_(max_cells), origin_(origin) {}

void GridBuilder::check_size(std::size_t cells) const {
  if (cells > max_cells_) {
    throw Error("Sayfa çok büyük: " + std::to_string(max_cells_) +
                " hücreden fazlası okunmuyor.");
  }
}

void GridBuilder::set(std::uint32_t row, std::uint32_t column, const Cell& cell) {
  if (cell.is_empty()) return;
  if (ordered_) {
    const bool first = row_start_.empty();
    // The row being filled: with first_row_ 5 and three entries in row_start_ it is 7.
    const std::uint32_t current = first ? 0 : first_row_ + static_cast<std::uint32_t>(row_start_.size() - 1);
    // A column below next_column_ has been passed already, so a second cell at the same place also
    // leaves ordered mode.
    if (first || row > current || (row == current && column >= next_column_)) {
      append(row, column, cell);
      return;
    }
    // Earlier cells enter the list first and this one after them, so arrival order is kept for
    // duplicates.
    to_unordered();
  }
  check_size(placed_.size() + 1);
  placed_.push_back({row, column, cell});
}

void GridBuilder::append(std::uint32_t row, std::uint32_t column, const Cell& cell) {
  if (row_start_.empty()) {
    first_row_ = row;
    row_start_.push_back(0);
    row_first_column_.push_back(no_column);
  }
  // Blank rows between the last row and this one stay in place, empty.
  while (first_row_ + row_start_.size() - 1 < row) {
    row_start_.push_back(static_cast<std::uint32_t>(cells_.size()));
    row_first_column_.push_back(no_column);
    next_column_ = 0;
  }
  // Rows count against the limit as well as cells, since blank ones take memory too.
  check_size(cells_.size() + row_start_.size());
  std::uint32_t& first_column = row_first_column_.back();
  if (first_column == no_column) {
    first_column = column;
  } else {
    // With next_column_ 3 and column 6 the gap is 3, filling columns 3 to 5. The column must not
    // be below next_column_, or this would wrap; set and the sort in build ensure that.
    const std::size_t gap = column - next_column_;
    check_size(cells_.size() + gap + 1);
    cells_.insert(cells_.end(), gap, Cell{});
  }
  cells_.push_back(cell);
  next_column_ = column + 1;
}

void GridBuilder::to_unordered() {
  ordered_ = false;
  placed_.reserve(cells_.size());
  for (std::size_t r = 0; r < row_first_column_.size(); ++r) {
    const std::uint32_t end =
        r + 1 < row_start_.size() ? row_start_[r + 1] : static_cast<std::uint32_t>(cells_.size());
    for (std::uint32_t i = row_start_[r]; i < end; ++i) {
      // Padding is dropped because append creates it again. A cell's column comes from its offset:
      // a row stored from index 10 with first column 2 has column 5 at index 13.
      if (!cells_[i].is_empty()) {
        placed_.push_back({first_row_ + static_cast<std::uint32_t>(r),
                           row_first_column_[r] + (i - row_start_[r]), cells_[i]});
      }
    }
  }
  cells_ = {};
  row_start_ = {};
  row_first_column_ = {};
}

GridBuilder::Result GridBuilder::build() {
  if (!ordered_) {
    // The sort must be stable: equal positions stay in arrival order, so the last of a run is the
    // latest cell and the only one replayed.
    std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // Moved out first, because the reset below clears the list and returns the builder to ordered
    // mode for append.
    std::vector<Placed> placed = std::move(placed_);
    *this = GridBuilder(max_cells_, origin_);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const bool overwritten = i + 1 < placed.size() && placed[i + 1].row == placed[i].row &&
                               placed[i + 1].column == placed[i].column;
      if (!overwritten) append(placed[i].row, placed[i].column, placed[i].cell);
    }
  }

  Result result;
  if (row_start_.empty()) return result;
  if (origin_ == Origin::zero && first_row_ > 0) {
    check_size(cells_.size() + first_row_ + row_start_.size());
    // Leading blank rows all start at 0: with first_row_ 2, starts {0, 4} become {0, 0, 0, 4}.
    row_start_.insert(row_start_.begin(), first_row_, 0);
    row_first_column_.insert(row_first_column_.begin(), first_row_, no_column);
    first_row_ = 0;
  }
  // Closes the last row, so that row r ends where entry r + 1 begins. It must follow the insertion
  // above, which expects one entry per row.
  row_start_.push_back(static_cast<std::uint32_t>(cells_.size()));
  const std::uint32_t origin_column =
      origin_ == Origin::zero
          ? 0
          : *std::min_element(row_first_column_.begin(), row_first_column_.end());
  result.origin_row = first_row_;
  result.origin_column = origin_column;

  Grid& grid = result.grid;
  const std::size_t rows = row_first_column_.size();
  // If all rows with cells start at the origin column, the stored layout is already final and can
  // be moved without copying.
  const bool aligned = std::all_of(row_first_column_.begin(), row_first_column_.end(),
                                   [&](std::uint32_t c) { return c == origin_column || c == no_column; });
  if (aligned) {
    // Grids live as long as their source, hundreds of replies at a time, so
    // small ones give back their growth slack. A large one keeps it: the
    // copy would raise the peak it is read under, and WebAssembly memory
    // never shrinks.
    constexpr std::size_t small_grid = 1u << 16;
    if (cells_.size() <= small_grid) {
      cells_.shrink_to_fit();
      row_start_.shrink_to_fit();
    }
    grid.cells_ = std::move(cells_);
    grid.row_start_ = std::move(row_start_);
  } else {
    // Rows starting right of the origin get their leading empty cells.
    std::size_t total = cells_.size();
    // Rows starting at columns 1 and 3 with origin 1 need 0 and 2 extra cells.
    for (std::size_t r = 0; r < rows; ++r) {
      if (row_first_column_[r] != no_column) total += row_first_column_[r] - origin_column;
    }
    check_size(total + rows);
    grid.cells_.reserve(total);
    grid.row_start_.reserve(rows + 1);
    for (std::size_t r = 0; r < rows; ++r) {
      // Starts are taken anew from the output, since padding in earlier rows shifts the later
      // ones.
      grid.row_start_.push_back(static_cast<std::uint32_t>(grid.cells_.size()));
      // A blank row keeps its start but has no first column to subtract from.
      if (row_first_column_[r] == no_column) continue;
      grid.cells_.insert(grid.cells_.end(), row_first_column_[r] - origin_column, Cell{});
      grid.cells_.insert(grid.cells_.end(), cells_.begin() + row_start_[r],
                         cells_.begin() + row_start_[r + 1]);
    }
    grid.row_start_.push_back(static_cast<std::uint32_t>(grid.cells_.size()));
  }
  // Needs the complete row_start_, as each row's length is the distance between two entries.
  for (std::size_t r = 0; r < rows; ++r) {
    grid.column_count_ = std::max<std::size_t>(grid.column_count_, grid.row(r).size());
  }
  *this = GridBuilder(max_cells_, origin_);
  return result;
}

}  // namespace lib::workbook
