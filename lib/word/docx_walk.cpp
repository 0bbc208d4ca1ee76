/*
 * Reads the XML of a word-processing document once from front to back, without building a tree,
 * and reports it through callbacks. walk() cuts the input into character data and tags, dispatch()
 * tracks element depth, resolves namespace prefixes and drops duplicate fallback content, and
 * on_structure() turns the rows and cells of outermost tables into started and finished calls.
 * Whatever is not table structure goes on to tag(). Names, attributes and namespace bindings are
 * views into the document text, so it must stay alive during the walk.
 */
#include "lib/word/docx_walk.hpp"

#include <algorithm>

namespace lib::word {
namespace {

// The transitional and the strict namespace of the format; either one makes an element a Word
// element, whatever its prefix.
constexpr std::string_view k_word_uris[] = {
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    "http://purl.oclc.org/ooxml/wordprocessingml/main",
};
constexpr std::string_view k_compatibility_uri =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";

bool is_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Calls `each(name, value)` for every attribute of a tag's attribute text,
// stopping at the first malformed one.
template <class Each>
void for_each_attribute(std::string_view attributes, Each&& each) {
  std::size_t i = 0;
  while (true) {
    while (i < attributes.size() && is_space(attributes[i])) ++i;
    const std::size_t start = i;
    while (i < attributes.size() && attributes[i] != '=' && !is_space(attributes[i])) ++i;
    const std::string_view name = attributes.substr(start, i - start);
    while (i < attributes.size() && is_space(attributes[i])) ++i;
    // Also the normal way out of the loop: at the end of the attribute text the name is empty.
    if (name.empty() || i >= attributes.size() || attributes[i] != '=') return;
    ++i;
    while (i < attributes.size() && is_space(attributes[i])) ++i;
    if (i >= attributes.size() || (attributes[i] != '"' && attributes[i] != '\'')) return;
    const char quote = attributes[i++];
    const std::size_t close = attributes.find(quote, i);
    if (close == std::string_view::npos) return;
    // The value is passed as written, with entities still encoded.
    each(name, attributes.substr(i, close - i));
    i = close + 1;
  }
}

// "w:tbl" gives "w" and "tbl"; a name without a colon gives an empty prefix, which resolve() looks
// up as the default namespace.
std::pair<std::string_view, std::string_view> split_name(std::string_view qualified) {
  const std::size_t colon = qualified.find(':');
  if (colon == std::string_view::npos) return {{}, qualified};
  return {qualified.substr(0, colon), qualified.substr(colon + 1)};
}

// A count attribute (w:gridBefore): 0 when absent or not a number.
std::size_t count_value(std::optional<std::string_view> value) {
  if (!value || value->empty()) return 0;
  std::size_t n = 0;
  for (char c : *value) {
    if (c < '0' || c > '9') return 0;
    // Saturates instead of overflowing: the largest n still multiplied is 99,999,999, giving at
    // most 999,999,999. For "4294967297" the first nine digits give 429,496,729, so the tenth pins
    // the result at 1,000,000,000.
    n = n >= 100'000'000 ? 1'000'000'000 : n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

}  // namespace

std::size_t span_value(std::optional<std::string_view> value) {
  const std::size_t n = count_value(value);
  // A cell covers at least one grid column, so a span of 0 or an unreadable one counts as 1.
  return n == 0 ? 1 : n;
}

void BodyWalker::walk() {
  const std::size_t n = doc_.size();
  std::size_t pos = 0;
  while (pos < n) {
    if (doc_[pos] != '<') {
      std::size_t lt = doc_.find('<', pos);
      if (lt == std::string_view::npos) lt = n;
      // Tests whether a skip is active, not its depth. The flag says that references such as
      // "&amp;" are still encoded; CDATA below passes false because its characters are literal.
      if (!skip_depth_) text(doc_.substr(pos, lt - pos), true);
      pos = lt;
      continue;
    }
    const std::string_view rest = doc_.substr(pos);
    if (rest.substr(0, 4) == "<!--") {
      pos = skip_past(pos + 4, "-->");
      continue;
    }
    if (rest.substr(0, 9) == "<![CDATA[") {
      std::size_t end = doc_.find("]]>", pos + 9);
      if (end == std::string_view::npos) end = n;
      if (!skip_depth_) text(doc_.substr(pos + 9, end - pos - 9), false);
      pos = std::min(n, end + 3);
      continue;
    }
    if (rest.size() > 1 && rest[1] == '?') {
      pos = skip_past(pos + 2, "?>");
      continue;
    }
    // Must come after the comment and CDATA tests, since both also begin with "<!" and may contain
    // ">" before their real end.
    if (rest.size() > 1 && rest[1] == '!') {
      pos = skip_past(pos + 2, ">");
      continue;
    }
    std::size_t i = pos + 1;
    const bool closing = i < n && doc_[i] == '/';
    if (closing) ++i;
    const std::size_t name_start = i;
    while (i < n && doc_[i] != '>' && doc_[i] != '/' && !is_space(doc_[i])) ++i;
    const std::size_t name_end = i;
    // A ">" inside a quoted attribute value does not end the tag, so quotes are tracked up to the
    // closing one of the same kind.
    char quote = 0;
    for (; i < n; ++i) {
      const char c = doc_[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (i >= n) break;  // a tag cut off at the end: nothing more to read
    // In "<w:p/>" the name stops at the slash and i is at ">", so the character before i marks the
    // tag as empty and the attribute text comes out empty.
    const bool empty = !closing && i > name_end && doc_[i - 1] == '/';
    Tag tag;
    tag.kind = closing ? TagKind::close : empty ? TagKind::empty : TagKind::open;
    tag.attributes = doc_.substr(name_end, (empty ? i - 1 : i) - name_end);
    tag.begin = pos;
    tag.end = i + 1;
    pos = i + 1;
    dispatch(tag, doc_.substr(name_start, name_end - name_start));
  }
  if (table_depth_ > 0) {  // a table left open runs to the end
    finish_row();
    table_depth_ = 0;
    table_finished();
  }
}

void BodyWalker::dispatch(Tag& tag, std::string_view qualified) {
  // A closing tag lowers the depth before it is recorded, so both tags of an element carry the
  // same depth.
  if (tag.kind == TagKind::close) {
    if (depth_ > 0) --depth_;
  }
  tag.depth = depth_;
  // Inside a skipped fallback only the depth is kept up to date; the closing tag that returns to
  // the stored depth ends the skip.
  if (skip_depth_) {
    if (tag.kind == TagKind::open) ++depth_;
    if (tag.kind == TagKind::close && depth_ == *skip_depth_) skip_depth_.reset();
    return;
  }
  // Comes before resolve(), because an element's own xmlns attributes already apply to its own
  // name.
  if (tag.kind != TagKind::close) declare(tag.attributes, depth_);

  const auto [prefix, local] = split_name(qualified);
  const Space space = resolve(prefix);
  tag.word = space == Space::word;
  tag.name = space == Space::word ? local : qualified;

  if (space == Space::compatibility) {
    if (local == "AlternateContent") {
      if (tag.kind == TagKind::open) choice_seen_.push_back(false);
      if (tag.kind == TagKind::close && !choice_seen_.empty()) choice_seen_.pop_back();
    } else if (local == "Choice" && tag.kind != TagKind::close && !choice_seen_.empty()) {
      choice_seen_.back() = true;
    } else if (local == "Fallback" && tag.kind == TagKind::open && !choice_seen_.empty() &&
               choice_seen_.back()) {
      // The fallback repeats what a Choice already supplied, so reading it too would report
      // content twice. The depth is stored before it is raised, to match the closing tag.
      skip_depth_ = depth_;
      ++depth_;
      return;
    }
  }

  if (tag.kind == TagKind::open) ++depth_;
  // Handlers run while the element's bindings are still in place, as word_attribute() needs them
  // to resolve prefixes.
  if (tag.word) {
    on_structure(tag);
  } else {
    this->tag(tag);
  }
  // Declarations end with their element (an empty one's at once).
  if (tag.kind != TagKind::open) {
    while (!bindings_.empty() && bindings_.back().depth >= depth_) bindings_.pop_back();
  }
}

void BodyWalker::declare(std::string_view attributes, std::size_t depth) {
  if (attributes.find("xmlns") == std::string_view::npos) return;
  for_each_attribute(attributes, [&](std::string_view name, std::string_view value) {
    std::string_view prefix;
    if (name == "xmlns") {
      prefix = {};
    } else if (name.substr(0, 6) == "xmlns:") {
      prefix = name.substr(6);
    } else {
      return;
    }
    bindings_.push_back({depth, prefix, value});
    if (depth == 0 && std::find(std::begin(k_word_uris), std::end(k_word_uris), value) !=
                          std::end(k_word_uris)) {
      root_prefix_ = std::string(prefix);
    }
  });
}

BodyWalker::Space BodyWalker::resolve(std::string_view prefix) const {
  // Searched from the newest binding back, so an inner declaration hides an outer one. A declared
  // "w" bound to another URI is therefore not Word; the defaults below serve undeclared prefixes
  // only.
  for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b) {
    if (b->prefix != prefix) continue;
    if (std::find(std::begin(k_word_uris), std::end(k_word_uris), b->uri) != std::end(k_word_uris)) {
      return Space::word;
    }
    return b->uri == k_compatibility_uri ? Space::compatibility : Space::other;
  }
  // Undeclared prefixes as Word's own tools write them.
  if (prefix == "w") return Space::word;
  if (prefix == "mc") return Space::compatibility;
  return Space::other;
}

std::optional<std::string_view> BodyWalker::word_attribute(const Tag& tag,
                                                           std::string_view local) const {
  // A Word-prefixed attribute wins over an unprefixed one in either order: val="1" w:val="2" gives
  // "2".
  std::optional<std::string_view> found;
  std::optional<std::string_view> unqualified;
  for_each_attribute(tag.attributes, [&](std::string_view name, std::string_view value) {
    if (found) return;
    const auto [prefix, rest] = split_name(name);
    if (rest != local) return;
    if (prefix.empty()) {
      if (!unqualified) unqualified = value;
    } else if (prefix != "xmlns" && resolve(prefix) == Space::word) {
      found = value;
    }
  });
  return found ? found : unqualified;
}

void BodyWalker::on_structure(const Tag& t) {
  if (t.name == "tbl") {
    // "<w:tbl/>" is no table at all: it opens nothing that could close.
    if (t.kind == TagKind::open) {
      if (table_depth_ == 0) {
        row_open_ = false;
        cell_ = OpenCell{};
        // Called before the depth is raised, so table_depth_ is still 0 in this callback, as it is
        // in table_finished().
        table_started(tables_++);
      }
      ++table_depth_;
    } else if (t.kind == TagKind::close && table_depth_ > 0) {
      if (table_depth_ == 1) finish_row();
      if (--table_depth_ == 0) table_finished();
    }
    return;
  }
  // Rows and cells of nested tables, at depth 2 or more, fall through to tag() and leave the outer
  // cell open.
  if (table_depth_ == 1) {
    if (t.name == "tr") {
      // Closes the row on its end tag, and also one whose end tag is missing when the next row
      // begins.
      finish_row();
      if (t.kind == TagKind::close) return;
      row_open_ = true;
      row_has_cells_ = false;
      has_grid_before_ = false;
      column_ = 0;
      row_started(t);
      if (t.kind == TagKind::empty) finish_row();
      return;
    }
    if (t.name == "tc") {
      if (t.kind == TagKind::close) return finish_cell(t.end, true);
      if (!row_open_) return;
      // A cell without an end tag stops where the next one begins and is marked as not closed.
      finish_cell(t.begin, false);
      cell_ = OpenCell{};
      cell_.open = true;
      cell_.place.column = column_;
      cell_.place.begin = t.begin;
      row_has_cells_ = true;
      cell_started(t, column_);
      if (t.kind == TagKind::empty) finish_cell(t.end, true);
      return;
    }
    // Only the first w:gridBefore / w:gridSpan / w:vMerge counts: a later
    // one is a former value kept by tracked changes.
    if (t.name == "gridBefore" && t.kind != TagKind::close && row_open_ && !row_has_cells_ &&
        !has_grid_before_) {
      has_grid_before_ = true;
      column_ = count_value(word_attribute(t, "val"));
      return;
    }
    if (cell_.open && t.name == "gridSpan" && t.kind != TagKind::close && !cell_.has_span) {
      cell_.has_span = true;
      cell_.place.span = span_value(word_attribute(t, "val"));
      return;
    }
    if (cell_.open && t.name == "vMerge" && t.kind != TagKind::close && !cell_.has_merge) {
      cell_.has_merge = true;
      const auto value = word_attribute(t, "val");
      // A w:vMerge without a value continues the cell above; any value other than "continue"
      // starts a new cell.
      cell_.place.continues = !value || *value == "continue";
      return;
    }
  }
  tag(t);
}

void BodyWalker::finish_row() {
  if (!row_open_) return;
  // The 0 is never used, since finish_cell() returns at once when no cell is open.
  finish_cell(cell_.open ? doc_.size() : 0, false);
  row_open_ = false;
  row_finished();
}

void BodyWalker::finish_cell(std::size_t end, bool closed) {
  if (!cell_.open) return;
  cell_.open = false;
  cell_.place.end = end;
  cell_.place.closed = closed;
  cell_finished(cell_.place);
  // Moves to the next free grid column: after a w:gridBefore of 2, a cell spanning 3 puts the next
  // at column 5. The sum is capped at 1,000,000,000, and because column_ never exceeds that, the
  // subtraction cannot wrap.
  column_ = cell_.place.span > 1'000'000'000 - column_ ? 1'000'000'000 : column_ + cell_.place.span;
}

std::size_t BodyWalker::skip_past(std::size_t from, std::string_view end) const {
  // Without an end marker the rest of the document is consumed, which ends the walk.
  const std::size_t at = doc_.find(end, from);
  return at == std::string_view::npos ? doc_.size() : at + end.size();
}

}  // namespace lib::word
