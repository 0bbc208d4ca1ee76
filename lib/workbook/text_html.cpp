/*
 * Splits HTML into tags and text runs on demand, and turns character references into UTF-8. Each
 * call of next() moves pos_ forward and leaves its result in name_, text_ and attributes_, where a
 * later call overwrites it. read_tag parses one tag, and skip_raw_text then jumps over the content
 * of elements such as script and title. Texts and attribute values are views into the input, which
 * must therefore outlive them. They are also still raw: append_html_decoded is a separate step for
 * the caller.
 */
#include "lib/workbook/text_html.hpp"

#include <array>
#include <optional>
#include <utility>

#include "lib/text/utf8.hpp"
#include "lib/xml/entities.hpp"

namespace lib::workbook {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is lower-cased, so the prefix must be lower case already. pos must not exceed
// text.size(), or the unsigned subtraction wraps round.
bool starts_with_ignoring_case(std::string_view text, std::size_t pos, std::string_view prefix) {
  if (text.size() - pos < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[pos + i]) != prefix[i]) return false;
  }
  return true;
}

// The named references worth knowing in tables: markup, spacing, quotes,
// and the Latin and Turkish letters older tools write as names.
constexpr std::array<std::pair<std::string_view, char32_t>, 58> named_references{{
    {"nbsp", ' '},       {"amp", '&'},        {"lt", '<'},         {"gt", '>'},
    {"quot", '"'},       {"apos", '\''},      {"copy", 0xA9},      {"reg", 0xAE},
    {"trade", 0x2122},   {"euro", 0x20AC},    {"hellip", 0x2026},  {"ndash", 0x2013},
    {"mdash", 0x2014},   {"lsquo", 0x2018},   {"rsquo", 0x2019},   {"ldquo", 0x201C},
    {"rdquo", 0x201D},   {"laquo", 0xAB},     {"raquo", 0xBB},     {"bull", 0x2022},
    {"middot", 0xB7},    {"deg", 0xB0},       {"plusmn", 0xB1},    {"times", 0xD7},
    {"divide", 0xF7},    {"frac12", 0xBD},    {"sect", 0xA7},      {"para", 0xB6},
    {"cent", 0xA2},      {"pound", 0xA3},     {"yen", 0xA5},       {"shy", 0xAD},
    {"ccedil", 0xE7},    {"Ccedil", 0xC7},    {"ouml", 0xF6},      {"Ouml", 0xD6},
    {"uuml", 0xFC},      {"Uuml", 0xDC},      {"scedil", 0x15F},   {"Scedil", 0x15E},
    {"gbreve", 0x11F},   {"Gbreve", 0x11E},   {"imath", 0x131},    {"inodot", 0x131},
    {"Idot", 0x130},     {"acirc", 0xE2},     {"Acirc", 0xC2},     {"icirc", 0xEE},
    {"Icirc", 0xCE},     {"ucirc", 0xFB},     {"Ucirc", 0xDB},     {"auml", 0xE4},
    {"Auml", 0xC4},      {"eacute", 0xE9},    {"Eacute", 0xC9},    {"egrave", 0xE8},
    {"agrave", 0xE0},    {"ocirc", 0xF4},
}};

bool is_digit(char c, bool hex) {
  return (c >= '0' && c <= '9') ||
         (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// A numeric reference as browsers read it: the XML reading, with U+00A0 as
// a plain space and the C1 range as windows-1252 (the common ones are quotes).
std::optional<char32_t> numeric_reference(std::string_view body) {
  // The body comes without "&#" and ";", but with the "x" of a hexadecimal reference.
  const auto value = xml::numeric_reference(body);
  if (!value) return std::nullopt;
  switch (*value) {
    case 0xA0: return U' ';
    case 0x80: return 0x20AC;
    case 0x91: return 0x2018;
    case 0x92: return 0x2019;
    case 0x93: return 0x201C;
    case 0x94: return 0x201D;
    case 0x96: return 0x2013;
    case 0x97: return 0x2014;
    default: return value;
  }
}

}  // namespace

// Copies plain stretches whole and decodes one reference per turn. In "a&#39;b" the "&" is at 1,
// so pos becomes 2 and end stops at 5; the body is "39", and reading goes on at 6, behind the
// semicolon.
void append_html_decoded(std::string& out, std::string_view raw) {
  for (std::size_t pos = 0; pos < raw.size();) {
    const std::size_t amp = raw.find('&', pos);
    if (amp == std::string_view::npos) {
      out.append(raw.substr(pos));
      return;
    }
    out.append(raw.substr(pos, amp - pos));
    pos = amp + 1;
    std::size_t end = pos;
    std::optional<char32_t> c;
    if (end < raw.size() && raw[end] == '#') {
      ++end;
      const bool hex = end < raw.size() && (raw[end] == 'x' || raw[end] == 'X');
      if (hex) ++end;
      while (end < raw.size() && is_digit(raw[end], hex)) ++end;
      c = numeric_reference(raw.substr(pos + 1, end - pos - 1));
    } else {
      // The name is the longest run of letters and digits, cut at ten characters, which is longer
      // than any name in the table.
      while (end < raw.size() && end - pos < 10 && (is_alpha(raw[end]) || is_digit(raw[end], false))) {
        ++end;
      }
      const std::string_view ref = raw.substr(pos, end - pos);
      // The comparison keeps case, because "Ccedil" and "ccedil" are different letters.
      for (const auto& [name, code] : named_references) {
        if (name == ref) c = code;
      }
      // Without the semicolon only the oldest few are references.
      const bool semicolon = end < raw.size() && raw[end] == ';';
      if (c && !semicolon && ref != "nbsp" && ref != "amp" && ref != "lt" && ref != "gt" &&
          ref != "quot") {
        c.reset();
      }
    }
    // Only the "&" is written here. pos already stands behind it, so the next turn copies the rest
    // of the failed reference as plain text and nothing is lost.
    if (!c) {
      out += '&';
      continue;
    }
    text::append_utf8(out, *c);
    pos = end + (end < raw.size() && raw[end] == ';' ? 1 : 0);
  }
}

// Names are stored in lower case and cut at 32 characters, so the caller must ask in lower case.
// Of duplicate attributes the first wins. An attribute without a value also gives "", which
// has_attribute tells apart from a missing one.
std::string_view HtmlTokenizer::attribute(std::string_view name) const {
  for (const auto& [n, v] : attributes_) {
    if (n == name) return v;
  }
  return {};
}

bool HtmlTokenizer::has_attribute(std::string_view name) const {
  for (const auto& [n, v] : attributes_) {
    if (n == name) return true;
  }
  return false;
}

// Stops at the "</" and not behind it, so that the following next() still delivers the closing tag
// as an end token. Without a closing tag the rest of the input is skipped.
void HtmlTokenizer::skip_raw_text(std::string_view closing) {
  while (pos_ < html_.size()) {
    const std::size_t lt = html_.find("</", pos_);
    if (lt == std::string_view::npos) break;
    if (starts_with_ignoring_case(html_, lt + 2, closing)) {
      pos_ = lt;
      return;
    }
    pos_ = lt + 2;
  }
  pos_ = html_.size();
}

HtmlTokenizer::Token HtmlTokenizer::next() {
  while (pos_ < html_.size()) {
    if (html_[pos_] != '<') {
      std::size_t lt = html_.find('<', pos_ + 1);
      if (lt == std::string_view::npos) lt = html_.size();
      text_ = html_.substr(pos_, lt - pos_);
      pos_ = lt;
      return Token::text;
    }
    // Must come before the "<!" test below, which would end a comment at its first ">" even when
    // that lies inside the comment. An unclosed comment swallows the rest of the input.
    if (html_.compare(pos_, 4, "<!--") == 0) {
      const std::size_t close = html_.find("-->", pos_ + 4);
      pos_ = close == std::string_view::npos ? html_.size() : close + 3;
      continue;
    }
    if (pos_ + 1 < html_.size() && (html_[pos_ + 1] == '!' || html_[pos_ + 1] == '?')) {
      const std::size_t close = html_.find('>', pos_ + 2);
      pos_ = close == std::string_view::npos ? html_.size() : close + 1;
      continue;
    }
    if (read_tag()) {
      if (!end_tag_ && (name_ == "script" || name_ == "style" || name_ == "textarea" ||
                        name_ == "title" || name_ == "xmp")) {
        skip_raw_text(name_);
      }
      return end_tag_ ? Token::end : Token::start;
    }
    // Not a tag: the "<" is text.
    text_ = html_.substr(pos_, 1);
    // Moving by one character keeps the loop advancing. "a < b" arrives as three text tokens: "a
    // ", "<" and " b".
    ++pos_;
    return Token::text;
  }
  return Token::eof;
}

// Expects pos_ on a "<". It works on the local p and sets pos_ only on success, so that after
// false the caller can still take the "<" as text.
bool HtmlTokenizer::read_tag() {
  std::size_t p = pos_ + 1;
  end_tag_ = p < html_.size() && html_[p] == '/';
  if (end_tag_) ++p;
  if (p >= html_.size() || !is_alpha(html_[p])) return false;
  name_.clear();
  while (p < html_.size() && !is_space(html_[p]) && html_[p] != '>' && html_[p] != '/') {
    // Characters past the 32nd are dropped but still stepped over, so a huge name costs no memory
    // and the tag's end is still found.
    if (name_.size() < 32) name_ += lower(html_[p]);
    ++p;
  }
  attributes_.clear();
  for (;;) {
    while (p < html_.size() && (is_space(html_[p]) || html_[p] == '/')) ++p;
    if (p >= html_.size()) break;
    if (html_[p] == '>') {
      ++p;
      break;
    }
    std::string attr;
    // A stray "=" stops this loop at once and leaves the name empty; the value branch below then
    // steps over it, so the outer loop cannot stall.
    while (p < html_.size() && !is_space(html_[p]) && html_[p] != '>' && html_[p] != '=' &&
           !(html_[p] == '/' && !attr.empty())) {
      if (attr.size() < 32) attr += lower(html_[p]);
      ++p;
    }
    while (p < html_.size() && is_space(html_[p])) ++p;
    std::string_view value;
    if (p < html_.size() && html_[p] == '=') {
      ++p;
      while (p < html_.size() && is_space(html_[p])) ++p;
      if (p < html_.size() && (html_[p] == '"' || html_[p] == '\'')) {
        const char quote = html_[p++];
        std::size_t close = html_.find(quote, p);
        // An unclosed quote takes the rest of the input as the value.
        if (close == std::string_view::npos) close = html_.size();
        value = html_.substr(p, close - p);
        p = close < html_.size() ? close + 1 : close;
      } else {
        // An unquoted value ends only at white space or ">", so the slashes of a path stay in it.
        const std::size_t start = p;
        while (p < html_.size() && !is_space(html_[p]) && html_[p] != '>') ++p;
        value = html_.substr(start, p - start);
      }
    }
    // Further attributes are parsed but not kept, since the end of the tag must still be found.
    if (attributes_.size() < 64) attributes_.emplace_back(std::move(attr), value);
  }
  pos_ = p;
  return true;
}

}  // namespace lib::workbook
