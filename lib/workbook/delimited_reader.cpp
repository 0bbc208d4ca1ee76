// Delimited text (CSV, TSV and the like), every value handed over as text.
//
// The separator: an explicit first line "sep=" followed by the separator
// character (the line is dropped); otherwise, counting only outside double
// quotes in the first 1024 characters, the most frequent of comma, tab,
// semicolon and vertical bar, ties going to them in that order, and comma
// when none occurs. Fields may be enclosed in double quotes, a doubled quote
// inside standing for one; quoted fields may hold separators and line breaks.
// Line ends are CR LF, CR or LF; one sheet, "Sheet1".
#include <array>
#include <string>

#include "lib/error.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/utf8.hpp"
#include "lib/workbook/text_sheet_builder.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {

namespace {

// The line at the start: its text and where the next one starts.
std::pair<std::string_view, std::size_t> first_line(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return {text, text.size()};
  std::size_t next = end + 1;
  if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  return {text.substr(0, end), next};
}

std::string detect_separator(std::string_view text) {
  constexpr std::array<char, 4> candidates{',', '\t', ';', '|'};
  std::array<std::size_t, 4> counts{};
  bool quoted = false;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte is no character of its own
    if (++characters > 1024) break;
    if (byte == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      if (text[i] == candidates[k]) ++counts[k];
    }
  }
  std::size_t best = 0;
  for (std::size_t k = 1; k < candidates.size(); ++k) {
    if (counts[k] > counts[best]) best = k;
  }
  return std::string(1, candidates[best]);
}

}  // namespace

Workbook read_delimited(std::string_view text, const ReadLimits& limits) {
  // Callers decode; bytes that still are not UTF-8 are read as Turkish
  // Windows writes them, so that no malformed text reaches the pool.
  std::string decoded;
  if (!text::is_valid_utf8(text)) {
    decoded = text::decode(text, text::Encoding::windows1254);
    text = decoded;
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  std::string separator;
  const auto [line, next] = first_line(text);
  if (line.starts_with("sep=") && line.size() > 4) {
    std::size_t pos = 4;
    (void)text::decode_utf8(line, pos);
    if (pos == line.size()) {
      separator = std::string(line.substr(4));
      text.remove_prefix(next);
    }
  }
  if (separator.empty()) separator = detect_separator(text);

  Workbook workbook;
  SheetBuilder out(workbook, limits);
  out.begin("Sheet1");
  std::string field;
  std::uint32_t row = 0, column = 0;
  auto end_field = [&] {
    if (!field.empty()) out.set(row, column, out.text_cell(field));
    field.clear();
    if (column == UINT32_MAX) throw Error("Satırda çok fazla alan var.");
    ++column;
  };
  auto end_row = [&] {
    end_field();
    if (row == UINT32_MAX) throw Error("Dosyada çok fazla satır var.");
    ++row;
    column = 0;
  };

  std::size_t pos = 0;
  bool at_field_start = true;
  while (pos < text.size()) {
    const char c = text[pos];
    if (at_field_start && c == '"') {
      // A quoted field runs to the quote not followed by another.
      ++pos;
      for (;;) {
        const std::size_t quote = text.find('"', pos);
        if (quote == std::string_view::npos) {
          field.append(text.substr(pos));
          pos = text.size();
          break;
        }
        field.append(text.substr(pos, quote - pos));
        pos = quote + 1;
        if (pos < text.size() && text[pos] == '"') {
          field += '"';
          ++pos;
          continue;
        }
        break;
      }
      at_field_start = false;
      continue;
    }
    if (text.compare(pos, separator.size(), separator) == 0) {
      end_field();
      pos += separator.size();
      at_field_start = true;
      continue;
    }
    if (c == '\r' || c == '\n') {
      end_row();
      pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
      at_field_start = true;
      continue;
    }
    // Plain characters up to the next one that matters, in one append.
    std::size_t end = pos + 1;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != separator[0]) {
      ++end;
    }
    field.append(text.substr(pos, end - pos));
    pos = end;
    at_field_start = false;
  }
  // The last line needs no line break; an empty one after a final break is no row.
  if (!at_field_start || column > 0) end_row();
  out.end();
  return workbook;
}

}  // namespace lib::workbook
