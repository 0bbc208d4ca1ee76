#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lib::workbook::ooxml {

// A forward scanner over the XML parts of a workbook package. Sheets hold
// millions of cells, so instead of a tree it hands out one tag or text run
// at a time without allocating. Names come without their namespace prefix
// (x:c reads as c): packages bind the prefixes, never reuse a local name
// across namespaces in the parts we read. Comments and processing
// instructions are skipped, CDATA arrives as text, and a document type
// declaration is refused, so no entity beyond the predefined ones exists.
class XmlScanner {
 public:
  enum class Event { start, end, text, done, more };

  // `xml` must outlive the scanner. A scanner over part of a document
  // (`complete` false) gives `more` instead of failing or ending when a token
  // runs past the end; consumed() then tells where that token starts, and
  // scanning goes on over the rest of the text with the next piece appended.
  explicit XmlScanner(std::string_view xml, bool complete = true, bool at_start = true);
  std::size_t consumed() const noexcept { return pos_; }

  // Moves to the next tag or text run. A self-closing tag gives `start` with
  // self_closing() set and no `end`.
  Event next();

  // The current tag's local name (start and end events).
  std::string_view name() const noexcept { return name_; }
  bool self_closing() const noexcept { return self_closing_; }

  // The raw value of the current start tag's attribute with this local name,
  // entities still encoded; false when absent.
  bool attribute(std::string_view local_name, std::string_view& raw) const noexcept;
  // The same value decoded into `out`; empty when absent.
  const std::string& attribute_text(std::string_view local_name, std::string& out) const;

  // Appends the current text run, entities decoded and line ends normalised.
  void append_text(std::string& out) const;
  // The raw text of the current run (for values that hold no markup).
  std::string_view raw_text() const noexcept { return text_; }
  bool text_is_cdata() const noexcept { return cdata_; }

 private:
  [[noreturn]] static void fail(const char* what);
  // False when the tag runs past the end of a partial text.
  bool parse_tag(std::size_t open);
  Event incomplete(const char* what) const;

  std::string_view xml_;
  std::size_t pos_ = 0;
  std::string_view name_;
  std::string_view attributes_;  // the start tag's text after its name
  std::string_view text_;
  bool self_closing_ = false;
  bool cdata_ = false;
  bool complete_ = true;
};

// Decodes the predefined entities and character references of `raw`,
// appending to `out`. Unknown references are kept as written.
void append_decoded(std::string_view raw, std::string& out);

// Decodes the _xHHHH_ escapes spreadsheet text uses for characters XML
// cannot carry; _x005F_ protects a literal underscore sequence.
void decode_escapes(std::string& text);

// XML text numbers ("1", "true") as OOXML booleans read them.
bool is_true(std::string_view value) noexcept;

}  // namespace lib::workbook::ooxml
