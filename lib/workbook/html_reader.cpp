// HTML tables, tag soup included (unclosed cells and rows, upper-case tags,
// unquoted attributes), every value as text.
//
// Each top-level table becomes a sheet of its own, "Sheet1", "Sheet2", … in
// document order: a page holding a small heading table above the data table
// then keeps them apart, and the caller's choice of the fullest sheet finds
// the data. Tables nested in a cell are read as that cell's text. rowspan and
// colspan give merged ranges, later cells moving past the positions they
// occupy; <br> and paragraph boundaries are line feeds, other tags are
// dropped, white space is collapsed on every line.
#include <algorithm>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/utf8.hpp"
#include "lib/workbook/text_html.hpp"
#include "lib/workbook/text_sheet_builder.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {

namespace {

using Token = HtmlTokenizer::Token;

constexpr std::uint32_t max_columns = 16'384;
constexpr std::uint32_t max_rows = 1'048'576;

std::uint32_t span_value(std::string_view raw, std::uint32_t max) {
  std::uint32_t value = 0;
  std::size_t i = 0;
  while (i < raw.size() && (raw[i] == ' ' || raw[i] == '"')) ++i;
  for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i) {
    value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(raw[i] - '0'), max);
  }
  return std::max<std::uint32_t>(value, 1);
}

// Collapses white space on every line and drops empty lines at both ends.
void tidy(const std::string& raw, std::string& out) {
  out.clear();
  bool space = false;
  for (char c : raw) {
    if (c == '\n') {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out += '\n';
      space = false;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
      space = true;
    } else {
      if (space && !out.empty() && out.back() != '\n') out += ' ';
      space = false;
      out += c;
    }
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  std::size_t lead = 0;
  while (lead < out.size() && out[lead] == '\n') ++lead;
  out.erase(0, lead);
}

class TableReader {
 public:
  TableReader(std::string_view html, Workbook& wb, const ReadLimits& limits)
      : tokens_(html), out_(wb, limits), limits_(limits) {}

  void run() {
    for (Token t; (t = tokens_.next()) != Token::eof;) {
      const std::string& n = tokens_.name();
      if (t == Token::start && n == "table") {
        if (depth_++ == 0) begin_table();
        else nested_break(' ');
      } else if (t == Token::end && n == "table") {
        if (depth_ == 0) continue;
        if (--depth_ == 0) end_table();
      } else if (depth_ == 0) {
        continue;
      } else if (depth_ > 1) {
        nested(t);
      } else if (t == Token::start && n == "tr") {
        start_row();
      } else if (t == Token::end && n == "tr") {
        end_row();
      } else if (t == Token::start && (n == "td" || n == "th")) {
        start_cell();
      } else if (t == Token::end && (n == "td" || n == "th")) {
        end_cell();
      } else if ((t == Token::start || t == Token::end) &&
                 (n == "thead" || n == "tbody" || n == "tfoot")) {
        end_row();
      } else if (t == Token::start && (n == "col" || n == "colgroup")) {
        read_column_width();
      } else {
        content(t);
      }
    }
    if (depth_ > 0) end_table();  // an unclosed table ends with the document
  }

 private:
  void begin_table() {
    out_.begin("Sheet" + std::to_string(++tables_));
    row_ = 0;
    in_row_ = in_cell_ = false;
    occupied_.clear();
    declared_columns_ = 0;
  }

  void end_table() {
    end_row();
    out_.end();
    depth_ = 0;
  }

  void start_row() {
    end_row();
    in_row_ = true;
    column_ = 0;
  }

  void end_row() {
    end_cell();
    if (!in_row_) return;
    in_row_ = false;
    if (row_ + 1 >= max_rows) throw Error("HTML tablosunda çok fazla satır var.");
    ++row_;
  }

  void start_cell() {
    end_cell();
    if (!in_row_) start_row();  // a cell without its row
    // Columns held by a rowspan from above are passed over.
    while (column_ < occupied_.size() && occupied_[column_] > row_) step();
    colspan_ = span_value(tokens_.attribute("colspan"), 1000);
    // rowspan="0" reaches the end of the table: taken as one.
    rowspan_ = span_value(tokens_.attribute("rowspan"), 65534);
    in_cell_ = true;
    raw_.clear();
  }

  void end_cell() {
    if (!in_cell_) return;
    in_cell_ = false;
    if (column_ >= max_columns) return;
    tidy(raw_, text_);
    if (!text_.empty()) out_.set(row_, column_, out_.text_cell(text_));
    const std::uint32_t last_column = std::min(column_ + colspan_ - 1, max_columns - 1);
    const std::uint32_t last_row = std::min(row_ + rowspan_ - 1, max_rows - 1);
    if (last_column > column_ || last_row > row_) out_.merge({row_, column_, last_row, last_column});
    if (last_row > row_) {
      if (occupied_.size() <= last_column) occupied_.resize(last_column + 1, 0);
      for (std::uint32_t c = column_; c <= last_column; ++c) {
        occupied_[c] = std::max(occupied_[c], last_row + 1);
      }
    }
    for (std::uint32_t c = column_; c <= last_column; ++c) step();
  }

  // Moves one column right, counting the work against the cell limit so that
  // wide spans repeated over many rows stay bounded.
  void step() {
    if (++work_ > limits_.max_cells_per_sheet) {
      throw Error("Sayfa çok büyük: " + std::to_string(limits_.max_cells_per_sheet) +
                  " hücreden fazlası okunmuyor.");
    }
    if (column_ < max_columns) ++column_;
  }

  void read_column_width() {
    // A width on <col> or <colgroup> is in pixels; a colgroup without one
    // leaves it to its <col> elements.
    const std::string_view width = tokens_.attribute("width");
    if (width.empty()) return;
    const std::uint32_t span = span_value(tokens_.attribute("span"), 1000);
    const std::uint32_t pixels = span_value(width, 100'000);
    if (declared_columns_ >= max_columns) return;
    out_.columns(declared_columns_, span, column_width(std::nullopt, pixels, std::nullopt, false));
    declared_columns_ += span;
  }

  void content(Token t) {
    if (!in_cell_) return;
    const std::string& n = tokens_.name();
    if (t == Token::text) {
      if (raw_.size() < (1u << 20)) append_html_decoded(raw_, tokens_.text());
    } else if (n == "br" && t == Token::start) {
      raw_ += '\n';
    } else if (n == "p" || n == "div" || n == "li" || n == "h1" || n == "h2" || n == "h3" ||
               n == "h4" || n == "h5" || n == "h6") {
      // A paragraph boundary is one line break, however many tags meet there.
      if (!raw_.empty() && raw_.back() != '\n') raw_ += '\n';
    }
  }

  // Inside a nested table: its text joins the outer cell, rows on lines.
  void nested(Token t) {
    const std::string& n = tokens_.name();
    if (t == Token::start && n == "tr") nested_break('\n');
    else if (t == Token::start && (n == "td" || n == "th")) nested_break(' ');
    else content(t);
  }

  void nested_break(char c) {
    if (in_cell_ && !raw_.empty()) raw_ += c;
  }

  HtmlTokenizer tokens_;
  SheetBuilder out_;
  const ReadLimits& limits_;
  std::size_t depth_ = 0;
  std::size_t tables_ = 0;
  std::uint32_t row_ = 0, column_ = 0, colspan_ = 1, rowspan_ = 1, declared_columns_ = 0;
  bool in_row_ = false, in_cell_ = false;
  std::vector<std::uint32_t> occupied_;  // per column: the first row no rowspan holds
  std::size_t work_ = 0;
  std::string raw_, text_;
};

// The charset a meta tag names, looked for near the start.
std::string_view declared_charset(std::string_view html) {
  const std::string_view head = html.substr(0, 4096);
  std::size_t at = 0;
  while ((at = head.find("charset", at)) != std::string_view::npos) {
    at += 7;
    std::size_t p = at;
    while (p < head.size() && (head[p] == ' ' || head[p] == '=' || head[p] == '"' || head[p] == '\'')) ++p;
    std::size_t end = p;
    while (end < head.size() && head[end] != '"' && head[end] != '\'' && head[end] != ';' &&
           head[end] != '>' && head[end] != ' ' && head[end] != '/') {
      ++end;
    }
    if (end > p) return head.substr(p, end - p);
  }
  return {};
}

}  // namespace

Workbook read_html(std::string_view html, const ReadLimits& limits) {
  // Pages saved by older tools are often in a single-byte code page: text
  // that is not UTF-8 is read in the charset it declares, else windows-1254.
  std::string decoded;
  if (!text::is_valid_utf8(html)) {
    const auto declared = text::encoding_from_label(declared_charset(html));
    decoded = text::decode(html, declared && *declared != text::Encoding::utf8
                                     ? *declared
                                     : text::Encoding::windows1254);
    html = decoded;
  }
  Workbook workbook;
  TableReader(html, workbook, limits).run();
  return workbook;
}

}  // namespace lib::workbook
