// XML Spreadsheet 2003 (urn:schemas-microsoft-com:office:spreadsheet):
// Workbook / Worksheet / Table / Row / Cell / Data, read through the shared
// XML parser. Elements and attributes are matched by local name, since files
// use both the default namespace and the "ss:" prefix for the same names.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/error.hpp"
#include "lib/workbook/number_format.hpp"
#include "lib/workbook/ods_values.hpp"
#include "lib/workbook/text_sheet_builder.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/xml/xml.hpp"

namespace lib::workbook {

namespace {

using ods::parse_iso_date;
using ods::parse_xml_double;

constexpr std::uint64_t max_rows = 1'048'576;
constexpr std::uint64_t max_columns = 16'384;

// The text after the last colon, so "ss:Index" gives "Index" and a name without a colon comes back
// whole. The view points into `name`, which has to outlive it.
std::string_view local_name(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// Gives the first match in document order. Namespace declarations are passed over, since the local
// part of something like "xmlns:Name" would otherwise match "Name". A missing attribute and an
// empty one both give an empty view, and the view points into the parsed document.
std::string_view attribute(const pugi::xml_node& node, std::string_view name) {
  for (const pugi::xml_attribute& a : node.attributes()) {
    if (local_name(a.name()) == name && std::string_view(a.name()).rfind("xmlns", 0) != 0) {
      return a.value();
    }
  }
  return {};
}

// A positive whole number attribute, 0 when absent or malformed; capped.
std::uint64_t number_attribute(const pugi::xml_node& node, std::string_view name, std::uint64_t cap) {
  const auto value = parse_xml_double(attribute(node, name));
  if (!value || *value < 0) return 0;
  // The cap is compared as a double before the cast, because converting a double too large for the
  // integer type is undefined. Fractions are cut off: 2.7 gives 2, and 0.5 gives 0, which callers
  // treat as absent.
  return *value >= static_cast<double>(cap) ? cap : static_cast<std::uint64_t>(*value);
}

// What the named formats of the format stand for; anything else is a code.
std::optional<NumberKind> named_format(std::string_view format) {
  // Names are matched exactly, case included. An empty string gives nullopt too, so read_styles
  // checks for emptiness before it takes the text as a format code.
  if (format == "General" || format == "General Number") return NumberKind::general;
  if (format == "General Date") return NumberKind::date_time;
  if (format == "Long Date" || format == "Medium Date" || format == "Short Date") return NumberKind::date;
  if (format == "Long Time" || format == "Medium Time" || format == "Short Time") return NumberKind::time;
  if (format == "Percent") return NumberKind::percent;
  if (format == "Currency" || format == "Euro Currency" || format == "Fixed" ||
      format == "Standard" || format == "Scientific" || format == "Yes/No" ||
      format == "True/False" || format == "On/Off") {
    return NumberKind::other;
  }
  return std::nullopt;
}

// What a cell takes from its style. `format` is an index into the workbook's number_formats, and
// it stays 0 for named formats, which set `kind` alone. `has_format` records that a NumberFormat
// element was present, even one with an empty Format; value() uses it to decide whether a date
// keeps the style's kind.
struct Style {
  NumberKind kind = NumberKind::general;
  std::uint16_t format = 0;
  bool has_format = false;
};

// All text below a node (rich text sits in html: elements inside Data).
void append_text(const pugi::xml_node& node, std::string& out) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      append_text(child, out);  // depth bounded by the parser's limit
    }
  }
}

// Walks the document once, in order, and fills the workbook through the sheet builder. Cells look
// their style up the moment they are read, so styles_ must be filled by a Styles element that
// comes before the worksheets using it. Column and row positions are tracked here, because the
// format writes them only where they jump.
class Reader {
 public:
  Reader(Workbook& wb, const ReadLimits& limits) : wb_(wb), out_(wb, limits) {}

  void run(const pugi::xml_node& root) {
    if (local_name(root.name()) != "Workbook") {
      throw Error("XML çalışma kitabı bozuk: Workbook öğesi yok.");
    }
    for (const pugi::xml_node& child : root.children()) {
      const std::string_view n = local_name(child.name());
      if (n == "Styles") read_styles(child);
      else if (n == "Worksheet") read_worksheet(child);
    }
  }

 private:
  void read_styles(const pugi::xml_node& styles) {
    for (const pugi::xml_node& style : styles.children()) {
      if (local_name(style.name()) != "Style") continue;
      Style s;
      for (const pugi::xml_node& part : style.children()) {
        if (local_name(part.name()) != "NumberFormat") continue;
        const std::string_view format = attribute(part, "Format");
        if (const auto kind = named_format(format)) {
          s.kind = *kind;
        } else if (!format.empty()) {
          s.kind = classify_number_format(format);
          s.format = intern_format(format);
        }
        s.has_format = true;
      }
      // A later style with the same ID replaces the earlier one.
      styles_[std::string(attribute(style, "ID"))] = s;
    }
  }

  // Gives equal codes one shared index into the workbook's number_formats. Indexes must fit 16
  // bits, so once the table holds 65535 entries a new code gets 0 and is not remembered, while
  // codes already in formats_ still resolve because the lookup comes first.
  std::uint16_t intern_format(std::string_view code) {
    const auto found = formats_.find(std::string(code));
    if (found != formats_.end()) return found->second;
    if (wb_.number_formats.size() >= 0xFFFF) return 0;
    const auto index = static_cast<std::uint16_t>(wb_.number_formats.size());
    wb_.number_formats.emplace_back(code);
    formats_.emplace(std::string(code), index);
    return index;
  }

  // Goes over the children twice: the builder wants the visibility when the sheet begins, and
  // WorksheetOptions may stand after the Table whose cells are to be added.
  void read_worksheet(const pugi::xml_node& sheet) {
    Visibility visibility = Visibility::visible;
    for (const pugi::xml_node& options : sheet.children()) {
      if (local_name(options.name()) != "WorksheetOptions") continue;
      for (const pugi::xml_node& o : options.children()) {
        if (local_name(o.name()) != "Visible") continue;
        const std::string_view v = o.child_value();
        if (v == "SheetHidden") visibility = Visibility::hidden;
        else if (v == "SheetVeryHidden") visibility = Visibility::very_hidden;
      }
    }
    out_.begin(std::string(attribute(sheet, "Name")), visibility);
    for (const pugi::xml_node& table : sheet.children()) {
      if (local_name(table.name()) == "Table") read_table(table);
    }
    out_.end();
  }

  void read_table(const pugi::xml_node& table) {
    // Both are zero-based and name the next free position. Index attributes count from one, so 0
    // from number_attribute can mean "absent" and leave the running position alone.
    std::uint64_t column = 0, row = 0;
    occupied_.clear();
    work_ = 0;
    for (const pugi::xml_node& child : table.children()) {
      const std::string_view n = local_name(child.name());
      if (n == "Column") {
        if (const std::uint64_t index = number_attribute(child, "Index", max_columns)) column = index - 1;
        // Span counts the further columns, so Span 2 describes three.
        const std::uint64_t span = number_attribute(child, "Span", max_columns) + 1;
        // Keeps the run inside the sheet: starting at column 16382 with a span of 5 leaves a count
        // of 2, and starting at 16384 leaves 0.
        const std::uint64_t count = std::min(span, max_columns - std::min(column, max_columns));
        std::optional<double> pixels;
        if (const auto points = parse_xml_double(attribute(child, "Width")); points && *points >= 0) {
          // Widths are in points, 72 to the inch, and pixels are 96 to the inch: 48 points become
          // 64 pixels.
          pixels = *points * 96 / 72;
        }
        const bool hidden = attribute(child, "Hidden") == "1";
        out_.columns(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(count),
                     column_width(std::nullopt, pixels, std::nullopt, hidden));
        column += count;
      } else if (n == "Row") {
        if (const std::uint64_t index = number_attribute(child, "Index", max_rows)) row = index - 1;
        // Reading of the table stops at the first row beyond the sheet. The check also has to come
        // before the cast to 32 bits below.
        if (row >= max_rows) break;
        read_row(child, static_cast<std::uint32_t>(row));
        // ss:Span repeats the row's formatting over that many more rows.
        row += 1 + number_attribute(child, "Span", max_rows);
      }
    }
  }

  void read_row(const pugi::xml_node& row_node, std::uint32_t row) {
    std::uint64_t column = 0;
    for (const pugi::xml_node& cell : row_node.children()) {
      if (local_name(cell.name()) != "Cell") continue;
      if (const std::uint64_t index = number_attribute(cell, "Index", max_columns)) {
        // An explicit Index is taken as it stands, without looking at occupied_; only cells
        // without one move past merged positions.
        column = index - 1;
      } else {
        // Positions held by a MergeDown from above are passed over.
        while (column < occupied_.size() && occupied_[static_cast<std::size_t>(column)] > row) {
          ++column;
          // Charged per step, since this walk repeats in every row below a wide merge.
          spend(1);
        }
      }
      if (column >= max_columns) break;
      const auto c = static_cast<std::uint32_t>(column);
      out_.set(row, c, value(cell));
      const std::uint64_t across = number_attribute(cell, "MergeAcross", max_columns);
      const std::uint64_t down = number_attribute(cell, "MergeDown", max_rows);
      // Merges are clipped at the sheet's edge: a cell in column 16380 with MergeAcross 10 ends at
      // 16383. The sums cannot overflow, because number_attribute has capped both operands.
      const auto last_column = static_cast<std::uint32_t>(std::min(column + across, max_columns - 1));
      const auto last_row = static_cast<std::uint32_t>(std::min<std::uint64_t>(row + down, max_rows - 1));
      if (across > 0 || down > 0) out_.merge({row, c, last_row, last_column});
      if (down > 0) {
        spend(last_column - c + 1);
        // Grows only as far as a merge reaches; columns beyond the end of the vector count as
        // free.
        if (occupied_.size() <= last_column) occupied_.resize(last_column + 1, 0);
        for (std::uint32_t k = c; k <= last_column; ++k) {
          // The stored row is the first free one. A cell in row 4 with MergeDown 2 has last_row 6
          // and stores 7, so rows 5 and 6 pass over the column and row 7 may use it. The maximum
          // keeps a longer merge from being shortened by a later, overlapping one.
          occupied_[k] = std::max(occupied_[k], last_row + 1);
        }
      }
      // The next cell follows the whole merged width: column 2 with MergeAcross 3 ends at 5, so it
      // continues at 6.
      column = std::uint64_t{last_column} + 1;
    }
  }

  // Counts the columns walked against the cell limit, so that wide merges
  // over many rows cannot make the walk quadratic.
  void spend(std::size_t columns) {
    // The count starts again with each table. Reaching the limit exactly is still accepted.
    work_ += columns;
    if (work_ > out_.limits().max_cells_per_sheet) {
      throw Error("Sayfa çok büyük: " + std::to_string(out_.limits().max_cells_per_sheet) +
                  " hücreden fazlası okunmuyor.");
    }
  }

  // Builds the cell from its Data child, the last one if there are several, and from the style
  // named by StyleID. The type written on Data decides how the text is read; the style adds only
  // the number kind and format. An unknown StyleID leaves the defaults of Style.
  Cell value(const pugi::xml_node& cell) {
    pugi::xml_node data;
    for (const pugi::xml_node& child : cell.children()) {
      if (local_name(child.name()) == "Data") data = child;
    }
    // A cell without Data is empty, whatever its style.
    if (!data) return Cell{};
    Style style;
    const auto found = styles_.find(std::string(attribute(cell, "StyleID")));
    if (found != styles_.end()) style = found->second;
    text_.clear();
    append_text(data, text_);
    const std::string_view type = attribute(data, "Type");
    if (type == "Number") {
      const auto number = parse_xml_double(text_);
      // Text that does not parse as a number is kept as a text cell, so its content is not lost;
      // DateTime below does the same.
      if (!number) return text_.empty() ? Cell{} : out_.text_cell(text_);
      return Cell::of_number(*number, style.kind, style.format);
    }
    if (type == "DateTime") {
      const auto date = parse_iso_date(text_);
      if (!date) return text_.empty() ? Cell{} : out_.text_cell(text_);
      NumberKind kind = style.kind;
      // A style that says nothing about dates must not turn a DateTime into a plain number, so the
      // kind then comes from the value: serial 0.5 is a time, 45000.25 with has_time set is a date
      // with time, and 45000 without it is a date. A more specific kind from the style is kept.
      if (!style.has_format || kind == NumberKind::general || kind == NumberKind::other) {
        kind = date->serial < 1 ? NumberKind::time
               : date->has_time ? NumberKind::date_time
                                : NumberKind::date;
      }
      return Cell::of_number(date->serial, kind, style.format);
    }
    if (type == "Boolean") {
      if (text_ == "1" || text_ == "true" || text_ == "TRUE") return Cell::of_boolean(true);
      if (text_ == "0" || text_ == "false" || text_ == "FALSE") return Cell::of_boolean(false);
      // Unlike a malformed number, any other spelling gives an empty cell.
      return Cell{};
    }
    // The error's text is dropped.
    if (type == "Error") return Cell{};
    // Every remaining type, and a missing one, is read as text.
    return text_.empty() ? Cell{} : out_.text_cell(text_);
  }

  Workbook& wb_;
  SheetBuilder out_;
  std::unordered_map<std::string, Style> styles_;
  std::unordered_map<std::string, std::uint16_t> formats_;
  std::vector<std::uint32_t> occupied_;  // per column: the first row no MergeDown holds
  std::string text_;
  std::size_t work_ = 0;
};

}  // namespace

Workbook read_xml2003(std::string_view xml, const ReadLimits& limits) {
  xml::ParseLimits parse_limits;
  // This limit also bounds the recursion of append_text, which goes down one call per nested
  // element.
  parse_limits.max_depth = limits.max_xml_depth;
  const pugi::xml_document document = xml::parse(xml, parse_limits);
  Workbook workbook;
  // The reader works on references to the workbook and on views into the document, so both are
  // declared before it and outlive it.
  Reader(workbook, limits).run(document.document_element());
  return workbook;
}

}  // namespace lib::workbook
