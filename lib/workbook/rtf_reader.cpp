// RTF tables, every value as text.
//
// Rows are \trowd … \row; \cell ends a cell and \cellxN gives the right
// boundaries of the current row definition. Consecutive rows form one table
// and any paragraph outside a table ends it (a paragraph belongs to a table
// when \intbl is in force at its end, or when \cell ends it: some writers
// leave \intbl out). Each table becomes a sheet of its own, "Sheet1",
// "Sheet2", … in document order, as the HTML reader does.
// The grid columns of a table are the distinct cell boundaries of all its
// rows, so a cell as wide as three cells below it (how LibreOffice writes a
// horizontal merge) spans three columns; \clmgf/\clmrg and \clvmgf/\clvmrg
// give merged ranges too, their text staying in the top-left cell.
//
// Inside a cell \par and \line are line feeds and \tab a space; the text is
// trimmed. Nested tables (\itapN, \nestcell, \nestrow) are flattened into
// the enclosing cell: nested cells joined by spaces, nested rows on lines.
// Text: \ansicpgN (and a font's \fcharset162) picks the code page of \'hh
// and of 8-bit bytes, unless the whole file is valid UTF-8, when 8-bit bytes
// are read as UTF-8; \uN with \ucN fallback skipping, surrogate pairs joined.
// Destinations that hold no cell text (font and colour tables, pictures,
// headers, field instructions, …) and every \* group are skipped, keeping
// the field results.
//
// Groups live on an explicit stack with a depth limit. A file that ends
// inside a group is refused: it was cut short, and rows would be missing.
// A row left without \row is kept.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/utf8.hpp"
#include "lib/workbook/text_sheet_builder.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {

namespace {

constexpr std::size_t max_word_letters = 32;  // the format's own bound
constexpr std::size_t max_parameter_digits = 10;
constexpr std::uint32_t max_columns = 16'384;
constexpr std::uint32_t max_rows = 1'048'576;
constexpr std::size_t max_fonts = 10'000;

enum class Merge : std::uint8_t { none, first, next };

struct CellDefinition {
  std::int64_t right = 0;
  Merge horizontal = Merge::none;
  Merge vertical = Merge::none;
};

struct Row {
  std::vector<std::optional<std::uint32_t>> cells;  // text ids, null when empty
  std::vector<CellDefinition> definitions;
  std::int64_t left = 0;
};

// What a group carries and restores when it closes.
struct GroupState {
  bool skip = false;       // a destination without cell text
  bool star_first = false;  // just after \*: its first word names it
  bool font_table = false;
  std::int32_t font = -1;  // -1: the default font
  std::uint32_t unicode_skip = 1;
  std::uint32_t table_level = 0;  // 0 outside tables, 1 in a table, 2+ nested
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

text::Encoding code_page_encoding(std::int64_t code_page) {
  switch (code_page) {
    case 437: return text::Encoding::cp437;
    case 857: return text::Encoding::cp857;
    case 1252: return text::Encoding::windows1252;
    case 28605: return text::Encoding::iso8859_15;
    case 65001: return text::Encoding::utf8;
    // Turkish, and the code pages we have no table for: the files we meet
    // come from Turkish Windows.
    default: return text::Encoding::windows1254;
  }
}

// Destinations whose text is never cell text. Their groups are skipped
// whole; \fldrslt and the like are not listed and so are read.
bool is_skipped_destination(std::string_view word) {
  static constexpr std::array<std::string_view, 42> names{
      "aftncn",     "aftnsep",    "aftnsepc",  "annotation", "atnauthor",  "atndate",
      "atnicn",     "atnid",      "atnparent", "atnref",     "atntime",    "atrfend",
      "atrfstart",  "author",     "buptim",    "colortbl",   "comment",    "creatim",
      "do",         "doccomm",    "fldinst",   "footer",     "footerf",    "footerl",
      "footerr",    "footnote",   "ftncn",     "ftnsep",     "ftnsepc",    "header",
      "headerf",    "headerl",    "headerr",   "info",       "nonesttables", "object",
      "pict",       "pntext",     "listtext",  "stylesheet", "shp",        "xe"};
  return std::find(names.begin(), names.end(), word) != names.end();
}

class RtfReader {
 public:
  RtfReader(std::string_view rtf, Workbook& workbook, const ReadLimits& limits)
      : in_(rtf), out_(workbook, limits), limits_(limits), raw_utf8_(text::is_valid_utf8(rtf)) {}

  void run() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        open_group();
      } else if (c == '}') {
        ++pos_;
        unicode_pending_ = 0;
        if (groups_.size() == 1) {
          // The document's own group is closed; its last paragraph may be
          // a table's, without its paragraph mark.
          if (state().table_level > 0) table_text_ = cell_.size();
          groups_.pop_back();
          break;
        }
        groups_.pop_back();
      } else if (c == '\\') {
        control();
      } else if (c == '\r' || c == '\n') {
        ++pos_;  // line ends in RTF source carry nothing
      } else {
        if (raw_utf8_ && static_cast<unsigned char>(c) >= 0x80) {
          const char32_t decoded = text::decode_utf8(in_, pos_);
          if (!fallback_skipped()) put(decoded);
          continue;
        }
        ++pos_;
        if (fallback_skipped()) continue;
        if (c == '\t') put(U' ');
        else put_byte(static_cast<unsigned char>(c));
      }
    }
    if (!groups_.empty()) {
      throw Error("RTF dosyası yarıda kesilmiş; dosyayı yeniden kaydedip gönderin.");
    }
    cell_.resize(table_text_);
    if (table_text_ > 0) in_table_ = true;
    end_table();
  }

 private:
  GroupState& state() { return groups_.back(); }

  void open_group() {
    unicode_pending_ = 0;
    if (groups_.size() >= limits_.max_xml_depth) {
      throw Error("RTF dosyasında iç içe gruplar çok derin: en çok " +
                  std::to_string(limits_.max_xml_depth) + " düzey okunuyor.");
    }
    GroupState next = groups_.empty() ? GroupState{} : groups_.back();
    next.star_first = false;
    groups_.push_back(next);
  }

  // After \uN the next characters are its stand-in for older readers.
  bool fallback_skipped() {
    if (unicode_pending_ == 0) return false;
    --unicode_pending_;
    return true;
  }

  void control() {
    ++pos_;
    if (pos_ >= in_.size()) {
      throw Error("RTF dosyası yarıda kesilmiş; dosyayı yeniden kaydedip gönderin.");
    }
    const char c = in_[pos_];
    if (is_letter(c)) return control_word();
    ++pos_;
    if (c == '\'') {
      int value = 0, digits = 0;
      for (; digits < 2 && pos_ < in_.size() && hex_value(in_[pos_]) >= 0; ++digits, ++pos_) {
        value = value * 16 + hex_value(in_[pos_]);
      }
      if (fallback_skipped() || digits == 0) return;
      put_byte(static_cast<unsigned char>(value));
      return;
    }
    if (fallback_skipped()) return;
    switch (c) {
      case '*':
        state().skip = true;
        state().star_first = true;
        break;
      case '\\': case '{': case '}': put(static_cast<unsigned char>(c)); break;
      case '~': put(U' '); break;
      case '_': put(U'-'); break;
      case '\r': case '\n': paragraph_end(); break;
      default: break;  // \- optional hyphen, \| \: index marks
    }
  }

  void control_word() {
    const std::size_t start = pos_;
    while (pos_ < in_.size() && is_letter(in_[pos_])) {
      if (pos_ - start >= max_word_letters) {
        throw Error("RTF dosyası bozuk: çok uzun bir denetim sözcüğü var.");
      }
      ++pos_;
    }
    const std::string_view word = in_.substr(start, pos_ - start);
    std::optional<std::int64_t> parameter;
    const bool negative = pos_ + 1 < in_.size() && in_[pos_] == '-' && is_digit(in_[pos_ + 1]);
    if (negative) ++pos_;
    if (pos_ < in_.size() && is_digit(in_[pos_])) {
      std::int64_t value = 0;
      const std::size_t digits_start = pos_;
      while (pos_ < in_.size() && is_digit(in_[pos_])) {
        if (pos_ - digits_start >= max_parameter_digits) {
          throw Error("RTF dosyası bozuk: bir denetim sözcüğünün sayısı çok büyük.");
        }
        value = value * 10 + (in_[pos_] - '0');
        ++pos_;
      }
      parameter = negative ? -value : value;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiting space
    if (word == "bin") return skip_binary(parameter.value_or(0));
    if (fallback_skipped()) return;
    apply(word, parameter);
  }

  void skip_binary(std::int64_t count) {
    if (count <= 0) return;
    if (static_cast<std::uint64_t>(count) > in_.size() - pos_) {
      throw Error("RTF dosyası yarıda kesilmiş; dosyayı yeniden kaydedip gönderin.");
    }
    pos_ += static_cast<std::size_t>(count);
  }

  void apply(std::string_view word, std::optional<std::int64_t> parameter) {
    GroupState& s = state();
    const std::int64_t n = parameter.value_or(0);
    if (s.skip) {
      // Word keeps a nested row's definition in a \*\nesttableprops group,
      // which is all that marks the nested row's end.
      if (s.star_first && word == "nesttableprops" && groups_.size() >= 2 &&
          !groups_[groups_.size() - 2].skip && s.table_level > 0 && !cell_.empty()) {
        cell_ += '\n';
        table_text_ = cell_.size();
      }
      s.star_first = false;
      return;
    }
    if (s.font_table) {
      if (word == "f") font_definition_ = n;
      else if (word == "fcharset" && fonts_.size() < max_fonts) fonts_[font_definition_] = n;
      return;
    }
    // Document and character properties.
    if (word == "ansicpg") encoding_ = code_page_encoding(n);
    else if (word == "ansi") encoding_ = text::Encoding::windows1252;
    else if (word == "pc") encoding_ = text::Encoding::cp437;
    else if (word == "deff") default_font_ = n;
    else if (word == "fonttbl") s.font_table = true;
    else if (word == "f") s.font = static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, INT32_MAX));
    else if (word == "plain") s.font = -1;
    else if (word == "uc") s.unicode_skip = static_cast<std::uint32_t>(std::clamp<std::int64_t>(n, 0, 16));
    else if (word == "u") unicode(n);
    // Text.
    else if (word == "par" || word == "sect" || word == "page") paragraph_end();
    else if (word == "line") put(U'\n');
    else if (word == "tab" || word == "emspace" || word == "enspace" || word == "qmspace") put(U' ');
    else if (word == "emdash") put(U'\u2014');
    else if (word == "endash") put(U'\u2013');
    else if (word == "bullet") put(U'\u2022');
    else if (word == "lquote") put(U'\u2018');
    else if (word == "rquote") put(U'\u2019');
    else if (word == "ldblquote") put(U'\u201C');
    else if (word == "rdblquote") put(U'\u201D');
    // Paragraphs in tables.
    else if (word == "pard") s.table_level = 0;
    else if (word == "intbl") s.table_level = std::max<std::uint32_t>(s.table_level, 1);
    // \itap0 beside \intbl is taken as one: only \pard leaves the table.
    else if (word == "itap" && n > 0) s.table_level = static_cast<std::uint32_t>(std::min<std::int64_t>(n, 1000));
    else if (word == "cell") end_cell();
    else if (word == "row") end_row();
    else if (word == "nestcell") cell_break(' ');
    else if (word == "nestrow") cell_break('\n');
    // Row definitions.
    else if (word == "trowd") {
      definitions_.clear();
      pending_ = {};
      row_left_ = 0;
    } else if (word == "trleft") row_left_ = n;
    else if (word == "clmgf") pending_.horizontal = Merge::first;
    else if (word == "clmrg") pending_.horizontal = Merge::next;
    else if (word == "clvmgf") pending_.vertical = Merge::first;
    else if (word == "clvmrg") pending_.vertical = Merge::next;
    else if (word == "cellx") {
      if (definitions_.size() >= max_columns) {
        throw Error("RTF tablosunda bir satırda çok fazla hücre var.");
      }
      pending_.right = n;
      definitions_.push_back(pending_);
      pending_ = {};
    } else if (is_skipped_destination(word)) {
      s.skip = true;
    }
  }

  void unicode(std::int64_t n) {
    unicode_pending_ = state().unicode_skip;
    if (n < 0) n += 65536;
    if (n < 0 || n > 0xFFFF) return put(text::replacement_character);
    const auto unit = static_cast<char32_t>(n);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      put_pending_surrogate();
      high_surrogate_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF && high_surrogate_) {
      const char32_t joined = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00);
      high_surrogate_ = 0;
      return put(joined);
    }
    put(unit);  // a lone low surrogate becomes U+FFFD when written
  }

  text::Encoding current_encoding() {
    const std::int64_t font = state().font >= 0 ? state().font : default_font_;
    const auto found = fonts_.find(font);
    // A Turkish font in a document of another code page.
    if (found != fonts_.end() && found->second == 162) return text::Encoding::windows1254;
    return encoding_;
  }

  void put_byte(unsigned char byte) {
    if (byte < 0x80) return put(byte);
    const text::Encoding encoding = current_encoding();
    if (encoding == text::Encoding::utf8) return put(text::replacement_character);
    put(text::single_byte_char(encoding, byte));
  }

  // A high surrogate not followed by its low half.
  void put_pending_surrogate() {
    if (!high_surrogate_) return;
    high_surrogate_ = 0;
    put(text::replacement_character);
  }

  void put(char32_t c) {
    put_pending_surrogate();
    const GroupState& s = state();
    if (s.skip || s.font_table) return;
    if (c < 0x20 && c != U'\n') c = U' ';
    if (c == 0xA0) c = U' ';
    text::append_utf8(cell_, c);
    if (cell_.size() > limits_.max_text_bytes) {
      throw Error("Dosyadaki metinler çok büyük: en çok " + mebibytes(limits_.max_text_bytes) +
                  " MB metin okunuyor.");
    }
  }

  // Whether a paragraph is a table's is known at its end, from the
  // properties then in force: text gathers until then.
  void paragraph_end() {
    const GroupState& s = state();
    if (s.skip || s.font_table) return;
    if (s.table_level > 0) {
      cell_ += '\n';
      table_text_ = cell_.size();
      in_table_ = true;
      return;
    }
    // A paragraph outside a table ends the table; its text is no cell's.
    cell_.resize(table_text_);
    end_table();
    cell_.clear();
    table_text_ = 0;
  }

  void cell_break(char c) {
    const GroupState& s = state();
    if (s.skip || s.font_table || s.table_level == 0 || cell_.empty()) return;
    cell_ += c;
    table_text_ = cell_.size();
  }

  void end_cell() {
    if (++cells_ > limits_.max_cells_per_sheet) {
      throw Error("Sayfa çok büyük: " + std::to_string(limits_.max_cells_per_sheet) +
                  " hücreden fazlası okunmuyor.");
    }
    const std::string value = tidy(cell_);
    cell_.clear();
    table_text_ = 0;
    std::optional<std::uint32_t> id;
    if (!value.empty()) id = out_.text(value);
    row_.push_back(id);
    in_table_ = true;
  }

  void end_row() {
    if (tidy(cell_).size() > 0) end_cell();  // text after the row's last \cell
    cell_.clear();
    table_text_ = 0;
    if (row_.empty()) return;
    in_table_ = true;
    if (rows_.size() >= max_rows) throw Error("RTF tablosunda çok fazla satır var.");
    push_row();
  }

  // Keeps the definitions of the row's own cells only, so that what a row
  // holds stays within the cell limit.
  void push_row() {
    std::vector<CellDefinition> definitions(
        definitions_.begin(),
        definitions_.begin() + static_cast<std::ptrdiff_t>(std::min(definitions_.size(), row_.size())));
    rows_.push_back({std::move(row_), std::move(definitions), row_left_});
    row_.clear();
  }

  // Trims the text and spaces at line ends.
  static std::string tidy(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
      if (c == '\n') {
        while (!out.empty() && out.back() == ' ') out.pop_back();
      }
      out += c;
    }
    const auto first = out.find_first_not_of(" \n");
    if (first == std::string::npos) return {};
    const auto last = out.find_last_not_of(" \n");
    return out.substr(first, last - first + 1);
  }

  void end_table() {
    if (!in_table_) return;
    in_table_ = false;
    if (!cell_.empty() || !row_.empty()) {
      // A row left without \row still holds its cells.
      if (tidy(cell_).size() > 0) end_cell();
      cell_.clear();
      table_text_ = 0;
      if (!row_.empty()) {
        push_row();
      }
    }
    if (rows_.empty()) return;
    build_sheet();
    rows_.clear();
    cells_ = 0;
  }

  struct Open {
    Range range;
    bool continued = false;
  };

  void build_sheet() {
    out_.begin("Sheet" + std::to_string(++tables_));
    std::vector<std::int64_t> bounds;
    std::int64_t left_edge = INT64_MAX;
    for (const Row& row : rows_) {
      left_edge = std::min(left_edge, row.left);
      for (const CellDefinition& d : row.definitions) bounds.push_back(d.right);
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    std::map<std::uint32_t, Open> open;  // vertical merges by first column
    for (std::uint32_t r = 0; r < rows_.size(); ++r) {
      const Row& row = rows_[r];
      std::uint32_t cursor = 0;
      std::optional<Range> last_cell;  // the cell a \clmrg joins
      std::optional<std::uint32_t> last_text;
      bool last_vertical_first = false;
      auto flush = [&]() {
        if (!last_cell) return;
        const Range& cell = *last_cell;
        if (last_text) out_.set(r, cell.first_column, Cell::of_text(*last_text));
        if (last_vertical_first) open[cell.first_column] = {cell, true};
        else if (cell.last_column > cell.first_column) out_.merge(cell);
        last_cell.reset();
      };
      for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const CellDefinition* d = i < row.definitions.size() ? &row.definitions[i] : nullptr;
        std::uint32_t first = cursor, last = cursor;
        if (d) {
          const std::int64_t left = i == 0 ? row.left : row.definitions[i - 1].right;
          const auto f = std::upper_bound(bounds.begin(), bounds.end(), left) - bounds.begin();
          const auto l = std::lower_bound(bounds.begin(), bounds.end(), d->right) - bounds.begin();
          if (f >= static_cast<std::ptrdiff_t>(cursor) && f <= l) {
            first = static_cast<std::uint32_t>(f);
            last = static_cast<std::uint32_t>(l);
          }
        }
        if (first >= max_columns) break;
        last = std::min(last, max_columns - 1);
        cursor = last + 1;
        if (d && d->horizontal == Merge::next && last_cell) {
          last_cell->last_column = last;
          continue;
        }
        if (d && d->vertical == Merge::next) {
          const auto found = open.find(first);
          if (found != open.end() && !found->second.continued) {
            flush();
            found->second.range.last_row = r;
            found->second.continued = true;
            continue;
          }
        }
        flush();
        last_cell = Range{r, first, r, last};
        last_text = row.cells[i];
        last_vertical_first = d && d->vertical == Merge::first;
        if (const auto found = open.find(first); found != open.end()) {
          close(found->second.range);
          open.erase(found);
        }
      }
      flush();
      // Vertical merges this row did not continue are done.
      for (auto it = open.begin(); it != open.end();) {
        if (it->second.continued) {
          it->second.continued = false;
          ++it;
        } else {
          close(it->second.range);
          it = open.erase(it);
        }
      }
    }
    for (const auto& [column, merge] : open) close(merge.range);

    // Widths from the boundaries (twips; 15 to a pixel).
    std::int64_t previous = left_edge == INT64_MAX ? 0 : left_edge;
    for (std::size_t c = 0; c < bounds.size() && c < max_columns; ++c) {
      const double twips = static_cast<double>(bounds[c] - previous);
      previous = bounds[c];
      out_.columns(static_cast<std::uint32_t>(c), 1,
                   twips > 0 ? column_width(std::nullopt, twips / 15, std::nullopt, false)
                             : std::nullopt);
    }
    out_.end();
  }

  void close(const Range& range) {
    if (range.last_row > range.first_row || range.last_column > range.first_column) {
      out_.merge(range);
    }
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  SheetBuilder out_;
  const ReadLimits& limits_;
  std::vector<GroupState> groups_;
  std::uint32_t unicode_pending_ = 0;
  char32_t high_surrogate_ = 0;
  // Some generators write 8-bit text as UTF-8 whatever the code page says; a
  // code-page text that is also valid UTF-8 is all but unheard of.
  bool raw_utf8_;

  text::Encoding encoding_ = text::Encoding::windows1252;
  std::int64_t default_font_ = 0;
  std::int64_t font_definition_ = 0;
  std::map<std::int64_t, std::int64_t> fonts_;  // font number → charset

  std::vector<CellDefinition> definitions_;
  CellDefinition pending_;
  std::int64_t row_left_ = 0;

  bool in_table_ = false;
  std::string cell_;  // text since the last cell or paragraph outside a table
  std::size_t table_text_ = 0;  // how much of cell_ is in table paragraphs
  std::vector<std::optional<std::uint32_t>> row_;
  std::vector<Row> rows_;
  std::size_t cells_ = 0;
  std::size_t tables_ = 0;
};

}  // namespace

Workbook read_rtf(std::string_view rtf, const ReadLimits& limits) {
  if (rtf.starts_with("\xEF\xBB\xBF")) rtf.remove_prefix(3);
  const auto first = rtf.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || !rtf.substr(first).starts_with("{\\rt")) {
    throw Error("Dosya geçerli bir RTF belgesi değil.");
  }
  rtf.remove_prefix(first);
  Workbook workbook;
  RtfReader(rtf, workbook, limits).run();
  return workbook;
}

}  // namespace lib::workbook
