#pragma once

#include "lib/workbook/biff_globals.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook::biff {

// Reads the worksheet substream whose BOF is at `entry.offset` into a sheet
// of at most `max_cells` grid cells, its texts going into `book`.
Sheet read_sheet(Stream& stream, const SheetEntry& entry, const Globals& globals, Workbook& book,
                 std::size_t max_cells, const ReadLimits& limits);

}  // namespace lib::workbook::biff
