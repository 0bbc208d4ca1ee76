#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lib::workbook {

// A forgiving HTML tokenizer, as much as reading tables needs: tags with
// lower-cased names and attributes (quoted or not), text between them;
// comments, declarations and the content of script and style skipped.
// Nothing is ever malformed: a stray "<" is text.
class HtmlTokenizer {
 public:
  enum class Token { start, end, text, eof };

  explicit HtmlTokenizer(std::string_view html) : html_(html) {}

  Token next();
  const std::string& name() const noexcept { return name_; }
  std::string_view text() const noexcept { return text_; }
  // The raw value of an attribute of the current start tag ("" when absent).
  std::string_view attribute(std::string_view name) const;
  bool has_attribute(std::string_view name) const;

 private:
  bool read_tag();
  void skip_raw_text(std::string_view closing);

  std::string_view html_;
  std::size_t pos_ = 0;
  bool end_tag_ = false;
  std::string name_;
  std::string_view text_;
  std::vector<std::pair<std::string, std::string_view>> attributes_;
};

// Appends text with character references decoded: the common named ones
// (&nbsp; as a plain space) and numeric ones; anything else as written.
void append_html_decoded(std::string& out, std::string_view raw);

}  // namespace lib::workbook
