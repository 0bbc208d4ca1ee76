#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lib::workbook::ods {

// A forward-only XML reader for the OpenDocument readers: one pass over the
// text, no tree, memory bounded by the nesting depth and the attributes of
// one tag. It checks what a reader relies on (tags close in order, nesting
// within `max_depth`, no document type declaration) and throws lib::Error
// with `what` ("ODS dosyası bozuk: ...") otherwise. Names are compared as
// written, prefixes included: every producer uses the usual prefixes.
class XmlScanner {
 public:
  enum class Token { start, end, text, eof };

  XmlScanner(std::string_view xml, std::size_t max_depth, std::string what);

  // The next token. A self-closing tag gives a start and then an end.
  Token next();

  // Of the current start or end tag.
  std::string_view name() const noexcept { return name_; }
  // Of the current start tag: the raw value (entities not decoded).
  std::optional<std::string_view> attribute(std::string_view name) const;
  // The value with entities decoded into `out` (replacing it); empty when absent.
  const std::string& attribute_text(std::string_view name, std::string& out) const;
  // Elements open around the current token, the current start tag included.
  std::size_t depth() const noexcept { return stack_.size(); }

  // Of the current text token: character data decoded and appended to `out`.
  void append_text(std::string& out) const;
  std::string_view raw_text() const noexcept { return text_; }
  bool text_is_cdata() const noexcept { return cdata_; }

  // Skips to the end tag of the start tag just read.
  void skip_element();

  [[noreturn]] void fail(std::string_view why) const;

 private:
  Token read_tag();
  void read_markup();

  std::string_view xml_;
  std::size_t pos_ = 0;
  std::size_t max_depth_;
  std::string what_;
  std::vector<std::string_view> stack_;
  std::vector<std::pair<std::string_view, std::string_view>> attributes_;
  std::string_view name_;
  std::string_view text_;
  bool cdata_ = false;
  bool pending_end_ = false;  // the start just given was self-closing
};

// Decodes the five predefined entities and character references into `out`;
// an unknown or malformed reference is kept as written.
void append_xml_decoded(std::string& out, std::string_view raw);

}  // namespace lib::workbook::ods
