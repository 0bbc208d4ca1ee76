#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lib::word {

enum class TagKind { open, close, empty };

// One tag of a WordprocessingML document part. `word` tells whether its
// element is in the WordprocessingML namespace (transitional or strict,
// whatever prefix the document binds to it); `name` is then its local name.
// Elements of other namespaces keep their name as written.
struct Tag {
  TagKind kind = TagKind::open;
  bool word = false;
  std::string_view name;
  std::string_view attributes;  // the text after the name, up to ">" or "/>"
  std::size_t begin = 0;        // the tag's bytes in the document
  std::size_t end = 0;
  // Elements open around this tag, itself not counted.
  std::size_t depth = 0;

  bool is(std::string_view local) const noexcept { return word && name == local; }
};

// Where a table cell lies: its first grid column (a row's w:gridBefore and
// the spans before it counted), how many columns it spans, whether it
// continues a vertical merge, and its bytes from "<w:tc" to after
// "</w:tc>" (`closed` false when the document never closed it).
struct CellPlace {
  std::size_t column = 0;
  std::size_t span = 1;
  bool continues = false;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool closed = false;
};

// Walks the body of a document part (word/document.xml) the way Word lays
// it out, so that everything reading or writing its tables counts tables,
// rows and grid columns alike:
// - a top-level table is a w:tbl not inside another table, wherever it sits
//   (inside w:sdt, w:customXml or a text box); tables are numbered in
//   document order from 0, empty ones included;
// - a table's rows are its own w:tr elements, also when a content control
//   wraps them; rows of nested tables belong to the nested table;
// - a text box written twice (mc:AlternateContent with a w:drawing choice
//   and a VML fallback) is read once, from its choice;
// - names are resolved through the namespace declarations in scope.
// The walker is tolerant as Word is not: a table left open runs to the end,
// a tag cut off ends the walk.
class BodyWalker {
 public:
  explicit BodyWalker(std::string_view document) : doc_(document) {}
  virtual ~BodyWalker() = default;
  BodyWalker(const BodyWalker&) = delete;
  BodyWalker& operator=(const BodyWalker&) = delete;

  void walk();

  // The value of attribute `local` in the WordprocessingML namespace
  // ("val" finds w:val), entities not decoded.
  std::optional<std::string_view> word_attribute(const Tag& tag, std::string_view local) const;

  // The prefix the document's root binds to WordprocessingML ("w" as
  // usual); empty when the root makes it the default namespace.
  std::string_view root_word_prefix() const noexcept { return root_prefix_; }

 protected:
  // Table structure, for top-level tables only. A table's rows and cells
  // are reported between its start and finish.
  virtual void table_started(std::size_t /*index*/) {}
  virtual void table_finished() {}
  virtual void row_started(const Tag& /*tr*/) {}
  virtual void row_finished() {}
  virtual void cell_started(const Tag& /*tc*/, std::size_t /*column*/) {}
  virtual void cell_finished(const CellPlace& /*place*/) {}
  // Every other tag (nested tables' structure included), and character data
  // outside tags (`encoded` false for CDATA).
  virtual void tag(const Tag& /*tag*/) {}
  virtual void text(std::string_view /*text*/, bool /*encoded*/) {}

  std::string_view document() const noexcept { return doc_; }
  // 0 outside tables, 1 in a top-level table, more in nested ones.
  std::size_t table_depth() const noexcept { return table_depth_; }
  bool in_cell() const noexcept { return table_depth_ > 0 && cell_.open; }

 private:
  struct Binding {
    std::size_t depth;
    std::string_view prefix;
    std::string_view uri;
  };
  enum class Space { word, compatibility, other };

  void dispatch(Tag& tag, std::string_view qualified);
  void declare(std::string_view attributes, std::size_t depth);
  Space resolve(std::string_view prefix) const;
  void on_structure(const Tag& tag);
  void finish_row();
  void finish_cell(std::size_t end, bool closed);
  std::size_t skip_past(std::size_t from, std::string_view end) const;

  struct OpenCell {
    bool open = false;
    bool has_span = false;
    bool has_merge = false;
    CellPlace place;
  };

  std::string_view doc_;
  std::vector<Binding> bindings_;
  std::string root_prefix_ = "w";
  std::size_t depth_ = 0;
  // A text box's VML copy is skipped: from its mc:Fallback tag to the
  // close at `skip_depth_`.
  std::vector<bool> choice_seen_;  // per open mc:AlternateContent
  std::optional<std::size_t> skip_depth_;
  std::size_t table_depth_ = 0;
  std::size_t tables_ = 0;
  bool row_open_ = false;
  bool row_has_cells_ = false;
  bool has_grid_before_ = false;
  std::size_t column_ = 0;
  OpenCell cell_;
};

// A span or count attribute as a number: 1 when absent, empty, zero or not
// a number; saturated far above any column limit.
std::size_t span_value(std::optional<std::string_view> value);

}  // namespace lib::word
