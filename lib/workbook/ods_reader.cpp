// OpenDocument spreadsheets: content.xml of an .ods package, or the whole
// office:document of a flat .fods file, read in one forward pass.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/error.hpp"
#include "lib/workbook/ods_values.hpp"
#include "lib/workbook/ods_xml_scanner.hpp"
#include "lib/workbook/text_sheet_builder.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/zip/reader.hpp"

namespace lib::workbook {

namespace {

using ods::XmlScanner;
using Token = XmlScanner::Token;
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

struct Styles {
  std::unordered_map<std::string, bool> hidden_tables;       // table style → display="false"
  std::unordered_map<std::string, double> column_pixels;     // column style → width
};

class ContentReader {
 public:
  ContentReader(std::string_view xml, const ReadLimits& limits, std::string what, Workbook& wb)
      : xml_(xml, limits.max_xml_depth, std::move(what)), out_(wb, limits), limits_(limits) {}

  void run() {
    bool spreadsheet = false;
    for (Token t; (t = xml_.next()) != Token::eof;) {
      if (t != Token::start) continue;
      const std::string_view name = xml_.name();
      if (name == "style:style") {
        read_style();
      } else if (name == "office:spreadsheet") {
        spreadsheet = true;
      } else if (name == "table:table") {
        if (spreadsheet) read_table();
        else xml_.skip_element();
      } else if (name == "office:text" || name == "office:drawing" ||
                 name == "office:presentation" || name == "office:meta") {
        xml_.skip_element();
      }
    }
    if (!spreadsheet) xml_.fail("elektronik tablo bulunamadı");
  }

 private:
  struct Placed {
    std::uint32_t column;
    Cell cell;
  };

  void read_style() {
    const std::string name = xml_.attribute_text("style:name", scratch_);
    const std::string family(xml_.attribute("style:family").value_or(""));
    const std::size_t depth = xml_.depth();
    for (Token t; (t = xml_.next()) != Token::end || xml_.depth() >= depth;) {
      if (t != Token::start) continue;
      if (family == "table" && xml_.name() == "style:table-properties") {
        if (xml_.attribute("table:display").value_or("") == "false") {
          styles_.hidden_tables[name] = true;
        }
      } else if (family == "table-column" && xml_.name() == "style:table-column-properties") {
        if (const auto width = xml_.attribute("style:column-width")) {
          if (const auto px = length_to_pixels(*width)) styles_.column_pixels[name] = *px;
        }
      }
    }
  }

  void read_table() {
    std::string name = xml_.attribute_text("table:name", scratch_);
    const std::string style = xml_.attribute_text("table:style-name", scratch_);
    const bool hidden = styles_.hidden_tables.count(style) != 0;
    out_.begin(std::move(name), hidden ? Visibility::hidden : Visibility::visible);
    row_ = 0;
    column_decl_ = 0;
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
    std::optional<double> pixels;
    const auto found = styles_.column_pixels.find(xml_.attribute_text("table:style-name", scratch_));
    if (found != styles_.column_pixels.end()) pixels = found->second;
    out_.columns(static_cast<std::uint32_t>(column_decl_), static_cast<std::uint32_t>(count),
                 column_width(std::nullopt, pixels, std::nullopt, hidden));
    column_decl_ += count;
    xml_.skip_element();
  }

  void read_row() {
    const std::uint64_t repeat = repeat_count(xml_, "table:number-rows-repeated");
    row_cells_.clear();
    row_merges_.clear();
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
    // Formula errors carry their text ("#DIV/0!") as a string: they read as empty.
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
      return Cell::of_number(*value, kind);
    }
    if (type == "date") {
      const auto date = parse_iso_date(xml_.attribute("office:date-value").value_or(""));
      if (!date) {
        text_fallback_ = true;
        return Cell{};
      }
      return Cell::of_number(date->serial, date->has_time ? NumberKind::date_time : NumberKind::date);
    }
    if (type == "time") {
      const auto time = parse_iso_duration(xml_.attribute("office:time-value").value_or(""));
      if (!time) {
        text_fallback_ = true;
        return Cell{};
      }
      return Cell::of_number(*time, NumberKind::time);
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

  XmlScanner xml_;
  SheetBuilder out_;
  const ReadLimits& limits_;
  Styles styles_;
  std::string scratch_, text_, string_value_;
  std::vector<Placed> row_cells_;
  std::vector<Range> row_merges_;  // first_row 0, last_row the extra rows spanned
  std::uint64_t row_ = 0, column_ = 0, column_decl_ = 0;
  bool error_ = false;
  bool text_fallback_ = false;
};

Workbook read_content(std::string_view xml, const ReadLimits& limits, std::string what) {
  Workbook workbook;
  ContentReader(xml, limits, std::move(what), workbook).run();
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
  return read_content(xml, limits, "ODS dosyası bozuk: ");
}

Workbook read_fods(std::string_view xml, const ReadLimits& limits) {
  return read_content(xml, limits, "FODS dosyası bozuk: ");
}

}  // namespace lib::workbook
