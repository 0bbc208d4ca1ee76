#include "lib/workbook/xlsx_writer.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/text/js_number.hpp"
#include "lib/workbook/sheet_name.hpp"
#include "lib/workbook/xlsx_writer_text.hpp"
#include "lib/xml/xml.hpp"

namespace lib::workbook {

namespace {

constexpr std::string_view k_declaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view k_main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view k_relationships_ns =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view k_package_relationships_ns =
    "http://schemas.openxmlformats.org/package/2006/relationships";

const char* const k_no_sheets = "Çalışma kitabı yazılamadı: hiç sayfa yok.";

void append_uint(std::string& out, std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Room put_number needs: the longest JavaScript number text is 24 characters.
constexpr std::size_t k_number_room = 32;

char* put_int(char* p, std::int64_t value) { return std::to_chars(p, p + 24, value).ptr; }

// A number with few decimals as JavaScript prints it, or nullptr. When
// m = value × 10^k is a whole number of at most 15 digits and m / 10^k gives
// value back, m's digits are the shortest that read back as value: any two
// decimals of 15 digits or fewer are different doubles.
char* put_short_fraction(char* p, double value) {
  static constexpr double k_powers[] = {1, 10, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  static constexpr std::int64_t k_int_powers[] = {1,      10,      100,      1000,     10000,
                                                  100000, 1000000, 10000000, 100000000,
                                                  1000000000};
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-6 && magnitude < 1e15)) return nullptr;  // JavaScript's plain range
  for (int k = 1; k <= 9; ++k) {
    const double scaled = magnitude * k_powers[k];
    if (scaled >= 1e15) return nullptr;
    if (scaled != std::trunc(scaled) || scaled / k_powers[k] != magnitude) continue;
    const auto m = static_cast<std::int64_t>(scaled);
    std::int64_t fraction = m % k_int_powers[k];
    int digits = k;
    while (fraction % 10 == 0) {  // never zero: value is not whole
      fraction /= 10;
      --digits;
    }
    if (value < 0) *p++ = '-';
    p = put_int(p, m / k_int_powers[k]);
    *p++ = '.';
    char fraction_text[24];
    const char* fraction_end = put_int(fraction_text, fraction);
    const auto written = static_cast<int>(fraction_end - fraction_text);
    for (int zeros = digits - written; zeros > 0; --zeros) *p++ = '0';
    return std::copy(static_cast<const char*>(fraction_text), fraction_end, p);
  }
  return nullptr;
}

// Numbers as JavaScript prints them, into at least k_number_room bytes.
// Whole numbers below 2^53 and numbers with few decimals skip the general
// shortest-digits search.
char* put_number(char* p, double value) {
  constexpr double k_exact = 9007199254740992.0;
  if (value > -k_exact && value < k_exact && value == std::trunc(value)) {
    return put_int(p, static_cast<std::int64_t>(value));
  }
  if (char* end = put_short_fraction(p, value)) return end;
  const std::string text = text::js_number_to_string(value);
  return std::copy(text.begin(), text.begin() + std::min(text.size(), k_number_room), p);
}

void append_number(std::string& out, double value) {
  char buffer[k_number_room];
  out.append(buffer, put_number(buffer, value));
}

char* put(char* p, std::string_view text) { return std::copy(text.begin(), text.end(), p); }

// Sizes, widths and margins; they are finite by the time they get here.
std::string number_text(double value) {
  std::string out;
  append_number(out, value);
  return out;
}

void append_attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

void append_color(std::string& out, std::string_view element, const Color& color) {
  if (color.kind == Color::Kind::automatic) return;
  out += '<';
  out += element;
  switch (color.kind) {
    case Color::Kind::rgb: {
      static constexpr char k_hex[] = "0123456789ABCDEF";
      std::string argb = "FF";
      for (int shift = 20; shift >= 0; shift -= 4) argb += k_hex[(color.value >> shift) & 0xF];
      append_attribute(out, "rgb", argb);
      break;
    }
    case Color::Kind::theme: append_attribute(out, "theme", std::to_string(color.value)); break;
    case Color::Kind::indexed: append_attribute(out, "indexed", std::to_string(color.value)); break;
    case Color::Kind::automatic: break;
  }
  out += "/>";
}

std::string_view pattern_name(FillPattern pattern) {
  static constexpr std::string_view k_names[] = {
      "none",           "solid",           "mediumGray",     "darkGray",   "lightGray",
      "darkHorizontal", "darkVertical",    "darkDown",       "darkUp",     "darkGrid",
      "darkTrellis",    "lightHorizontal", "lightVertical",  "lightDown",  "lightUp",
      "lightGrid",      "lightTrellis",    "gray125",        "gray0625"};
  return k_names[static_cast<std::size_t>(pattern)];
}

std::string_view border_style_name(BorderStyle style) {
  static constexpr std::string_view k_names[] = {
      "none",         "thin",          "medium",     "dashed",     "dotted",
      "thick",        "double",        "hair",       "mediumDashed", "dashDot",
      "mediumDashDot", "dashDotDot",   "mediumDashDotDot", "slantDashDot"};
  return k_names[static_cast<std::size_t>(style)];
}

std::string_view horizontal_name(HorizontalAlignment value) {
  static constexpr std::string_view k_names[] = {"general", "left",    "center",
                                                 "right",   "fill",    "justify",
                                                 "centerContinuous", "distributed"};
  return k_names[static_cast<std::size_t>(value)];
}

std::string_view vertical_name(VerticalAlignment value) {
  static constexpr std::string_view k_names[] = {"bottom", "top", "center", "justify",
                                                 "distributed"};
  return k_names[static_cast<std::size_t>(value)];
}

void append_font(std::string& out, const Font& font) {
  out += "<font>";
  if (font.bold) out += "<b/>";
  if (font.italic) out += "<i/>";
  if (font.underline) out += "<u/>";
  out += "<sz val=\"";
  out += number_text(std::isfinite(font.size) && font.size > 0 ? font.size : 11);
  out += "\"/>";
  append_color(out, "color", font.color);
  out += "<name val=\"";
  out += xml::escape_attribute(font.name.empty() ? "Calibri" : font.name);
  out += "\"/>";
  if (font.family > 0) {
    out += "<family val=\"";
    append_uint(out, static_cast<std::uint64_t>(font.family));
    out += "\"/>";
  }
  if (!font.scheme.empty()) {
    out += "<scheme val=\"";
    out += xml::escape_attribute(font.scheme);
    out += "\"/>";
  }
  out += "</font>";
}

void append_fill(std::string& out, const Fill& fill) {
  out += "<fill><patternFill patternType=\"";
  out += pattern_name(fill.pattern);
  const bool colors = fill.foreground.kind != Color::Kind::automatic ||
                      fill.background.kind != Color::Kind::automatic;
  if (!colors) {
    out += "\"/></fill>";
    return;
  }
  out += "\">";
  append_color(out, "fgColor", fill.foreground);
  append_color(out, "bgColor", fill.background);
  out += "</patternFill></fill>";
}

void append_border_side(std::string& out, std::string_view element, const BorderSide& side) {
  out += '<';
  out += element;
  if (side.style == BorderStyle::none) {
    out += "/>";
    return;
  }
  append_attribute(out, "style", border_style_name(side.style));
  out += '>';
  // Excel's own way of saying "automatic" for a line colour.
  append_color(out, "color",
               side.color.kind == Color::Kind::automatic ? Color::indexed(64) : side.color);
  out += "</";
  out += element;
  out += '>';
}

void append_border(std::string& out, const Border& border) {
  out += "<border>";
  append_border_side(out, "left", border.left);
  append_border_side(out, "right", border.right);
  append_border_side(out, "top", border.top);
  append_border_side(out, "bottom", border.bottom);
  out += "<diagonal/></border>";
}

void check_format(const Styles& styles, const CellFormat& format) {
  if (format.font >= styles.fonts.size() || format.fill >= styles.fills.size() ||
      format.border >= styles.borders.size()) {
    throw Error("Çalışma kitabı yazılamadı: hücre biçimi olmayan bir yazı tipine, dolguya ya da "
                "kenarlığa başvuruyor.");
  }
}

std::uint32_t written_number_format(const Styles& styles, std::uint32_t id) {
  if (id < k_first_custom_number_format) return id;
  for (const NumberFormatCode& code : styles.number_formats) {
    if (code.id == id) return id;
  }
  return 0;
}

void append_cell_format(std::string& out, const Styles& styles, const CellFormat& format) {
  check_format(styles, format);
  const std::uint32_t number_format = written_number_format(styles, format.number_format);
  out += "<xf numFmtId=\"";
  append_uint(out, number_format);
  out += "\" fontId=\"";
  append_uint(out, format.font);
  out += "\" fillId=\"";
  append_uint(out, format.fill);
  out += "\" borderId=\"";
  append_uint(out, format.border);
  out += "\" xfId=\"0\"";
  const bool all = format.apply_all;
  if (all || number_format != 0) out += " applyNumberFormat=\"1\"";
  if (all || format.font != 0) out += " applyFont=\"1\"";
  if (all || format.fill != 0) out += " applyFill=\"1\"";
  if (all || format.border != 0) out += " applyBorder=\"1\"";
  const Alignment& a = format.alignment;
  if (all || !a.is_default()) out += " applyAlignment=\"1\"";
  if (a.is_default()) {
    out += "/>";
    return;
  }
  out += "><alignment";
  if (a.horizontal != HorizontalAlignment::general) {
    append_attribute(out, "horizontal", horizontal_name(a.horizontal));
  }
  if (a.vertical != VerticalAlignment::bottom) {
    append_attribute(out, "vertical", vertical_name(a.vertical));
  }
  if (a.wrap) out += " wrapText=\"1\"";
  out += "/></xf>";
}

// A literal "_xHHHH_" in a text would be read back as the character it
// names; escaping its underscore keeps it literal.
bool is_escape_like(std::string_view text, std::size_t at) {
  if (at + 7 > text.size() || text[at + 1] != 'x' || text[at + 6] != '_') return false;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

void append_string_item(std::string& out, std::string_view raw) {
  const std::string cleaned = xml::clean_text(raw);
  std::string_view text = detail::utf16_prefix(cleaned, k_max_cell_text_length);
  std::string literal;
  if (text.find("_x") != std::string_view::npos) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '_' && is_escape_like(text, i)) {
        literal += "_x005F";
      }
      literal += text[i];
    }
    text = literal;
  }
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  out += "<si><t";
  if (!text.empty() && (is_space(text.front()) || is_space(text.back()))) {
    out += " xml:space=\"preserve\"";
  }
  out += '>';
  out += xml::escape_text(text);
  out += "</t></si>";
}

// Merged ranges as they can be written: corners in order, inside the sheet,
// more than one cell, and not overlapping an earlier range (Excel repairs a
// file with overlapping ranges).
std::vector<Range> usable_merges(const std::vector<Range>& merges) {
  std::vector<Range> kept;
  for (Range r : merges) {
    if (r.first_row > r.last_row) std::swap(r.first_row, r.last_row);
    if (r.first_column > r.last_column) std::swap(r.first_column, r.last_column);
    if (r.last_row >= static_cast<std::uint32_t>(text::k_max_rows) ||
        r.last_column >= static_cast<std::uint32_t>(text::k_max_columns)) {
      continue;
    }
    if (r.first_row == r.last_row && r.first_column == r.last_column) continue;
    const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const Range& k) {
      return r.first_row <= k.last_row && k.first_row <= r.last_row &&
             r.first_column <= k.last_column && k.first_column <= r.last_column;
    });
    if (!overlaps) kept.push_back(r);
  }
  return kept;
}

std::string range_text(const Range& r) {
  return text::range_address({{static_cast<int>(r.first_row), static_cast<int>(r.first_column)},
                              {static_cast<int>(r.last_row), static_cast<int>(r.last_column)}});
}

bool is_written(const OutputCell& cell) {
  if (cell.style != 0) return true;
  switch (cell.kind) {
    case CellKind::empty: return false;
    case CellKind::number: return std::isfinite(cell.number);
    default: return true;
  }
}

void append_page_setup(std::string& out, const PageSetup& setup) {
  if (setup.margins) {
    const PageMargins& m = *setup.margins;
    const auto margin = [](double v) { return number_text(std::isfinite(v) && v >= 0 ? v : 0); };
    out += "<pageMargins";
    append_attribute(out, "left", margin(m.left));
    append_attribute(out, "right", margin(m.right));
    append_attribute(out, "top", margin(m.top));
    append_attribute(out, "bottom", margin(m.bottom));
    append_attribute(out, "header", margin(m.header));
    append_attribute(out, "footer", margin(m.footer));
    out += "/>";
  }
  const bool fit = setup.fit_to_width || setup.fit_to_height;
  if (!fit && !setup.paper_size && setup.orientation == Orientation::unset) return;
  out += "<pageSetup";
  if (setup.paper_size) append_attribute(out, "paperSize", std::to_string(*setup.paper_size));
  if (fit) {
    append_attribute(out, "fitToWidth", std::to_string(setup.fit_to_width.value_or(0)));
    append_attribute(out, "fitToHeight", std::to_string(setup.fit_to_height.value_or(0)));
  }
  if (setup.orientation != Orientation::unset) {
    append_attribute(out, "orientation",
                     setup.orientation == Orientation::landscape ? "landscape" : "portrait");
  }
  out += "/>";
}

std::string relationship(std::string_view id, std::string_view type, std::string_view target) {
  std::string out = "<Relationship Id=\"";
  out += id;
  out += "\" Type=\"";
  out += type;
  out += "\" Target=\"";
  out += target;
  out += "\"/>";
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------

Border Border::thin_box() {
  Border b;
  b.left.style = b.right.style = b.top.style = b.bottom.style = BorderStyle::thin;
  return b;
}

Styles::Styles() {
  Font font;
  font.color = Color::theme(1);
  font.family = 2;
  font.scheme = "minor";
  fonts.push_back(font);
  fills.push_back(Fill{});
  fills.push_back(Fill{FillPattern::gray125, {}, {}});
  borders.push_back(Border{});
  cell_formats.push_back(CellFormat{});
}

namespace {
template <typename T>
std::uint32_t find_or_add(std::vector<T>& list, const T& item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) return static_cast<std::uint32_t>(found - list.begin());
  list.push_back(item);
  return static_cast<std::uint32_t>(list.size() - 1);
}
}  // namespace

std::uint32_t Styles::add_font(const Font& font) { return find_or_add(fonts, font); }
std::uint32_t Styles::add_fill(const Fill& fill) { return find_or_add(fills, fill); }
std::uint32_t Styles::add_border(const Border& border) { return find_or_add(borders, border); }
std::uint32_t Styles::add_cell_format(const CellFormat& format) {
  return find_or_add(cell_formats, format);
}

std::uint32_t Styles::number_format(std::string_view code) {
  if (code.empty() || code == "General") return 0;
  std::uint32_t next = k_first_custom_number_format;
  for (const NumberFormatCode& existing : number_formats) {
    if (existing.code == code) return existing.id;
    next = std::max(next, existing.id + 1);
  }
  number_formats.push_back({next, std::string(code)});
  return next;
}

// ---------------------------------------------------------------------------

void SharedStrings::reserve(std::size_t texts) {
  index_.reserve(texts);
  order_.reserve(texts);
}

std::uint32_t SharedStrings::add(std::string_view text) {
  ++uses_;
  const auto [it, inserted] = index_.try_emplace(text, static_cast<std::uint32_t>(order_.size()));
  if (inserted) order_.push_back(text);
  return it->second;
}

std::string SharedStrings::xml() const {
  std::string out(k_declaration);
  out += "<sst xmlns=\"";
  out += k_main_ns;
  out += "\" count=\"";
  append_uint(out, uses_);
  out += "\" uniqueCount=\"";
  append_uint(out, order_.size());
  out += "\">";
  for (const std::string_view text : order_) append_string_item(out, text);
  out += "</sst>";
  return out;
}

std::string styles_xml(const Styles& styles) {
  std::string out(k_declaration);
  out += "<styleSheet xmlns=\"";
  out += k_main_ns;
  out += "\">";
  if (!styles.number_formats.empty()) {
    out += "<numFmts count=\"";
    append_uint(out, styles.number_formats.size());
    out += "\">";
    for (const NumberFormatCode& code : styles.number_formats) {
      out += "<numFmt numFmtId=\"";
      append_uint(out, code.id);
      out += "\" formatCode=\"";
      out += xml::escape_attribute(code.code);
      out += "\"/>";
    }
    out += "</numFmts>";
  }
  const auto list = [&out](std::string_view name, std::size_t count, auto&& each) {
    out += '<';
    out += name;
    out += " count=\"";
    append_uint(out, count);
    out += "\">";
    each();
    out += "</";
    out += name;
    out += '>';
  };
  list("fonts", styles.fonts.size(), [&] {
    for (const Font& f : styles.fonts) append_font(out, f);
  });
  list("fills", styles.fills.size(), [&] {
    for (const Fill& f : styles.fills) append_fill(out, f);
  });
  list("borders", styles.borders.size(), [&] {
    for (const Border& b : styles.borders) append_border(out, b);
  });
  out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "</cellStyleXfs>";
  list("cellXfs", styles.cell_formats.size(), [&] {
    for (const CellFormat& f : styles.cell_formats) append_cell_format(out, styles, f);
  });
  out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
         "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleMedium4\"/>"
         "</styleSheet>";
  return out;
}

namespace {

// What a sheet's XML needs to know before its cells are written; checks the
// limits and style indices on the way.
struct SheetScan {
  std::size_t used_columns = 0;
  std::size_t cells = 0;
  std::size_t texts = 0;
  std::size_t last_row = 0, last_column = 0;
  bool any_cell = false;
};

SheetScan scan(const OutputSheet& sheet, const Styles& styles) {
  SheetScan s;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const auto& row = sheet.rows[r];
    s.used_columns = std::max(s.used_columns, row.size());
    s.cells += row.size();
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (!is_written(row[c])) continue;
      if (row[c].kind == CellKind::text) ++s.texts;
      if (row[c].style >= styles.cell_formats.size()) {
        throw Error("Çalışma kitabı yazılamadı: bir hücre olmayan bir biçime başvuruyor.");
      }
      s.any_cell = true;
      s.last_row = r;
      s.last_column = std::max(s.last_column, c);
    }
  }
  if (sheet.rows.size() > static_cast<std::size_t>(text::k_max_rows) ||
      s.used_columns > static_cast<std::size_t>(text::k_max_columns)) {
    throw Error("Çalışma kitabı yazılamadı: bir sayfa en çok 1.048.576 satır ve 16.384 sütun "
                "tutabilir.");
  }
  return s;
}

// The sheet part, written in one pass; `text_index` gives the shared-string
// index of each text cell in turn.
template <typename TextIndex>
std::string sheet_xml(const OutputSheet& sheet, const SheetScan& scanned, bool selected,
                      TextIndex&& text_index) {
  const std::size_t max_rows = static_cast<std::size_t>(text::k_max_rows);
  const std::size_t max_columns = static_cast<std::size_t>(text::k_max_columns);
  const PageSetup& setup = sheet.page_setup;
  std::string out(k_declaration);
  // Room for a typical cell; a larger guess costs only untouched pages.
  out.reserve(scanned.cells * 40 + sheet.rows.size() * 24 + 4096);
  out += "<worksheet xmlns=\"";
  out += k_main_ns;
  out += "\" xmlns:r=\"";
  out += k_relationships_ns;
  out += "\">";
  if (setup.fit_to_width || setup.fit_to_height) {
    out += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
  }
  out += "<dimension ref=\"";
  out += scanned.any_cell ? range_text({0, 0, static_cast<std::uint32_t>(scanned.last_row),
                                        static_cast<std::uint32_t>(scanned.last_column)})
                          : std::string("A1");
  out += "\"/><sheetViews><sheetView";
  if (selected) out += " tabSelected=\"1\"";
  out += " workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";

  bool cols_open = false;
  const std::size_t width_count = std::min(sheet.column_widths.size(), max_columns);
  for (std::size_t c = 0; c < width_count; ++c) {
    const auto& width = sheet.column_widths[c];
    if (!width || !std::isfinite(*width)) continue;
    if (!cols_open) out += "<cols>";
    cols_open = true;
    out += "<col min=\"";
    append_uint(out, c + 1);
    out += "\" max=\"";
    append_uint(out, c + 1);
    out += "\" width=\"";
    append_number(out, std::clamp(*width, 0.0, 255.0));
    out += "\" customWidth=\"1\"/>";
  }
  if (cols_open) out += "</cols>";

  // Column letters once per sheet, so cells cost no allocation.
  std::vector<std::string> letters(scanned.used_columns);
  for (std::size_t c = 0; c < letters.size(); ++c) {
    letters[c] = text::column_name(static_cast<int>(c));
  }
  out += "<sheetData>";
  const std::size_t row_count =
      std::min(std::max(sheet.rows.size(), sheet.row_heights.size()), max_rows);
  for (std::size_t r = 0; r < row_count; ++r) {
    std::optional<double> height;
    if (r < sheet.row_heights.size() && sheet.row_heights[r] &&
        std::isfinite(*sheet.row_heights[r])) {
      height = std::clamp(*sheet.row_heights[r], 0.0, 409.0);
    }
    const std::vector<OutputCell>* cells = r < sheet.rows.size() ? &sheet.rows[r] : nullptr;
    const bool has_cells = cells && std::any_of(cells->begin(), cells->end(), is_written);
    if (!has_cells && !height) continue;
    out += "<row r=\"";
    append_uint(out, r + 1);
    out += '"';
    if (height) {
      out += " ht=\"";
      append_number(out, *height);
      out += "\" customHeight=\"1\"";
    }
    if (!has_cells) {
      out += "/>";
      continue;
    }
    out += '>';
    // Each cell is put together in one buffer and appended once.
    char row_text[16];
    const std::size_t row_length =
        static_cast<std::size_t>(std::to_chars(row_text, row_text + 16, r + 1).ptr - row_text);
    for (std::size_t c = 0; c < cells->size(); ++c) {
      const OutputCell& cell = (*cells)[c];
      if (!is_written(cell)) continue;
      char buffer[64 + k_number_room];
      char* p = put(buffer, "<c r=\"");
      p = put(p, letters[c]);
      p = put(p, {row_text, row_length});
      *p++ = '"';
      if (cell.style != 0) {
        p = put(p, " s=\"");
        p = std::to_chars(p, p + 10, cell.style).ptr;
        *p++ = '"';
      }
      switch (cell.kind) {
        case CellKind::number:
          if (std::isfinite(cell.number)) {
            p = put(p, "><v>");
            p = put_number(p, cell.number);
            p = put(p, "</v></c>");
          } else {
            p = put(p, "/>");
          }
          break;
        case CellKind::text:
          p = put(p, " t=\"s\"><v>");
          p = std::to_chars(p, p + 10, text_index(cell)).ptr;
          p = put(p, "</v></c>");
          break;
        case CellKind::boolean:
          p = put(p, cell.boolean ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>");
          break;
        case CellKind::empty: p = put(p, "/>"); break;
      }
      out.append(buffer, p);
    }
    out += "</row>";
  }
  out += "</sheetData>";

  const std::vector<Range> merges = usable_merges(sheet.merges);
  if (!merges.empty()) {
    out += "<mergeCells count=\"";
    append_uint(out, merges.size());
    out += "\">";
    for (const Range& m : merges) {
      out += "<mergeCell ref=\"";
      out += range_text(m);
      out += "\"/>";
    }
    out += "</mergeCells>";
  }
  append_page_setup(out, setup);
  out += "</worksheet>";
  return out;
}

}  // namespace

std::string worksheet_xml(const OutputSheet& sheet, const Styles& styles, SharedStrings& strings,
                          bool selected) {
  return sheet_xml(sheet, scan(sheet, styles), selected,
                   [&strings](const OutputCell& cell) { return strings.add(cell.text); });
}

// ---------------------------------------------------------------------------

std::vector<std::uint8_t> write_xlsx(const OutputWorkbook& workbook) {
  const auto& sheets = workbook.sheets;
  if (sheets.empty()) throw Error(k_no_sheets);
  std::vector<std::string> raw_names;
  raw_names.reserve(sheets.size());
  for (const OutputSheet& s : sheets) raw_names.push_back(s.name);
  const std::vector<std::string> names = clean_sheet_names(raw_names);

  // A workbook needs a visible sheet, and its active tab must be one.
  std::size_t active = 0;
  while (active < sheets.size() && sheets[active].visibility != Visibility::visible) ++active;
  if (active == sheets.size()) active = 0;

  const bool core = !workbook.properties.creator.empty() || !workbook.properties.created.empty();
  const bool app = !workbook.properties.application.empty();

  zip::Writer zip(workbook.stamp);

  std::string types(k_declaration);
  types +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    types += "<Override PartName=\"/xl/worksheets/sheet";
    append_uint(types, i + 1);
    types += ".xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  types +=
      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
  if (core) {
    types += "<Override PartName=\"/docProps/core.xml\" "
             "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
  }
  if (app) {
    types += "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.extended-properties+xml\"/>";
  }
  types += "</Types>";
  zip.add("[Content_Types].xml", types);

  std::string rels(k_declaration);
  rels += "<Relationships xmlns=\"";
  rels += k_package_relationships_ns;
  rels += "\">";
  rels += relationship("rId1",
                       "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                       "officeDocument",
                       "xl/workbook.xml");
  if (core) {
    rels += relationship("rId2",
                         "http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                         "core-properties",
                         "docProps/core.xml");
  }
  if (app) {
    rels += relationship("rId3",
                         "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                         "extended-properties",
                         "docProps/app.xml");
  }
  rels += "</Relationships>";
  zip.add("_rels/.rels", rels);

  if (core) {
    std::string xml(k_declaration);
    xml +=
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    if (!workbook.properties.creator.empty()) {
      xml += "<dc:creator>" + xml::escape_text(workbook.properties.creator) + "</dc:creator>";
    }
    if (!workbook.properties.created.empty()) {
      xml += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
             xml::escape_text(workbook.properties.created) + "</dcterms:created>";
    }
    xml += "</cp:coreProperties>";
    zip.add("docProps/core.xml", xml);
  }
  if (app) {
    std::string xml(k_declaration);
    xml += "<Properties "
           "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
           "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
           "<Application>" +
           xml::escape_text(workbook.properties.application) + "</Application></Properties>";
    zip.add("docProps/app.xml", xml);
  }

  std::string book(k_declaration);
  book += "<workbook xmlns=\"";
  book += k_main_ns;
  book += "\" xmlns:r=\"";
  book += k_relationships_ns;
  book += "\"><bookViews><workbookView activeTab=\"";
  append_uint(book, active);
  book += "\"/></bookViews><sheets>";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    book += "<sheet name=\"";
    book += xml::escape_attribute(names[i]);
    book += "\" sheetId=\"";
    append_uint(book, i + 1);
    book += '"';
    if (i != active && sheets[i].visibility == Visibility::hidden) book += " state=\"hidden\"";
    if (i != active && sheets[i].visibility == Visibility::very_hidden) {
      book += " state=\"veryHidden\"";
    }
    book += " r:id=\"rId";
    append_uint(book, i + 1);
    book += "\"/>";
  }
  book += "</sheets></workbook>";
  zip.add("xl/workbook.xml", book);

  std::string book_rels(k_declaration);
  book_rels += "<Relationships xmlns=\"";
  book_rels += k_package_relationships_ns;
  book_rels += "\">";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    book_rels += relationship(
        "rId" + std::to_string(i + 1),
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet",
        "worksheets/sheet" + std::to_string(i + 1) + ".xml");
  }
  book_rels += relationship(
      "rId" + std::to_string(sheets.size() + 1),
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles", "styles.xml");
  book_rels += relationship(
      "rId" + std::to_string(sheets.size() + 2),
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings",
      "sharedStrings.xml");
  book_rels += "</Relationships>";
  zip.add("xl/_rels/workbook.xml.rels", book_rels);

  zip.add("xl/styles.xml", styles_xml(workbook.styles));

  // Shared strings first, so that the large sheet parts go into the archive
  // last; each text cell's index is kept in cell order for the sheet pass.
  std::vector<SheetScan> scans;
  scans.reserve(sheets.size());
  std::size_t texts = 0;
  for (const OutputSheet& sheet : sheets) {
    scans.push_back(scan(sheet, workbook.styles));
    texts += scans.back().texts;
  }
  SharedStrings strings;
  strings.reserve(texts);
  std::vector<std::uint32_t> text_ids;
  text_ids.reserve(texts);
  for (const OutputSheet& sheet : sheets) {
    for (const auto& row : sheet.rows) {
      for (const OutputCell& cell : row) {
        if (cell.kind == CellKind::text) text_ids.push_back(strings.add(cell.text));
      }
    }
  }
  zip.add("xl/sharedStrings.xml", strings.xml());
  std::size_t next_text = 0;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    zip.add("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
            sheet_xml(sheets[i], scans[i], i == active,
                      [&](const OutputCell&) { return text_ids[next_text++]; }));
  }
  return zip.finish();
}

}  // namespace lib::workbook
