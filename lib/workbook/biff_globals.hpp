#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/text/encoding.hpp"
#include "lib/workbook/biff_stream.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook::biff {

// What a cell's XF index says about its number.
struct CellFormat {
  NumberKind kind = NumberKind::general;
  std::uint16_t format = 0;  // index into Workbook::number_formats
};

struct SheetEntry {
  std::string name;
  Visibility visibility = Visibility::visible;
  std::uint8_t type = 0;     // 0 worksheet, 1 macro sheet, 2 chart, 6 module
  std::uint32_t offset = 0;  // stream offset of the sheet's BOF record
};

// The workbook globals substream, as the sheets need it.
struct Globals {
  bool biff8 = true;
  text::Encoding encoding = text::Encoding::windows1252;
  bool date1904 = false;
  std::vector<SheetEntry> sheets;
  std::vector<std::uint32_t> shared_strings;  // text ids in Workbook::texts
  std::vector<CellFormat> cell_formats;       // by XF index

  const CellFormat& cell_format(std::uint16_t xf) const noexcept {
    static const CellFormat general;
    return xf < cell_formats.size() ? cell_formats[xf] : general;
  }
};

// Reads the globals at the stream's start (its BOF already checked to be a
// BIFF5 or BIFF8 one, `biff8` telling which), interning the shared strings
// and number formats into `book`. An encrypted workbook is an error.
Globals read_globals(Stream& stream, bool biff8, Workbook& book, const ReadLimits& limits);

}  // namespace lib::workbook::biff
