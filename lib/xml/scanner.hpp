#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lib::xml {

// A forward scanner over XML text for readers of parts too large for a
// tree (sheets of a million cells): one tag or text run at a time, memory
// bounded by the nesting depth and the attributes of one tag, nothing
// allocated per tag once warmed up. It checks what readers rely on: tags
// close in order, nesting stays within `max_depth`, attributes are quoted;
// a document type declaration is refused, so no entity beyond the
// predefined ones exists. Comments and processing instructions are skipped,
// CDATA arrives as text, text outside the root element is ignored.
// Failures are lib::Error messages that begin with `failure`.
class Scanner {
 public:
  enum class Event { start, end, text, done, more };

  // `xml` must outlive its use. With `complete` false the text is the start
  // of a document that arrives in pieces: a token running past its end gives
  // `more` (never an error or `done`), consumed() tells where that token
  // starts, and resume() goes on with the rest.
  explicit Scanner(std::string_view xml, std::string failure = "XML belgesi bozuk: ",
                   std::size_t max_depth = 256, bool complete = true);

  // Continues after `more` over `xml`, which begins where consumed() of the
  // previous text pointed; `complete` when it runs to the document's end.
  void resume(std::string_view xml, bool complete);
  std::size_t consumed() const noexcept { return pos_; }

  // The next token. A self-closing tag gives `start`, with self_closing()
  // set, and then `end`.
  Event next();

  // The current tag's name as written ("table:table-cell") and without its
  // prefix ("c" of x:c).
  std::string_view name() const noexcept { return name_; }
  std::string_view local_name() const noexcept { return local_; }
  bool self_closing() const noexcept { return self_closing_; }

  // The raw value of the current start tag's attribute, entities still
  // encoded. A `name` with a prefix matches as written; one without matches
  // any prefix ("id" finds r:id), namespace declarations aside.
  std::optional<std::string_view> attribute(std::string_view name) const noexcept;
  // The value decoded into `out` (replacing it); empty when absent.
  const std::string& attribute_text(std::string_view name, std::string& out) const;

  // Elements open around the current token, the current start tag included.
  std::size_t depth() const noexcept { return open_starts_.size(); }

  // Appends the current text run, references decoded and line ends
  // normalised as a parser hands them over.
  void append_text(std::string& out) const;
  std::string_view raw_text() const noexcept { return text_; }
  bool text_is_cdata() const noexcept { return cdata_; }

  // Skips to the end tag of the start tag just read (complete text only).
  void skip_element();

  [[noreturn]] void fail(std::string_view why) const;

 private:
  struct Attribute {
    std::string_view name, local, value;
  };

  Event read_start_tag();
  Event read_end_tag();
  std::optional<Event> read_markup();
  Event incomplete(std::string_view why) const;
  void close();

  std::string_view xml_;
  std::size_t pos_ = 0;
  std::string failure_;
  std::size_t max_depth_;
  bool complete_;
  // The open elements' names end to end (they outlive each piece of text)
  // and where each begins.
  std::string open_names_;
  std::vector<std::uint32_t> open_starts_;
  std::vector<Attribute> attributes_;
  std::string_view name_, local_, text_;
  bool self_closing_ = false;
  bool cdata_ = false;
  bool pending_end_ = false;
};

}  // namespace lib::xml
