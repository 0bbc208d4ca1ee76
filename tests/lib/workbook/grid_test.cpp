/*
 * Checks how a sparse sheet becomes a compact grid, along with the small helpers around it. Cells
 * go into a GridBuilder by sheet position, build() returns the grid with its origin, and dump()
 * turns that grid into one string to compare. The merge, width and number format cases call plain
 * functions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/workbook/grid.hpp"
#include "lib/workbook/number_format.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {
namespace {

// The grid as text, rows joined by "|", cells by ",", empty cells as ".".
std::string dump(const Grid& g) {
  std::string s;
  for (std::size_t r = 0; r < g.row_count(); ++r) {
    if (r) s += '|';
    // A row ends at its last filled cell, so a blank row adds nothing between its bars.
    const auto row = g.row(r);
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) s += ',';
      s += row[c].is_empty() ? "." : std::to_string(static_cast<int>(row[c].number));
    }
  }
  return s;
}

TEST(Grid, UsedRangeIsTheBoxOfNonEmptyCellsWithBlankRowsKept) {
  GridBuilder b(100);
  b.set(2, 3, Cell::of_number(1));
  b.set(2, 5, Cell::of_number(2));
  b.set(2, 6, Cell{});  // empty cells never widen the range
  b.set(5, 2, Cell::of_number(3));
  const auto r = b.build();
  // Row 2 fills columns 3 and 5 and row 5 fills column 2, so the box is rows 2 to 5 by columns 2
  // to 5.
  EXPECT_EQ(r.origin_row, 2u);
  EXPECT_EQ(r.origin_column, 2u);
  EXPECT_EQ(dump(r.grid), ".,1,.,2|||3");
  EXPECT_EQ(r.grid.column_count(), 4u);
  EXPECT_TRUE(r.grid.at(1, 0).is_empty());
  EXPECT_TRUE(r.grid.at(99, 99).is_empty());
}

TEST(Grid, AnOriginAtZeroKeepsLeadingEmptyRowsAndColumns) {
  for (const bool in_order : {true, false}) {
    GridBuilder b(100, GridBuilder::Origin::zero);
    // Setting (3, 2) before (1, 1) takes the out-of-order path, which must give the same grid.
    if (!in_order) b.set(3, 2, Cell::of_number(2));
    b.set(1, 1, Cell::of_number(1));
    if (in_order) b.set(3, 2, Cell::of_number(2));
    const auto r = b.build();
    EXPECT_EQ(r.origin_row, 0u);
    EXPECT_EQ(r.origin_column, 0u);
    EXPECT_EQ(dump(r.grid), "|.,1||.,.,2") << in_order;
  }
}

TEST(Grid, OutOfOrderCellsAreSortedAndTheLaterOneWins) {
  GridBuilder b(100);
  b.set(1, 1, Cell::of_number(5));
  b.set(0, 0, Cell::of_number(1));
  b.set(1, 0, Cell::of_number(4));
  b.set(1, 1, Cell::of_number(6));
  const auto r = b.build();
  EXPECT_EQ(r.origin_row, 0u);
  EXPECT_EQ(dump(r.grid), "1|4,6");
}

TEST(Grid, TooManyCellsIsAnErrorNotAnAllocation) {
  GridBuilder b(1000);
  b.set(0, 0, Cell::of_number(1));
  // The box would be 1 by 16384 positions against a limit of 1000, so set() itself must throw
  // although only two cells hold values.
  EXPECT_THROW(b.set(0, 16383, Cell::of_number(2)), Error);
  GridBuilder satirlar(1000);
  satirlar.set(0, 0, Cell::of_number(1));
  EXPECT_THROW(satirlar.set(1048575, 0, Cell::of_number(2)), Error);
}

TEST(Workbook, MergesMoveIntoGridCoordinates) {
  const std::vector<Range> sayfada{{3, 2, 3, 4}, {0, 0, 1, 1}, {1, 1, 4, 2}};
  // The origin (2, 2) is subtracted, so last column 4 becomes 2. The second range lies wholly
  // above and left of the origin and is dropped.
  const auto izgarada = merges_in_grid(sayfada, 2, 2);
  ASSERT_EQ(izgarada.size(), 2u);
  EXPECT_EQ(izgarada[0].first_row, 1u);
  EXPECT_EQ(izgarada[0].last_column, 2u);
  EXPECT_EQ(izgarada[1].first_row, 0u);  // clipped at the origin
  EXPECT_EQ(izgarada[1].last_row, 2u);
}

TEST(Workbook, ColumnWidthPrefersCharactersThenPixels) {
  EXPECT_EQ(column_width(12.5, 70, 9, false), 12.5);
  // 70 pixels at 7 pixels a character give 10. The default 9 counts when both are absent, and a
  // hidden column has no width.
  EXPECT_EQ(column_width(std::nullopt, 70, 9, false), 10);
  EXPECT_EQ(column_width(std::nullopt, std::nullopt, 9, false), 9);
  EXPECT_EQ(column_width(12.5, 70, 9, true), std::nullopt);
}

TEST(NumberFormat, DatesTimesAndPercentagesAreToldApart) {
  // Quoted text and colour names must not count as date letters: "Tarih:" has an h and [Red] a d.
  // An m means months in m/d/yy but minutes in mm:ss.
  const struct {
    const char* kod;
    NumberKind tur;
  } durumlar[] = {
      {"General", NumberKind::general},     {"0.00", NumberKind::other},
      {"0%", NumberKind::percent},          {"0.00E+00", NumberKind::other},
      {"dd.mm.yyyy", NumberKind::date},     {"m/d/yy", NumberKind::date},
      {"d-mmm", NumberKind::date},          {"mmm-yy", NumberKind::date},
      {"h:mm", NumberKind::time},           {"mm:ss", NumberKind::time},
      {"[h]:mm:ss", NumberKind::time},      {"h:mm AM/PM", NumberKind::time},
      {"dd.mm.yyyy hh:mm", NumberKind::date_time},
      {"[$-41F]dd mmmm yyyy", NumberKind::date},
      {"#,##0.00 \"TL\"", NumberKind::other},
      {"\"Tarih:\" 0", NumberKind::other},  {"[Red]0.00;0.00", NumberKind::other},
      {"@", NumberKind::other},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(classify_number_format(d.kod), d.tur) << d.kod;
  }
  EXPECT_EQ(builtin_number_format(14), "m/d/yy");
  EXPECT_EQ(builtin_number_format(7), "");
}

}  // namespace
}  // namespace lib::workbook
