#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lib/workbook/xlsx_writer.hpp"

namespace lib::workbook::detail {

// What a sheet's XML needs to know before its cells are written.
struct SheetScan {
  std::size_t used_columns = 0;
  std::size_t cells = 0;
  std::size_t texts = 0;  // text cells, every one of them written
  std::size_t last_row = 0, last_column = 0;
  bool any_cell = false;
};

// Checks the sheet's size limits and style indices on the way; throws
// lib::Error when one is broken.
SheetScan scan(const OutputSheet& sheet, const Styles& styles);

// Adds the sheet's texts to `strings` in cell order and their indices to
// `ids`, as sheet_xml takes them.
void add_texts(const OutputSheet& sheet, SharedStrings& strings, std::vector<std::uint32_t>& ids);

// The sheet part, written in one pass into `part` row by row; `text_ids`
// holds the shared-string index of each text cell in cell order.
void sheet_xml(zip::TextEntry& part, const OutputSheet& sheet, const SheetScan& scanned, bool selected,
               std::span<const std::uint32_t> text_ids);

}  // namespace lib::workbook::detail
