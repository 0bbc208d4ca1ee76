#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bytes.hpp"
#include "lib/workbook/cell.hpp"
#include "lib/workbook/grid.hpp"
#include "lib/zip/reader.hpp"

namespace lib::workbook {

enum class Visibility : std::uint8_t { visible, hidden, very_hidden };

// Inclusive cell range.
struct Range {
  std::uint32_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;
};

// A cell holding a spreadsheet error value ("#DIV/0!", "#VALUE!"): the grid
// keeps it empty, the sheet names it here so that callers can tell the
// sender which of their formulas failed.
struct ErrorCell {
  std::uint32_t row = 0, column = 0;
  std::string text;
};

// Error cells kept per sheet; more say nothing new and only cost memory.
inline constexpr std::size_t max_error_cells = 10'000;

// One sheet as every reader delivers it.
//
// Coordinates: the grid starts at the used range's top-left cell, which sits
// at (origin_row, origin_column) of the sheet. Merged ranges and column
// widths are given in grid coordinates, so callers that only look at the
// grid never convert; writers that address the sheet add the origin back.
struct Sheet {
  std::string name;
  Visibility visibility = Visibility::visible;
  Grid grid;
  std::uint32_t origin_row = 0;
  std::uint32_t origin_column = 0;
  std::vector<Range> merges;
  // Per grid column: width in characters, null when hidden or not given.
  std::vector<std::optional<double>> column_widths;
  // Cells holding an error value, in grid coordinates (like the merges).
  std::vector<ErrorCell> errors;
};

struct Workbook {
  std::vector<Sheet> sheets;
  TextPool texts;
  // Number format codes by Cell::format; entry 0 is "General".
  std::vector<std::string> number_formats{"General"};

  std::string_view text(const Cell& cell) const noexcept { return texts.get(cell.text); }
};

// Bounds on what reading one file may make us hold. A breach is a lib::Error
// with a Turkish message, never a crash.
struct ReadLimits {
  zip::ReadLimits zip{};
  std::size_t max_sheets = 1000;
  std::size_t max_cells_per_sheet = 10'000'000;   // grid cells, padding included
  std::size_t max_cells_total = 20'000'000;
  std::size_t max_text_bytes = 512u << 20;
  std::size_t max_xml_depth = 256;
};

// The formats, one reader each. Text formats take the text already decoded.
Workbook read_xlsx(Bytes bytes, const ReadLimits& limits = {});  // .xlsx and .xlsm
Workbook read_xlsb(Bytes bytes, const ReadLimits& limits = {});
Workbook read_xls(Bytes bytes, const ReadLimits& limits = {});   // BIFF8 and BIFF5
Workbook read_ods(Bytes bytes, const ReadLimits& limits = {});
Workbook read_fods(std::string_view xml, const ReadLimits& limits = {});
Workbook read_xml2003(std::string_view xml, const ReadLimits& limits = {});
Workbook read_html(std::string_view html, const ReadLimits& limits = {});
// Every value as text; one sheet per top-level table, none when there is no table.
Workbook read_rtf(std::string_view rtf, const ReadLimits& limits = {});
// Every value as text; formats and formulas ignored.
Workbook read_sylk(std::string_view text, const ReadLimits& limits = {});
// Every value as text; the separator as described in delimited_reader.cpp.
Workbook read_delimited(std::string_view text, const ReadLimits& limits = {});

// Picks the reader from the bytes themselves: ZIP packages by their parts,
// compound files, markup, and delimited text otherwise (decoded as UTF-8).
Workbook read_workbook(Bytes bytes, const ReadLimits& limits = {});

// Whether a ZIP package is an OpenDocument spreadsheet: its mimetype entry
// says so, or, without one, it has content.xml and no xl/workbook.xml.
bool is_opendocument_spreadsheet(zip::Archive& archive);

// The text formats alone, for text already decoded: markup (HTML, XML
// Spreadsheet 2003, flat OpenDocument), RTF, SYLK, else delimited text.
Workbook read_text_workbook(std::string_view text, const ReadLimits& limits = {});

// Width in characters from what a format states: characters, else pixels / 7,
// else the plain width; null when hidden or nothing is stated.
std::optional<double> column_width(std::optional<double> characters,
                                   std::optional<double> pixels,
                                   std::optional<double> plain, bool hidden);

// Moves sheet-coordinate error cells into grid coordinates, dropping those
// above or left of the origin.
std::vector<ErrorCell> errors_in_grid(std::vector<ErrorCell> sheet_errors, std::uint32_t origin_row,
                                      std::uint32_t origin_column);

// The text of a binary error code (BIFF and XLSB): 0x07 "#DIV/0!", ….
std::string_view error_code_text(std::uint8_t code) noexcept;

// Moves sheet-coordinate merges into grid coordinates: ranges wholly above
// or left of the origin are dropped, others clipped at it.
std::vector<Range> merges_in_grid(const std::vector<Range>& sheet_merges,
                                  std::uint32_t origin_row, std::uint32_t origin_column);

}  // namespace lib::workbook
