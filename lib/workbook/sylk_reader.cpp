// SYLK, the symbolic link text format: one sheet, "Sheet1", every value as
// text like the other text formats.
//
// Only C records (a cell: Y row, X column, K value) are read; X and Y of C
// and F records move the current cell, as the format says, and may be left
// out to stay where they are. Formats (P, F), formulas (E fields; the K
// value is the cached result) and widths are ignored. Values: "text" in
// quotes, numbers and TRUE/FALSE as written, error values (#…) empty; ";;"
// stands for a semicolon. Text that is not UTF-8 is read as windows-1254.
#include <string>

#include "lib/error.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/utf8.hpp"
#include "lib/workbook/text_sheet_builder.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {

namespace {

constexpr std::uint32_t max_columns = 16'384;
constexpr std::uint32_t max_rows = 1'048'576;

// The next field of a record, ";;" read as one semicolon.
bool next_field(std::string_view line, std::size_t& pos, std::string& field) {
  if (pos >= line.size()) return false;
  field.clear();
  while (pos < line.size()) {
    if (line[pos] == ';') {
      if (pos + 1 < line.size() && line[pos + 1] == ';') {
        field += ';';
        pos += 2;
        continue;
      }
      ++pos;
      break;
    }
    field += line[pos++];
  }
  return true;
}

// A 1-based coordinate as a 0-based index.
std::uint32_t coordinate(std::string_view digits, std::uint32_t max) {
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') throw Error("SYLK dosyası bozuk: geçersiz hücre konumu.");
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > max) break;
  }
  if (value == 0 || value > max) throw Error("SYLK dosyası bozuk: hücre konumu sayfanın dışında.");
  return static_cast<std::uint32_t>(value - 1);
}

}  // namespace

Workbook read_sylk(std::string_view text, const ReadLimits& limits) {
  std::string decoded;
  if (!text::is_valid_utf8(text)) {
    decoded = text::decode(text, text::Encoding::windows1254);
    text = decoded;
  }
  Workbook workbook;
  SheetBuilder out(workbook, limits);
  out.begin("Sheet1");
  std::uint32_t row = 0, column = 0;
  std::string field;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "E") break;
    const bool cell = line.starts_with("C;");
    if (!cell && !line.starts_with("F;")) continue;
    std::optional<std::string> value;
    std::size_t pos = 2;
    while (next_field(line, pos, field)) {
      if (field.empty()) continue;
      const std::string_view rest = std::string_view(field).substr(1);
      switch (field[0]) {
        case 'Y': row = coordinate(rest, max_rows); break;
        case 'X': column = coordinate(rest, max_columns); break;
        case 'K': value = std::string(rest); break;
        default: break;
      }
    }
    if (!cell || !value) continue;
    std::string_view v = *value;
    if (v.starts_with('"')) {
      v.remove_prefix(1);
      if (v.ends_with('"')) v.remove_suffix(1);
    } else if (v.starts_with('#')) {
      continue;  // error values read as empty
    }
    if (!v.empty()) out.set(row, column, out.text_cell(v));
  }
  out.end();
  return workbook;
}

}  // namespace lib::workbook
