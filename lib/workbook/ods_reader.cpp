// OpenDocument spreadsheets: content.xml of an .ods package, or the whole
// office:document of a flat .fods file, read in one forward pass.
#include <algorithm>
#include <iterator>
#include <string>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/error.hpp"
#include "lib/workbook/number_format.hpp"
#include "lib/workbook/ods_number_styles.hpp"
#include "lib/workbook/ods_values.hpp"
#include "lib/workbook/text_sheet_builder.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/xml/scanner.hpp"
#include "lib/zip/reader.hpp"

namespace lib::workbook {

namespace {

using XmlScanner = xml::Scanner;
using Token = XmlScanner::Event;
using ods::length_to_pixels;
using ods::parse_iso_date;
using ods::parse_iso_duration;
using ods::parse_xml_double;

// The largest sheet LibreOffice makes; anything placed beyond is dropped.
constexpr std::uint64_t sheet_rows = 1'048'576;
constexpr std::uint64_t sheet_columns = 16'384;
// A cell's text stops growing here, so a few bytes of <text:s text:c=".."/>
// cannot turn into gigabytes.
constexpr std::size_t max_cell_text = 1u << 20;

std::uint64_t repeat_count(const XmlScanner& xml, std::string_view name) {
  const auto raw = xml.attribute(name);
  if (!raw) return 1;
  const auto value = parse_xml_double(*raw);
  if (!value || *value < 1) return 1;
  return *value >= 1e12 ? std::uint64_t{1'000'000'000'000} : static_cast<std::uint64_t>(*value);
}

// Styles cells, columns and tables refer to by name, from styles.xml and
// the document's automatic styles.
class Styles {
 public:
  struct Format {
    std::uint16_t index = 0;  // into Workbook::number_formats; 0: none
    NumberKind kind = NumberKind::general;
  };

  // Reads the style element just started if it is one the reader needs.
  void read(XmlScanner& xml) {
    const std::string_view name = xml.name();
    if (name == "style:style") {
      read_style(xml);
    } else if (ods::NumberStyles::is_data_style(name)) {
      numbers_.read(xml);
    }
  }

  bool hidden_table(const std::string& style) const { return hidden_tables_.count(style) != 0; }
  std::optional<double> column_pixels(const std::string& style) const {
    const auto found = column_pixels_.find(style);
    if (found == column_pixels_.end()) return std::nullopt;
    return found->second;
  }

  // The number format of a cell style, through its parents, its code
  // interned into `table` on first use.
  Format format(const std::string& cell_style, NumberFormatTable& table) {
    if (const auto known = formats_.find(cell_style); known != formats_.end()) return known->second;
    std::string name = cell_style;
    // Parent chains are short; a bound keeps a crafted loop finite.
    for (int hops = 0; hops < 16; ++hops) {
      const auto style = cell_styles_.find(name);
      if (style == cell_styles_.end()) break;
      if (!style->second.data_style.empty()) {
        name = style->second.data_style;
        Format format;
        const std::string code = numbers_.code(name);
        format.index = table.add(code);
        if (format.index != 0) format.kind = classify_number_format(code);
        return formats_[cell_style] = format;
      }
      name = style->second.parent;
    }
    return formats_[cell_style] = Format{};
  }

 private:
  struct CellStyle {
    std::string data_style, parent;
  };
  // More named styles than this is garbage: the rest are ignored.
  static constexpr std::size_t max_styles = 100'000;

  void read_style(XmlScanner& xml) {
    std::string name;
    xml.attribute_text("style:name", name);
    const std::string family(xml.attribute("style:family").value_or(""));
    if (family == "table-cell" && cell_styles_.size() < max_styles) {
      CellStyle& style = cell_styles_[name];
      xml.attribute_text("style:data-style-name", style.data_style);
      xml.attribute_text("style:parent-style-name", style.parent);
    }
    const std::size_t depth = xml.depth();
    for (Token t; (t = xml.next()) != Token::end || xml.depth() >= depth;) {
      if (t != Token::start) continue;
      if (family == "table" && xml.name() == "style:table-properties") {
        if (xml.attribute("table:display").value_or("") == "false") hidden_tables_.insert(name);
      } else if (family == "table-column" && xml.name() == "style:table-column-properties") {
        if (const auto width = xml.attribute("style:column-width")) {
          if (const auto px = length_to_pixels(*width)) column_pixels_[name] = *px;
        }
      }
    }
  }

  std::unordered_set<std::string> hidden_tables_;            // display="false"
  std::unordered_map<std::string, double> column_pixels_;    // column style → width
  std::unordered_map<std::string, CellStyle> cell_styles_;
  std::unordered_map<std::string, Format> formats_;          // by cell style
  ods::NumberStyles numbers_;
};

class ContentReader {
 public:
  ContentReader(std::string_view xml, const ReadLimits& limits, std::string what, Workbook& wb)
      : xml_(xml, what, limits.max_xml_depth),
        what_(std::move(what)),
        out_(wb, limits),
        limits_(limits),
        formats_(wb.number_formats) {}

  // The styles of an .ods package's styles.xml, read before the content.
  void read_styles(std::string_view styles_xml) {
    XmlScanner xml(styles_xml, what_, limits_.max_xml_depth);
    for (Token t; (t = xml.next()) != Token::done;) {
      if (t == Token::start) styles_.read(xml);
    }
  }

  void run() {
    bool spreadsheet = false;
    for (Token t; (t = xml_.next()) != Token::done;) {
      if (t != Token::start) continue;
      const std::string_view name = xml_.name();
      if (name == "office:spreadsheet") {
        spreadsheet = true;
      } else if (name == "table:table") {
        if (spreadsheet) read_table();
        else xml_.skip_element();
      } else if (name == "office:text" || name == "office:drawing" ||
                 name == "office:presentation" || name == "office:meta") {
        xml_.skip_element();
      } else {
        styles_.read(xml_);
      }
    }
    if (!spreadsheet) xml_.fail("elektronik tablo bulunamadı");
  }

 private:
  struct Placed {
    std::uint32_t column;
    Cell cell;
  };

  void read_table() {
    std::string name = xml_.attribute_text("table:name", scratch_);
    const std::string style = xml_.attribute_text("table:style-name", scratch_);
    const bool hidden = styles_.hidden_table(style);
    out_.begin(std::move(name), hidden ? Visibility::hidden : Visibility::visible);
    row_ = 0;
    column_decl_ = 0;
    column_styles_.clear();
    const std::size_t depth = xml_.depth();
    for (Token t; (t = xml_.next()) != Token::end || xml_.depth() >= depth;) {
      if (t != Token::start) continue;
      const std::string_view n = xml_.name();
      if (n == "table:table-row") {
        read_row();
      } else if (n == "table:table-column") {
        read_column();
      } else if (n == "table:table-header-rows" || n == "table:table-rows" ||
                 n == "table:table-row-group" || n == "table:table-header-columns" ||
                 n == "table:table-columns" || n == "table:table-column-group") {
        // Groups only wrap rows and columns: read into them.
      } else {
        xml_.skip_element();
      }
    }
    out_.end();
  }

  void read_column() {
    // Bounded by the sheet's width, so a huge repeat costs at most that.
    const std::uint64_t repeat = repeat_count(xml_, "table:number-columns-repeated");
    const std::uint64_t count = std::min(repeat, sheet_columns - column_decl_);
    const bool hidden = xml_.attribute("table:visibility").value_or("") == "collapse";
    const std::optional<double> pixels =
        styles_.column_pixels(xml_.attribute_text("table:style-name", scratch_));
    if (count > 0 && !xml_.attribute_text("table:default-cell-style-name", scratch_).empty()) {
      column_styles_.push_back({column_decl_, column_decl_ + count, scratch_});
    }
    out_.columns(static_cast<std::uint32_t>(column_decl_), static_cast<std::uint32_t>(count),
                 column_width(std::nullopt, pixels, std::nullopt, hidden));
    column_decl_ += count;
    xml_.skip_element();
  }

  void read_row() {
    const std::uint64_t repeat = repeat_count(xml_, "table:number-rows-repeated");
    row_cells_.clear();
    row_merges_.clear();
    row_errors_.clear();
    column_ = 0;
    const std::size_t depth = xml_.depth();
    for (Token t; (t = xml_.next()) != Token::end || xml_.depth() >= depth;) {
      if (t != Token::start) continue;
      const std::string_view n = xml_.name();
      if (n == "table:table-cell") read_cell(false);
      else if (n == "table:covered-table-cell") read_cell(true);
      else xml_.skip_element();
    }
    // Empty rows repeated a million times pad every sheet: they only move
    // the row on, so data below a long gap keeps its place.
    const bool empty = row_cells_.empty() && row_merges_.empty();
    const std::uint64_t count = std::min(repeat, sheet_rows - row_);
    if (!row_cells_.empty() && count * row_cells_.size() > limits_.max_cells_per_sheet) {
      throw Error("Sayfa çok büyük: " + std::to_string(limits_.max_cells_per_sheet) +
                  " hücreden fazlası okunmuyor.");
    }
    for (std::uint64_t i = 0; !empty && i < count; ++i) {
      const auto r = static_cast<std::uint32_t>(row_ + i);
      for (const Placed& p : row_cells_) out_.set(r, p.column, p.cell);
      for (const ErrorCell& e : row_errors_) out_.error(r, e.column, e.text);
      for (const Range& m : row_merges_) {
        Range range = m;
        range.first_row = r;
        range.last_row = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{r} + m.last_row, sheet_rows - 1));
        out_.merge(range);
      }
    }
    row_ += count;
  }

  void read_cell(bool covered) {
    const std::uint64_t repeat = repeat_count(xml_, "table:number-columns-repeated");
    const std::uint64_t span_columns =
        covered ? 1 : repeat_count(xml_, "table:number-columns-spanned");
    const std::uint64_t span_rows = covered ? 1 : repeat_count(xml_, "table:number-rows-spanned");
    Cell cell = value_of_attributes();
    const bool wants_text = cell.kind == CellKind::empty && !error_;
    read_cell_text();
    if (wants_text || text_fallback_) {
      if (!text_.empty()) {
        cell = out_.text_cell(text_);
      } else if (wants_text && !string_value_.empty()) {
        cell = out_.text_cell(string_value_);
      }
    }
    const bool spanned = span_columns > 1 || span_rows > 1;
    const std::uint64_t count = std::min(repeat, sheet_columns - column_);
    for (std::uint64_t i = 0; error_ && !text_.empty() && i < count && row_errors_.size() < max_error_cells; ++i) {
      row_errors_.push_back({0, static_cast<std::uint32_t>(column_ + i), text_.substr(0, 32)});
    }
    // Empty cells only move the column on.
    for (std::uint64_t i = 0; (spanned || !cell.is_empty()) && i < count; ++i) {
      const auto c = static_cast<std::uint32_t>(column_ + i);
      if (!cell.is_empty()) row_cells_.push_back({c, cell});
      if (spanned) {
        // Rows are relative here; read_row places them.
        row_merges_.push_back(
            {0, c, static_cast<std::uint32_t>(std::min(span_rows - 1, sheet_rows)),
             static_cast<std::uint32_t>(std::min<std::uint64_t>(c + span_columns - 1, sheet_columns - 1))});
        if (row_merges_.size() > 100'000) {
          throw Error("Sayfada çok fazla birleştirilmiş hücre var.");
        }
      }
    }
    column_ += count;
  }

  // The value a cell's attributes give; text cells are left for the content.
  Cell value_of_attributes() {
    error_ = false;
    text_fallback_ = false;
    string_value_.clear();
    // Formula errors carry their text ("#DIV/0!") as a string: they read as
    // empty, and the sheet names them.
    if (xml_.attribute("calcext:value-type").value_or("") == "error") {
      error_ = true;
      return Cell{};
    }
    const std::string_view type = xml_.attribute("office:value-type").value_or("");
    if (type == "float" || type == "percentage" || type == "currency") {
      const auto value = parse_xml_double(xml_.attribute("office:value").value_or(""));
      if (!value) {
        text_fallback_ = true;
        return Cell{};
      }
      const NumberKind kind = type == "percentage" ? NumberKind::percent
                              : type == "currency" ? NumberKind::other
                                                   : NumberKind::general;
      return number_cell(*value, kind);
    }
    if (type == "date") {
      const auto date = parse_iso_date(xml_.attribute("office:date-value").value_or(""));
      if (!date) {
        text_fallback_ = true;
        return Cell{};
      }
      return number_cell(date->serial, date->has_time ? NumberKind::date_time : NumberKind::date);
    }
    if (type == "time") {
      const auto time = parse_iso_duration(xml_.attribute("office:time-value").value_or(""));
      if (!time) {
        text_fallback_ = true;
        return Cell{};
      }
      return number_cell(*time, NumberKind::time);
    }
    if (type == "boolean") {
      const std::string_view v = xml_.attribute("office:boolean-value").value_or("");
      if (v == "true" || v == "1") return Cell::of_boolean(true);
      if (v == "false" || v == "0") return Cell::of_boolean(false);
      text_fallback_ = true;
      return Cell{};
    }
    if (type == "string") xml_.attribute_text("office:string-value", string_value_);
    return Cell{};
  }

  // A number with its style's format, whose kind then follows the code;
  // without one the value type tells the kind.
  Cell number_cell(double value, NumberKind kind) {
    const Styles::Format format = cell_format();
    if (format.index == 0) return Cell::of_number(value, kind);
    return Cell::of_number(value, format.kind, format.index);
  }

  // The cell's own style, else its column's default cell style.
  Styles::Format cell_format() {
    xml_.attribute_text("table:style-name", scratch_);
    if (scratch_.empty()) {
      // Column runs arrive left to right.
      const auto after = std::upper_bound(
          column_styles_.begin(), column_styles_.end(), column_,
          [](std::uint64_t column, const ColumnStyle& c) { return column < c.first; });
      if (after == column_styles_.begin() || column_ >= std::prev(after)->end) return {};
      scratch_ = std::prev(after)->style;
    }
    // Neighbouring cells mostly share a style.
    if (scratch_ != last_style_) {
      last_style_ = scratch_;
      last_format_ = styles_.format(scratch_, formats_);
    }
    return last_format_;
  }

  // The paragraphs of the cell just opened, joined by line feeds, in text_.
  void read_cell_text() {
    text_.clear();
    bool first = true;
    const std::size_t depth = xml_.depth();
    for (Token t; (t = xml_.next()) != Token::end || xml_.depth() >= depth;) {
      if (t != Token::start) continue;
      const std::string_view n = xml_.name();
      if (n == "text:p" || n == "text:h") {
        if (!first && text_.size() < max_cell_text) text_ += '\n';
        first = false;
        read_paragraph();
      } else {
        xml_.skip_element();  // notes, drawings, nested tables
      }
    }
  }

  // Paragraph text. Literal white space is kept as written: LibreOffice
  // writes a cell's leading and trailing spaces that way and reads them back
  // so, although the format would collapse them. <text:s>, <text:tab> and
  // <text:line-break> stand for what they name.
  void read_paragraph() {
    const std::size_t depth = xml_.depth();
    for (Token t; (t = xml_.next()) != Token::end || xml_.depth() >= depth;) {
      if (text_.size() >= max_cell_text) {
        if (t == Token::start) xml_.skip_element();
        continue;
      }
      if (t == Token::text) {
        const std::size_t from = text_.size();
        xml_.append_text(text_);
        // Line breaks in the markup are layout, not content.
        for (std::size_t i = from; i < text_.size(); ++i) {
          if (text_[i] == '\n' || text_[i] == '\r') text_[i] = ' ';
        }
        continue;
      }
      if (t != Token::start) continue;
      const std::string_view n = xml_.name();
      if (n == "text:s") {
        const std::uint64_t c = std::min<std::uint64_t>(repeat_count(xml_, "text:c"), max_cell_text);
        text_.append(static_cast<std::size_t>(c), ' ');
        xml_.skip_element();
      } else if (n == "text:tab" || n == "text:line-break") {
        text_ += n == "text:tab" ? '\t' : '\n';
        xml_.skip_element();
      } else if (n == "office:annotation" || n == "text:note" || n == "text:ruby-text" ||
                 n.starts_with("draw:") || n.starts_with("svg:") || n.starts_with("dr3d:") ||
                 n == "table:table") {
        xml_.skip_element();  // not part of the paragraph's text
      }
      // Spans, links and the like: their text is read as it comes.
    }
  }

  struct ColumnStyle {
    std::uint64_t first, end;
    std::string style;
  };

  XmlScanner xml_;
  std::string what_;
  SheetBuilder out_;
  const ReadLimits& limits_;
  NumberFormatTable formats_;
  Styles styles_;
  std::vector<ColumnStyle> column_styles_;  // default cell styles of the columns
  std::string last_style_;
  Styles::Format last_format_;
  std::string scratch_, text_, string_value_;
  std::vector<Placed> row_cells_;
  std::vector<Range> row_merges_;  // first_row 0, last_row the extra rows spanned
  std::vector<ErrorCell> row_errors_;  // the row's error cells, their row left 0
  std::uint64_t row_ = 0, column_ = 0, column_decl_ = 0;
  bool error_ = false;
  bool text_fallback_ = false;
};

Workbook read_content(std::string_view xml, std::string_view styles_xml, const ReadLimits& limits,
                      std::string what) {
  Workbook workbook;
  ContentReader reader(xml, limits, std::move(what), workbook);
  if (!styles_xml.empty()) reader.read_styles(styles_xml);
  reader.run();
  return workbook;
}

}  // namespace

Workbook read_ods(Bytes bytes, const ReadLimits& limits) {
  zip::Archive archive(bytes, limits.zip);
  if (const zip::Entry* manifest = archive.find("META-INF/manifest.xml")) {
    if (archive.read_text(*manifest).find("encryption-data") != std::string::npos) {
      throw Error("ODS dosyası parola korumalı; parolasız kaydedip yeniden gönderin.");
    }
  }
  const zip::Entry* content = archive.find("content.xml");
  if (!content) throw Error("ODS dosyası bozuk: content.xml yok.");
  const std::string xml = archive.read_text(*content);
  // Named cell styles and the data styles they use live in styles.xml.
  std::string styles;
  if (const zip::Entry* entry = archive.find("styles.xml")) styles = archive.read_text(*entry);
  return read_content(xml, styles, limits, "ODS dosyası bozuk: ");
}

Workbook read_fods(std::string_view xml, const ReadLimits& limits) {
  return read_content(xml, {}, limits, "FODS dosyası bozuk: ");
}

}  // namespace lib::workbook
