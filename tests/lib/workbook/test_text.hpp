#pragma once

// Grids as short texts, so reader tests compare a whole sheet in one line.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/text/js_number.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook::test_text {

// A file under tests/fixtures/workbook.
inline std::vector<std::uint8_t> fixture_bytes(const std::string& relative) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/workbook/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + relative);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rows joined by "|", cells by ","; numbers as JavaScript writes them,
// booleans as TRUE/FALSE, empty cells as nothing.
inline std::string dump_values(const Workbook& book, const Sheet& sheet) {
  std::string out;
  for (std::size_t r = 0; r < sheet.grid.row_count(); ++r) {
    if (r) out += '|';
    const auto row = sheet.grid.row(r);
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) out += ',';
      switch (row[c].kind) {
        case CellKind::empty:
          break;
        case CellKind::number:
          out += text::js_number_to_string(row[c].number);
          break;
        case CellKind::text:
          out += book.text(row[c]);
          break;
        case CellKind::boolean:
          out += row[c].boolean ? "TRUE" : "FALSE";
          break;
      }
    }
  }
  return out;
}

// A cell as text: "." empty, numbers as %.10g with a kind suffix (d date,
// t time, dt date and time, % percent, o other), booleans TRUE/FALSE, texts quoted.
inline std::string show_cell(const Workbook& wb, const Cell& c) {
  switch (c.kind) {
    case CellKind::empty: return ".";
    case CellKind::boolean: return c.boolean ? "TRUE" : "FALSE";
    case CellKind::text: {
      std::string quoted(1, '\'');
      quoted += wb.text(c);
      quoted += '\'';
      return quoted;
    }
    case CellKind::number: break;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", c.number);
  static const char* const kinds[] = {"", "d", "t", "dt", "%", "o"};
  return buffer + std::string(kinds[static_cast<int>(c.number_kind)]);
}

// Rows joined by "|", cells by ",".
inline std::string dump_cells(const Workbook& wb, const Sheet& s) {
  std::string out;
  for (std::size_t r = 0; r < s.grid.row_count(); ++r) {
    if (r) out += '|';
    const auto row = s.grid.row(r);
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) out += ',';
      out += show_cell(wb, row[c]);
    }
  }
  return out;
}

// Merged ranges as "r:c-r:c " in grid coordinates.
inline std::string merges_text(const Sheet& s) {
  std::string out;
  for (const Range& m : s.merges) {
    out += std::to_string(m.first_row) + ":" + std::to_string(m.first_column) + "-" +
           std::to_string(m.last_row) + ":" + std::to_string(m.last_column) + " ";
  }
  return out;
}

}  // namespace lib::workbook::test_text
