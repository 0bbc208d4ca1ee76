/*
 * Picks the reader for a file from its content, and holds small helpers for what readers deliver.
 * read_workbook sorts the bytes into ZIP packages, binary Excel files and text; read_text_workbook
 * then tells the text formats apart by how they begin. Delimited text has no signature of its own,
 * so it comes last and takes whatever nothing else claimed. The helpers choose column widths, name
 * error codes and move merges and error cells from sheet to grid coordinates.
 */
#include "lib/workbook/workbook.hpp"

#include <algorithm>

#include "lib/error.hpp"
#include "lib/zip/reader.hpp"

namespace lib::workbook {

namespace {

bool starts_with(Bytes bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && as_text(bytes).substr(0, prefix.size()) == prefix;
}

// Skips a byte-order mark and leading white space of markup.
std::string_view markup_start(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but white space becomes an empty view, which matches no signature and so ends
  // up as delimited text.
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Looks only at the first `within` characters, so a large file is not searched to its end; substr
// clips the window for shorter texts.
bool contains(std::string_view text, std::string_view part, std::size_t within) {
  return text.substr(0, within).find(part) != std::string_view::npos;
}

Workbook read_zip_package(Bytes bytes, const ReadLimits& limits) {
  // Everything but OpenDocument is an Office package, whose reader follows
  // the relationships to an XML or binary part.
  zip::Archive archive(bytes, limits.zip);
  return is_opendocument_spreadsheet(archive) ? read_ods(bytes, limits) : read_xlsx(bytes, limits);
}

}  // namespace

bool is_opendocument_spreadsheet(zip::Archive& archive) {
  // OpenDocument names itself in its mimetype entry; without one, a
  // content.xml and no workbook part tell it.
  if (const zip::Entry* mimetype = archive.find("mimetype")) {
    // The size is tested first so that an oversized entry is never unpacked. Searching for a part
    // of the type also accepts the spreadsheet template type, which only adds a suffix. When the
    // entry exists, it alone decides.
    return mimetype->size < 1024 &&
           archive.read_text(*mimetype).find("opendocument.spreadsheet") != std::string::npos;
  }
  return archive.find("content.xml") && !archive.find("xl/workbook.xml");
}

Workbook read_workbook(Bytes bytes, const ReadLimits& limits) {
  if (bytes.empty()) throw Error("Dosya boş (0 bayt).");
  if (starts_with(bytes, "PK")) return read_zip_package(bytes, limits);
  // Compound files, and the bare record streams of Excel 2.x-4.0 (which the
  // reader names as too old).
  const bool old_biff = starts_with(bytes, std::string_view("\x09\x00", 2)) ||
                        starts_with(bytes, "\x09\x02") || starts_with(bytes, "\x09\x04");
  if (starts_with(bytes, "\xD0\xCF\x11\xE0") || old_biff) {
    return read_xls(bytes, limits);
  }
  return read_text_workbook(as_text(bytes), limits);
}

Workbook read_text_workbook(std::string_view content, const ReadLimits& limits) {
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  const std::string_view text = markup_start(content);
  if (text.starts_with("<")) {
    // The root's namespaces tell the XML formats apart within the first bytes.
    constexpr std::size_t window = 4096;
    if (contains(text, "urn:oasis:names:tc:opendocument:xmlns:office", window)) {
      return read_fods(text, limits);
    }
    if (contains(text, "urn:schemas-microsoft-com:office:spreadsheet", window)) {
      return read_xml2003(text, limits);
    }
    // Whatever else starts with "<" is taken as HTML, including XML with neither namespace in the
    // window.
    return read_html(text, limits);
  }
  if (text.starts_with("{\\rt")) return read_rtf(text, limits);
  if (text.starts_with("ID;")) return read_sylk(text, limits);
  // Gets content and not the trimmed text: leading tabs can stand for empty fields, and dropping
  // them would shift the first row to the left.
  return read_delimited(content, limits);
}

std::optional<double> column_width(std::optional<double> characters,
                                   std::optional<double> pixels, std::optional<double> plain,
                                   bool hidden) {
  if (hidden) return std::nullopt;
  if (characters) return characters;
  // 70 pixels give a width of 10 characters.
  if (pixels) return *pixels / 7;
  return plain;
}

// With the origin at row 2, column 1, a merge of rows 0 to 4 and columns 1 to 3 becomes rows 0 to
// 2 and columns 0 to 2.
std::vector<Range> merges_in_grid(const std::vector<Range>& sheet_merges,
                                  std::uint32_t origin_row, std::uint32_t origin_column) {
  std::vector<Range> out;
  out.reserve(sheet_merges.size());
  for (const Range& m : sheet_merges) {
    if (m.last_row < origin_row || m.last_column < origin_column) continue;
    // Raising the first row and column to the origin before subtracting keeps the unsigned
    // difference from wrapping round. The last ones need no such step, as the test above has shown
    // they are not below the origin.
    out.push_back({std::max(m.first_row, origin_row) - origin_row,
                   std::max(m.first_column, origin_column) - origin_column,
                   m.last_row - origin_row, m.last_column - origin_column});
  }
  return out;
}

// Takes the list by value, so a caller that moves it in has the texts moved on and not copied. The
// origin test must precede the subtraction, which would otherwise wrap round.
std::vector<ErrorCell> errors_in_grid(std::vector<ErrorCell> sheet_errors, std::uint32_t origin_row,
                                      std::uint32_t origin_column) {
  std::vector<ErrorCell> out;
  out.reserve(sheet_errors.size());
  for (ErrorCell& e : sheet_errors) {
    if (e.row < origin_row || e.column < origin_column) continue;
    e.row -= origin_row;
    e.column -= origin_column;
    out.push_back(std::move(e));
  }
  return out;
}

// The views point to string literals, so they stay valid for as long as the program runs.
std::string_view error_code_text(std::uint8_t code) noexcept {
  switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#ERROR!";
  }
}

}  // namespace lib::workbook
