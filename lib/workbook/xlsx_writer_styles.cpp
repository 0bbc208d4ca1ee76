// The styles part: fonts, fills, borders, number formats and cell formats.
#include <algorithm>
#include <cmath>

#include "lib/error.hpp"
#include "lib/workbook/xlsx_writer.hpp"
#include "lib/workbook/xlsx_writer_text.hpp"
#include "lib/xml/xml.hpp"

namespace lib::workbook {

using namespace detail;

namespace {

// Writes nothing for an automatic colour; a caller that needs an explicit element has to pass
// another colour, as append_border_side does.
void append_color(std::string& out, std::string_view element, const Color& color) {
  if (color.kind == Color::Kind::automatic) return;
  out += '<';
  out += element;
  switch (color.kind) {
    case Color::Kind::rgb: {
      static constexpr char k_hex[] = "0123456789ABCDEF";
      std::string argb = "FF";
      // Takes six hex digits from the highest down, after an opaque alpha of FF: 0x1F4E79 gives 1
      // at shift 20, F at shift 16, and in the end "FF1F4E79".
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

// The enumerator's value is the index into the table, so both lists must keep the same order and
// length: gray125 has the value 17 and finds the eighteenth name. The three name functions below
// work the same way.
std::string_view pattern_name(FillPattern pattern) {
  static constexpr std::string_view k_names[] = {
      "none",           "solid",           "mediumGray",     "darkGray",   "lightGray",
      "darkHorizontal", "darkVertical",    "darkDown",       "darkUp",     "darkGrid",
      "darkTrellis",    "lightHorizontal", "lightVertical",  "lightDown",  "lightUp",
      "lightGrid",      "lightTrellis",    "gray125",        "gray0625"};
  return k_names[static_cast<std::size_t>(pattern)];
}

// The names are the format's own and may differ from the enumerators: double_line, value 6, is
// written as "double".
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

// A size that is zero, negative or not finite becomes 11, and an empty name becomes Calibri, so
// both elements are present in every font.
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
  // Testing for a positive value also keeps a negative one from turning into a huge number in the
  // unsigned cast.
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

// With both colours automatic the pattern element closes at once, which covers the two default
// fills. Otherwise the foreground goes before the background, as the schema orders them, and an
// automatic one of the two is left out.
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

// A side without a line is still written, as an empty element, and its colour is ignored.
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

// The sides follow the schema's order, not the order around the cell. Border has no diagonal, so
// that element stays empty.
void append_border(std::string& out, const Border& border) {
  out += "<border>";
  append_border_side(out, "left", border.left);
  append_border_side(out, "right", border.right);
  append_border_side(out, "top", border.top);
  append_border_side(out, "bottom", border.bottom);
  out += "<diagonal/></border>";
}

// An index equal to the list's size is already out of range. The number format isn't checked here,
// because written_number_format replaces an unknown one instead of failing.
void check_format(const Styles& styles, const CellFormat& format) {
  if (format.font >= styles.fonts.size() || format.fill >= styles.fills.size() ||
      format.border >= styles.borders.size()) {
    throw Error("Çalışma kitabı yazılamadı: hücre biçimi olmayan bir yazı tipine, dolguya ya da "
                "kenarlığa başvuruyor.");
  }
}

// Ids below 164 pass without a lookup. With only 164 in the list, 14 stays 14, 164 stays 164 and
// 170 becomes 0.
std::uint32_t written_number_format(const Styles& styles, std::uint32_t id) {
  if (id < k_first_custom_number_format) return id;
  for (const NumberFormatCode& code : styles.number_formats) {
    if (code.id == id) return id;
  }
  return 0;
}

// Throws through check_format before any of this record is appended. The number format is resolved
// first so that its apply flag follows the id really written: an unknown custom id becomes 0 and
// sets no flag of its own.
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
  // A format with font 2 and all else default gets applyFont alone; apply_all sets all five flags.
  if (all || number_format != 0) out += " applyNumberFormat=\"1\"";
  if (all || format.font != 0) out += " applyFont=\"1\"";
  if (all || format.fill != 0) out += " applyFill=\"1\"";
  if (all || format.border != 0) out += " applyBorder=\"1\"";
  const Alignment& a = format.alignment;
  if (all || !a.is_default()) out += " applyAlignment=\"1\"";
  // With apply_all and a default alignment the flag is written but no alignment element follows,
  // so the record can close here.
  if (a.is_default()) {
    out += "/>";
    return;
  }
  // At least one of the three settings differs from its default here, so the element has one
  // attribute or more.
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

// Uses the types' member-by-member equality, so fonts that differ in a single field are separate
// entries. New items go to the end, which keeps the indices handed out earlier valid; removing or
// reordering entries would break them.
template <typename T>
std::uint32_t find_or_add(std::vector<T>& list, const T& item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) return static_cast<std::uint32_t>(found - list.begin());
  list.push_back(item);
  return static_cast<std::uint32_t>(list.size() - 1);
}

}  // namespace

// The colours stay automatic, which append_border_side writes as palette index 64.
Border Border::thin_box() {
  Border b;
  b.left.style = b.right.style = b.top.style = b.bottom.style = BorderStyle::thin;
  return b;
}

// The order of these entries fixes the default indices, and CellFormat's zeros refer to them. In a
// new Styles, the first different font added gets index 1, while the first new fill gets 2 because
// two are already taken.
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

std::uint32_t Styles::add_font(const Font& font) { return find_or_add(fonts, font); }
std::uint32_t Styles::add_fill(const Fill& fill) { return find_or_add(fills, fill); }
std::uint32_t Styles::add_border(const Border& border) { return find_or_add(borders, border); }
std::uint32_t Styles::add_cell_format(const CellFormat& format) {
  return find_or_add(cell_formats, format);
}

// One pass looks for the text and finds the next free id. The id is one above the highest in use,
// not 164 plus the list's size, so entries put in the list directly with ids of their own aren't
// given out twice: after 164 and 200 the next is 201.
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

// The sections follow the order the schema fixes. Number formats are left out when there are none.
// Throws lib::Error when a cell format refers to a font, fill or border that doesn't exist.
std::string styles_xml(const Styles& styles) {
  std::string out;
  append_root(out, "styleSheet", false);
  out += '>';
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
  // Wraps what `each` appends in an element with a count. The count is passed separately, so it
  // must equal the number of items the callback writes.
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
  // This single base record is what xfId="0" points to, both in each cell format and in the
  // "Normal" style below, so it must stay at index 0.
  out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "</cellStyleXfs>";
  // Written in list order, because a cell's style number is its format's position here.
  list("cellXfs", styles.cell_formats.size(), [&] {
    for (const CellFormat& f : styles.cell_formats) append_cell_format(out, styles, f);
  });
  out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
         "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleMedium4\"/>"
         "</styleSheet>";
  return out;
}

}  // namespace lib::workbook
