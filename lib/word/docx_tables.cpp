#include "lib/word/docx_tables.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lib/error.hpp"
#include "lib/word/docx_walk.hpp"
#include "lib/text/utf8.hpp"

namespace lib::word {
namespace {

using Cell = std::optional<std::string>;

// Byte length of the white-space character at `i` (0 when there is none),
// with JavaScript's idea of white space, so trimming and collapsing treat
// no-break and ideographic spaces as a browser does.
std::size_t space_at(std::string_view s, std::size_t i) noexcept {
  const auto at = [&](std::size_t k) -> unsigned {
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
  };
  const unsigned c = at(0);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (c == 0xC2 && at(1) == 0xA0) return 2;
  if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;
  if (c == 0xE2 && at(1) == 0x80) {
    const unsigned d = at(2);
    if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
  }
  if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;
  if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;
  if (c == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return 3;
  return 0;
}

std::string trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const std::size_t n = space_at(s, begin);
    if (n == 0) break;
    begin += n;
  }
  // Scanning forward keeps multi-byte spaces whole at the end too.
  std::size_t end = begin;
  for (std::size_t i = begin; i < s.size();) {
    const std::size_t n = space_at(s, i);
    if (n == 0) {
      ++i;
      end = i;
    } else {
      i += n;
    }
  }
  return std::string(s.substr(begin, end - begin));
}

// Every run of white space as one space, none at either end.
std::string collapse(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool gap = false;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = space_at(s, i);
    if (n != 0) {
      gap = true;
      i += n;
      continue;
    }
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += s[i++];
  }
  return out;
}

// Character data with the five XML entities and numeric character references
// decoded in one pass, so "&amp;lt;" stays "&lt;" (ampersand last). Anything
// else that starts with "&" is kept as written.
void append_decoded(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(text.substr(i));
      return;
    }
    out.append(text.substr(i, amp - i));
    i = amp + 1;
    // No reference this note needs is longer than "&#x10FFFF;".
    const std::size_t semi = text.substr(i, 10).find(';');
    if (semi == std::string_view::npos) {
      out += '&';
      continue;
    }
    const std::string_view name = text.substr(i, semi);
    char replacement = 0;
    if (name == "lt") replacement = '<';
    else if (name == "gt") replacement = '>';
    else if (name == "quot") replacement = '"';
    else if (name == "apos") replacement = '\'';
    else if (name == "amp") replacement = '&';
    if (replacement != 0) {
      out += replacement;
      i += semi + 1;
      continue;
    }
    std::optional<char32_t> code;
    if (name.size() >= 2 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t value = 0;
      bool ok = !digits.empty() && digits.size() <= (hex ? 6u : 7u);
      for (std::size_t k = 0; ok && k < digits.size(); ++k) {
        const char ch = digits[k];
        unsigned d = 16;
        if (ch >= '0' && ch <= '9') d = static_cast<unsigned>(ch - '0');
        else if (hex && ch >= 'a' && ch <= 'f') d = static_cast<unsigned>(ch - 'a' + 10);
        else if (hex && ch >= 'A' && ch <= 'F') d = static_cast<unsigned>(ch - 'A' + 10);
        ok = d < (hex ? 16u : 10u);
        value = value * (hex ? 16u : 10u) + (ok ? d : 0u);
      }
      if (ok && value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
        code = static_cast<char32_t>(value);
      }
    }
    if (code) {
      text::append_utf8(out, *code);
      i += semi + 1;
    } else {
      out += '&';
    }
  }
}


// One w:p being read: its start in the document, its nesting depth (text
// boxes put paragraphs inside paragraphs) and its text so far.
struct ParagraphState {
  std::size_t depth = 0;
  std::size_t start = 0;
  std::string text;
};

struct CellState {
  bool open = false;
  std::size_t paragraphs = 0;
  std::string text;
};

class DocumentReader : public BodyWalker {
 public:
  DocumentReader(std::string_view document, const ReadLimits& limits)
      : BodyWalker(document), limits_(limits) {}

  std::vector<Table> read() {
    walk();
    finish_body();
    std::vector<Table> kept;
    for (Table& table : tables_) {
      if (!table.rows.empty()) kept.push_back(std::move(table));
    }
    return kept;
  }

 private:
  bool in_cell_context() const { return in_cell() && cell_.open; }
  bool in_segment_context() const { return table_depth() == 0 && body_ == Body::inside; }

  void text(std::string_view chars, bool encoded) override {
    if (paragraph_.depth == 0 || hidden_depth_ > 0) return;
    if (!in_cell_context() && !in_segment_context()) return;
    if (encoded) {
      append_decoded(paragraph_.text, chars);
    } else {
      paragraph_.text.append(chars);
    }
  }

  void tag(const Tag& t) override {
    if (!t.word) return;
    if (t.name == "body") {
      if (table_depth() == 0 && t.kind == TagKind::open && body_ == Body::before) {
        body_ = Body::inside;
      } else if (table_depth() == 0 && t.kind == TagKind::close && body_ == Body::inside) {
        finish_body();
      }
      return;
    }
    if (!in_cell_context() && !in_segment_context()) return;
    if (t.name == "p") return on_paragraph(t.kind, t.begin, t.end);
    if (paragraph_.depth == 0) return;
    // Tab stops (w:tabs/w:tab) are layout, and field instructions and
    // deleted revisions are text Word never shows.
    if (t.name == "tabs" || t.name == "instrText" || t.name == "delText" ||
        t.name == "delInstrText") {
      if (t.kind == TagKind::open) ++hidden_depth_;
      if (t.kind == TagKind::close && hidden_depth_ > 0) --hidden_depth_;
      return;
    }
    if (hidden_depth_ > 0 || t.kind == TagKind::close) return;
    if (t.name == "br") {
      paragraph_.text += in_cell_context() ? '\n' : ' ';
    } else if (t.name == "cr") {
      paragraph_.text += '\n';
    } else if (t.name == "tab") {
      paragraph_.text += ' ';
    }
  }

  void table_started(std::size_t index) override {
    if (tables_.size() >= limits_.max_tables) {
      throw Error("Word belgesinde çok fazla tablo var (en çok " +
                  std::to_string(limits_.max_tables) + ").");
    }
    // A paragraph still open here is cut by the table and so is no item.
    reset_paragraph();
    if (!tables_.empty()) tables_.back().below = segment_;
    tables_.emplace_back();
    tables_.back().index = index;
    tables_.back().above = std::move(segment_);
    segment_.clear();
    memory_.clear();
  }

  void table_finished() override {
    reset_paragraph();
    hidden_depth_ = 0;
  }

  void finish_body() {
    if (body_ == Body::after) return;
    body_ = Body::after;
    if (!tables_.empty()) tables_.back().below = std::move(segment_);
    segment_.clear();
    reset_paragraph();
  }

  void row_started(const Tag&) override {
    charge_cells(1);  // an empty row costs memory too
    tables_.back().rows.emplace_back();
  }

  void cell_started(const Tag&, std::size_t) override {
    cell_ = CellState{};
    cell_.open = true;
    reset_paragraph();
  }

  void cell_finished(const CellPlace& place) override {
    if (!cell_.open) return;
    if (paragraph_.depth > 0) add_cell_paragraph();
    cell_.open = false;
    reset_paragraph();

    std::string& raw = cell_.text;
    raw.erase(std::remove(raw.begin(), raw.end(), '\r'), raw.end());
    Cell value;
    std::string trimmed = trim(raw);
    if (!trimmed.empty()) value = std::move(trimmed);

    auto& row = tables_.back().rows.back();
    const std::size_t column = place.column;
    if (column > limits_.max_columns || place.span > limits_.max_columns - column) {
      throw Error("Word tablosunda çok fazla sütun var (en çok " +
                  std::to_string(limits_.max_columns) + ").");
    }
    // Columns a row leaves out before its first cell (w:gridBefore) are empty.
    if (row.size() < column) {
      charge_cells(column - row.size());
      row.resize(column);
    }
    charge_cells(place.span);
    if (place.continues) {
      value = column < memory_.size() ? memory_[column] : Cell{};
    } else {
      // Every covered column remembers the value, so a continuation below
      // any of them finds it.
      if (memory_.size() < column + place.span) memory_.resize(column + place.span);
      for (std::size_t k = 0; k < place.span; ++k) memory_[column + k] = value;
    }
    // Spans and merges copy one text into many cells: bound what that makes
    // by the bound on the document itself.
    const std::uint64_t size = std::uint64_t{value ? value->size() : 0u} * place.span;
    if (size > limits_.max_document_bytes - text_bytes_) {
      throw Error("Word belgesindeki tablo metinleri çok büyük (en çok " +
                  mebibytes(limits_.max_document_bytes) + " MB).");
    }
    text_bytes_ += size;
    row.insert(row.end(), place.span, value);
  }

  // Grid cells, empty rows and paragraph items share one budget.
  void charge_cells(std::size_t count) {
    if (count > limits_.max_cells - cells_) {
      throw Error("Word belgesi çok büyük: en çok " + std::to_string(limits_.max_cells) +
                  " hücre ve paragraf okunuyor.");
    }
    cells_ += count;
  }

  void on_paragraph(TagKind kind, std::size_t begin, std::size_t end) {
    if (kind == TagKind::empty) {
      if (paragraph_.depth > 0) return;
      if (in_cell_context()) {
        paragraph_.text.clear();
        add_cell_paragraph();
      } else {
        charge_cells(1);
        segment_.push_back({std::string(document().substr(begin, end - begin)), std::string()});
      }
      return;
    }
    if (kind == TagKind::open) {
      if (paragraph_.depth++ == 0) {
        paragraph_.start = begin;
        paragraph_.text.clear();
        hidden_depth_ = 0;
      }
      return;
    }
    if (paragraph_.depth == 0) return;  // closes one a table cut off
    if (--paragraph_.depth > 0) return;
    if (in_cell_context()) {
      add_cell_paragraph();
    } else {
      add_segment_paragraph(document().substr(paragraph_.start, end - paragraph_.start));
    }
    reset_paragraph();
  }

  void add_cell_paragraph() {
    if (cell_.paragraphs++ > 0) cell_.text += '\n';
    cell_.text += paragraph_.text;
    paragraph_.depth = 0;
  }

  void add_segment_paragraph(std::string_view xml) {
    static constexpr std::string_view k_excluded[] = {
        "r:embed", "r:id=", "<w:drawing", "<w:pict", "<w:sectPr", "<w:object"};
    for (std::string_view marker : k_excluded) {
      if (xml.find(marker) != std::string_view::npos) return;
    }
    charge_cells(1);
    segment_.push_back({std::string(xml), collapse(paragraph_.text)});
  }

  void reset_paragraph() {
    paragraph_.depth = 0;
    paragraph_.text.clear();
    hidden_depth_ = 0;
  }

  enum class Body { before, inside, after };

  const ReadLimits& limits_;
  Body body_ = Body::before;
  CellState cell_;
  ParagraphState paragraph_;
  std::size_t hidden_depth_ = 0;
  std::vector<Paragraph> segment_;
  std::vector<Table> tables_;
  std::vector<Cell> memory_;  // per grid column, for vertical merges
  std::size_t cells_ = 0;
  std::uint64_t text_bytes_ = 0;
};

}  // namespace

std::vector<Table> read_docx_tables(Bytes docx, const ReadLimits& limits,
                                    const zip::ReadLimits& zip_limits) {
  zip::Archive archive(docx, zip_limits);
  const zip::Entry* entry = archive.find("word/document.xml");
  if (entry == nullptr) throw Error("Word dosyasında belge bulunamadı");
  if (entry->size > limits.max_document_bytes) {
    throw Error("Word belgesi çok büyük (en çok " + mebibytes(limits.max_document_bytes) +
                " MB).");
  }
  std::string document = archive.read_text(*entry);
  // Read as a browser decodes UTF-8: malformed bytes become U+FFFD.
  if (!text::is_valid_utf8(document)) document = text::to_valid_utf8(document);
  return DocumentReader(document, limits).read();
}

}  // namespace lib::word
