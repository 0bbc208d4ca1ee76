#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/workbook/workbook.hpp"
#include "lib/zip/writer.hpp"

namespace lib::workbook {

// ---------------------------------------------------------------------------
// Styles, as the styles part of a workbook package holds them. Every list is
// referred to by index; index 0 of fonts, borders and cell formats, and
// indices 0 and 1 of fills (none, gray125, both required by Excel), are the
// defaults a new Styles starts with.

// A colour: automatic (no element written), RGB, a theme slot or a legacy
// palette index.
struct Color {
  enum class Kind : std::uint8_t { automatic, rgb, theme, indexed };
  Kind kind = Kind::automatic;
  std::uint32_t value = 0;  // 0xRRGGBB, theme slot or palette index

  static Color rgb(std::uint32_t rrggbb) { return {Kind::rgb, rrggbb & 0xFFFFFF}; }
  static Color theme(std::uint32_t slot) { return {Kind::theme, slot}; }
  static Color indexed(std::uint32_t index) { return {Kind::indexed, index}; }
  friend bool operator==(const Color&, const Color&) = default;
};

struct Font {
  std::string name = "Calibri";
  double size = 11;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;  // single
  Color color;
  int family = 0;      // font family class (2 = swiss); 0: not written
  std::string scheme;  // "minor" / "major" for theme fonts; empty: not written
  friend bool operator==(const Font&, const Font&) = default;
};

enum class FillPattern : std::uint8_t {
  none, solid, medium_gray, dark_gray, light_gray, dark_horizontal, dark_vertical, dark_down,
  dark_up, dark_grid, dark_trellis, light_horizontal, light_vertical, light_down, light_up,
  light_grid, light_trellis, gray125, gray0625
};

struct Fill {
  FillPattern pattern = FillPattern::none;
  Color foreground;  // the pattern's colour; a solid fill's only colour
  Color background;
  friend bool operator==(const Fill&, const Fill&) = default;
};

enum class BorderStyle : std::uint8_t {
  none, thin, medium, dashed, dotted, thick, double_line, hair, medium_dashed, dash_dot,
  medium_dash_dot, dash_dot_dot, medium_dash_dot_dot, slant_dash_dot
};

struct BorderSide {
  BorderStyle style = BorderStyle::none;
  Color color;  // automatic when absent
  friend bool operator==(const BorderSide&, const BorderSide&) = default;
};

struct Border {
  BorderSide left, right, top, bottom;
  // Thin lines in the automatic colour on all four sides.
  static Border thin_box();
  friend bool operator==(const Border&, const Border&) = default;
};

enum class HorizontalAlignment : std::uint8_t {
  general, left, center, right, fill, justify, center_continuous, distributed
};
enum class VerticalAlignment : std::uint8_t { bottom, top, center, justify, distributed };

struct Alignment {
  HorizontalAlignment horizontal = HorizontalAlignment::general;
  VerticalAlignment vertical = VerticalAlignment::bottom;
  bool wrap = false;
  bool is_default() const { return *this == Alignment{}; }
  friend bool operator==(const Alignment&, const Alignment&) = default;
};

// A cell format. Apply flags are written for every part that differs from
// the default (a non-zero index, a non-default alignment), or for all parts
// when `apply_all` is set.
struct CellFormat {
  std::uint32_t font = 0;
  std::uint32_t fill = 0;
  std::uint32_t border = 0;
  // A built-in id (below 164) or one returned by Styles::number_format. An
  // id of 164 or more that Styles does not hold is written as 0 (General).
  std::uint32_t number_format = 0;
  Alignment alignment;
  bool apply_all = false;
  friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

struct NumberFormatCode {
  std::uint32_t id = 0;
  std::string code;
};

inline constexpr std::uint32_t k_first_custom_number_format = 164;

struct Styles {
  Styles();

  // The add_ functions return the index of an equal entry when there is one,
  // else append. Lists stay small, so a linear search is fine.
  std::uint32_t add_font(const Font& font);
  std::uint32_t add_fill(const Fill& fill);
  std::uint32_t add_border(const Border& border);
  std::uint32_t add_cell_format(const CellFormat& format);
  // The id of a custom format code, from 164 up, one per distinct text.
  // "General" and an empty code are id 0.
  std::uint32_t number_format(std::string_view code);

  std::vector<Font> fonts;
  std::vector<Fill> fills;
  std::vector<Border> borders;
  std::vector<NumberFormatCode> number_formats;  // custom codes only
  std::vector<CellFormat> cell_formats;
};

// ---------------------------------------------------------------------------
// Sheets.

struct OutputCell {
  CellKind kind = CellKind::empty;
  bool boolean = false;
  std::uint32_t style = 0;  // index into Styles::cell_formats
  double number = 0;
  std::string text;  // UTF-8; line feeds kept

  static OutputCell of_number(double value, std::uint32_t style = 0) {
    OutputCell c;
    c.kind = CellKind::number;
    c.number = value;
    c.style = style;
    return c;
  }
  static OutputCell of_text(std::string value, std::uint32_t style = 0) {
    OutputCell c;
    c.kind = CellKind::text;
    c.text = std::move(value);
    c.style = style;
    return c;
  }
  static OutputCell of_boolean(bool value, std::uint32_t style = 0) {
    OutputCell c;
    c.kind = CellKind::boolean;
    c.boolean = value;
    c.style = style;
    return c;
  }
  static OutputCell styled_empty(std::uint32_t style) {
    OutputCell c;
    c.style = style;
    return c;
  }
};

struct PageMargins {  // inches
  double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75, header = 0.3, footer = 0.3;
};

enum class Orientation : std::uint8_t { unset, portrait, landscape };

struct PageSetup {
  // Fitting to pages: when either is set the sheet is marked fit-to-page and
  // the other, if unset, is 0 (as many pages as needed).
  std::optional<std::uint32_t> fit_to_width;
  std::optional<std::uint32_t> fit_to_height;
  std::optional<std::uint32_t> paper_size;  // 9 = A4
  Orientation orientation = Orientation::unset;
  std::optional<PageMargins> margins;  // none: not written (programs use their own)
};

inline constexpr std::uint32_t k_paper_a4 = 9;

// One sheet, addressed from A1: rows[r][c] is the cell at row r, column c.
struct OutputSheet {
  std::string name;  // cleaned by the writer (see sheet_name.hpp)
  Visibility visibility = Visibility::visible;
  std::vector<std::vector<OutputCell>> rows;
  std::vector<Range> merges;  // single-cell and overlapping ranges are dropped
  // Filter buttons over this range (its first row the header); none: none.
  std::optional<Range> auto_filter;
  // Per column, the width in the format's own unit (characters of the
  // default font's digit width, padding included; what the readers return);
  // null: the default width.
  std::vector<std::optional<double>> column_widths;
  // Per row, the height in points; null: automatic. May run past the rows.
  std::vector<std::optional<double>> row_heights;
  PageSetup page_setup;
};

struct DocumentProperties {
  std::string application;  // empty: no docProps/app.xml
  std::string creator;
  std::string created;  // W3C date-time such as "2026-12-15T09:30:00Z"; empty: left out
};

struct OutputWorkbook {
  std::vector<OutputSheet> sheets;
  Styles styles;
  DocumentProperties properties;
  // The time stamp of the package's entries, local civil time; the writer
  // never reads a clock.
  zip::DosDateTime stamp = zip::dos_date_time(1980, 1, 1, 0, 0, 0);
};

// The longest text a cell holds, in UTF-16 code units; longer texts are cut.
inline constexpr std::size_t k_max_cell_text_length = 32767;

// Writes the workbook as an .xlsx package (deflated ZIP, shared strings).
// Texts are cut to 32,767 code units without splitting a surrogate pair and
// stripped of characters XML forbids; numbers are written as JavaScript
// prints them; NaN and infinities become empty cells. Sheet names go
// through clean_sheet_names. A workbook without sheets, a sheet beyond
// 1,048,576 rows or 16,384 columns, or a style index out of range throws
// lib::Error.
std::vector<std::uint8_t> write_xlsx(const OutputWorkbook& workbook);

// ---------------------------------------------------------------------------
// Parts, for code that adds sheets or styles to a package of its own.

// The shared-string table: one entry per distinct text, every use counted.
// It keeps views of the texts added, so they must outlive it.
class SharedStrings {
 public:
  std::uint32_t add(std::string_view text);
  void reserve(std::size_t texts);  // room for this many distinct texts
  std::size_t uses() const noexcept { return uses_; }
  std::size_t size() const noexcept { return order_.size(); }
  std::string xml() const;  // the sharedStrings part
  void write(zip::TextEntry& part) const;  // the same, in pieces

 private:
  std::unordered_map<std::string_view, std::uint32_t> index_;
  std::vector<std::string_view> order_;  // the texts of the caller's cells
  std::size_t uses_ = 0;
};

std::string styles_xml(const Styles& styles);
// `selected`: the sheet's tab is the selected one.
std::string worksheet_xml(const OutputSheet& sheet, const Styles& styles, SharedStrings& strings,
                          bool selected);

}  // namespace lib::workbook
