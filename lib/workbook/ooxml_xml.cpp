/*
 * Scans XML as a pull parser over one buffer, which may be the whole document or a piece of it.
 * Each call to next() steps over one item and leaves its name, attributes or text as raw views
 * into the buffer, so these hold only while the buffer does and describe the latest event.
 * Entities and line ends are decoded only when text is asked for. An item cut off at the end of a
 * piece gives Event::more with the position still at its start; in a complete document it throws.
 */
#include "lib/workbook/ooxml_xml.hpp"

#include <cstring>

#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace lib::workbook::ooxml {

namespace {

bool is_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Prefixes are dropped without looking up their namespace: "x:row" and "row" are the same name.
std::string_view local_part(std::string_view qualified) noexcept {
  const auto colon = qualified.rfind(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code point of a character reference body ("#65", "#x41"), or -1.
long reference_value(std::string_view body) noexcept {
  // Only decimal and lowercase "x" forms count: "#x41" gives 4 * 16 + 1 = 65.
  if (body.size() < 2 || body[0] != '#') return -1;
  const bool hex = body[1] == 'x';
  std::size_t i = hex ? 2 : 1;
  if (i >= body.size()) return -1;
  long value = 0;
  for (; i < body.size(); ++i) {
    const int digit =
        hex ? hex_value(body[i]) : (body[i] >= '0' && body[i] <= '9' ? body[i] - '0' : -1);
    if (digit < 0) return -1;
    value = value * (hex ? 16 : 10) + digit;
    // Leaving at once keeps `value` from overflowing on a long run of digits.
    if (value > 0x10FFFF) return 0xFFFD;
  }
  return value;
}

// Appends `raw` with entities decoded; with `lines` set, CR LF and lone CR
// become LF first, as an XML parser normalises line ends of content.
void decode_into(std::string_view raw, std::string& out, bool lines) {
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t stop = i;
    while (stop < raw.size() && raw[stop] != '&' && !(lines && raw[stop] == '\r')) ++stop;
    // Copies the whole run up to the next special character in one go.
    out.append(raw.substr(i, stop - i));
    if (stop == raw.size()) break;
    // Reached only with `lines` set. A CR written as "&#13;" is decoded further down and so
    // survives.
    if (raw[stop] == '\r') {
      out += '\n';
      i = stop + 1;
      if (i < raw.size() && raw[i] == '\n') ++i;
      continue;
    }
    const auto semi = raw.find(';', stop + 1);
    // References are short; without a semicolon within 12 characters the ampersand is taken as
    // plain text.
    if (semi == std::string_view::npos || semi - stop > 12) {
      out += '&';
      i = stop + 1;
      continue;
    }
    const std::string_view body = raw.substr(stop + 1, semi - stop - 1);
    if (body == "lt") {
      out += '<';
    } else if (body == "gt") {
      out += '>';
    } else if (body == "amp") {
      out += '&';
    } else if (body == "quot") {
      out += '"';
    } else if (body == "apos") {
      // Here "#0" yields 0 and counts as no reference, so its ampersand is kept as text.
      out += '\'';
    } else if (const long code = reference_value(body); code > 0) {
      text::append_utf8(out, static_cast<char32_t>(code));
    } else {
      out += '&';
      i = stop + 1;
      continue;
    }
    // Continues after the semicolon, so decoded characters are not decoded again: "&amp;lt;" gives
    // "&lt;".
    i = semi + 1;
  }
}

}  // namespace

XmlScanner::XmlScanner(std::string_view xml, bool complete, bool at_start)
    : xml_(xml), complete_(complete) {
  // A byte order mark is skipped only at the start of the document, not at the start of a later
  // piece.
  if (at_start && xml_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

// The one place that decides what a missing terminator means: wait for more input, or fail when
// there is none to come.
XmlScanner::Event XmlScanner::incomplete(const char* what) const {
  if (complete_) fail(what);
  return Event::more;
}

void XmlScanner::fail(const char* what) {
  throw Error(std::string("Excel dosyası bozuk: XML okunamadı (") + what + ").");
}

// Loops because processing instructions and comments are stepped over without an event. A
// self-closing tag gives a start event and no end event, so callers that track depth have to look
// at its self-closing flag.
XmlScanner::Event XmlScanner::next() {
  for (;;) {
    if (pos_ >= xml_.size()) return complete_ ? Event::done : Event::more;
    if (xml_[pos_] != '<') {
      const void* lt = std::memchr(xml_.data() + pos_, '<', xml_.size() - pos_);
      // A run cut at the end may hold half an entity or line end.
      if (!lt && !complete_) return Event::more;
      const std::size_t end =
          lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - xml_.data()) : xml_.size();
      text_ = xml_.substr(pos_, end - pos_);
      cdata_ = false;
      pos_ = end;
      return Event::text;
    }
    // In a piece, even a finished short tag such as "</c>" waits when fewer than 9 bytes are left,
    // the length of "<![CDATA[".
    const std::string_view rest = xml_.substr(pos_);
    // Too short to tell a CDATA section or comment from the rest yet.
    if (!complete_ && rest.size() < 9) return Event::more;
    if (rest.starts_with("<?")) {
      const auto end = rest.find("?>");
      if (end == std::string_view::npos) return incomplete("işlem talimatı bitmiyor");
      pos_ += end + 2;
      continue;
    }
    if (rest.starts_with("<!--")) {
      // Searching from offset 4 keeps the dashes of the opening from serving as the close, as in
      // "<!-->".
      const auto end = rest.find("-->", 4);
      if (end == std::string_view::npos) return incomplete("açıklama bitmiyor");
      pos_ += end + 3;
      continue;
    }
    if (rest.starts_with("<![CDATA[")) {
      const auto end = rest.find("]]>", 9);
      if (end == std::string_view::npos) return incomplete("CDATA bitmiyor");
      text_ = rest.substr(9, end - 9);
      cdata_ = true;
      pos_ += end + 3;
      return Event::text;
    }
    // With declarations refused, no document can define entities of its own, so the five named
    // ones and character references are all that decoding has to know.
    if (rest.starts_with("<!")) fail("belge türü bildirimi kabul edilmiyor");
    if (rest.starts_with("</")) {
      const auto end = rest.find('>', 2);
      if (end == std::string_view::npos) return incomplete("etiket bitmiyor");
      std::string_view qualified = rest.substr(2, end - 2);
      while (!qualified.empty() && is_space(qualified.back())) qualified.remove_suffix(1);
      name_ = local_part(qualified);
      // Cleared so that a lookup after an end tag cannot find the attributes of an earlier start
      // tag.
      attributes_ = {};
      self_closing_ = false;
      pos_ += end + 1;
      return Event::end;
    }
    if (!parse_tag(pos_)) return incomplete("etiket bitmiyor");
    return Event::start;
  }
}

// Reads the start tag at `open` and returns false when the buffer ends first. The position moves
// only on success, but the name may already have changed by then.
bool XmlScanner::parse_tag(std::size_t open) {
  std::size_t i = open + 1;
  const std::size_t name_start = i;
  while (i < xml_.size() && !is_space(xml_[i]) && xml_[i] != '>' && xml_[i] != '/') ++i;
  if (i >= xml_.size()) return false;
  if (i == name_start) fail("etiket adı yok");
  name_ = local_part(xml_.substr(name_start, i - name_start));
  const std::size_t attributes_start = i;
  // '>' may stand inside a quoted value, so quotes are skipped whole.
  while (i < xml_.size() && xml_[i] != '>') {
    if (xml_[i] == '"' || xml_[i] == '\'') {
      const auto close = xml_.find(xml_[i], i + 1);
      if (close == std::string_view::npos) {
        // In a piece, the closing quote may still arrive.
        if (!complete_) return false;
        fail("öznitelik bitmiyor");
      }
      i = close + 1;
    } else {
      ++i;
    }
  }
  if (i >= xml_.size()) return false;
  // In "<a/>" the name stops at the slash, which is then cut off, leaving the attributes empty.
  self_closing_ = i > attributes_start && xml_[i - 1] == '/';
  attributes_ = xml_.substr(attributes_start, i - attributes_start - (self_closing_ ? 1 : 0));
  pos_ = i + 1;
  return true;
}

// Walks the list from its start on each call and hands out the first match undecoded. Prefixes are
// ignored, so "id" also finds "r:id", whichever stands first. `raw` is untouched when the result
// is false.
bool XmlScanner::attribute(std::string_view local_name, std::string_view& raw) const noexcept {
  const std::string_view a = attributes_;
  std::size_t i = 0;
  while (i < a.size()) {
    while (i < a.size() && is_space(a[i])) ++i;
    const std::size_t name_start = i;
    while (i < a.size() && a[i] != '=' && !is_space(a[i])) ++i;
    const std::string_view qualified = a.substr(name_start, i - name_start);
    while (i < a.size() && is_space(a[i])) ++i;
    // A name without a value ends the search, even if the wanted attribute follows it.
    if (i >= a.size() || a[i] != '=') return false;
    ++i;
    while (i < a.size() && is_space(a[i])) ++i;
    if (i >= a.size() || (a[i] != '"' && a[i] != '\'')) return false;
    const auto close = a.find(a[i], i + 1);
    if (close == std::string_view::npos) return false;
    // Namespace declarations (xmlns:r) are not attributes of the element.
    if (local_part(qualified) == local_name && !qualified.starts_with("xmlns")) {
      raw = a.substr(i + 1, close - i - 1);
      return true;
    }
    i = close + 1;
  }
  return false;
}

// A missing attribute and an empty one both give an empty string; callers that must tell them
// apart use attribute().
const std::string& XmlScanner::attribute_text(std::string_view local_name, std::string& out) const {
  out.clear();
  std::string_view raw;
  if (attribute(local_name, raw)) decode_into(raw, out, false);
  return out;
}

// Appends instead of replacing, since comments and CDATA sections split the text of one element
// into several events.
void XmlScanner::append_text(std::string& out) const {
  if (!cdata_) {
    decode_into(text_, out, true);
    return;
  }
  // CDATA holds no references: only its line ends change.
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] != '\r') {
      out += text_[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
  }
}

// For raw values taken from attribute(): references are decoded and line ends stay as they are.
void append_decoded(std::string_view raw, std::string& out) { decode_into(raw, out, false); }

// Text without "_x" is left alone, which spares the copy. Otherwise the result is built aside and
// swapped in, since an escape and its UTF-8 form differ in length.
void decode_escapes(std::string& text) {
  if (text.find("_x") == std::string::npos) return;
  auto unit_at = [&](std::size_t i) -> long {
    // An escape is exactly seven characters with four hex digits of either case; "_x41_" stays as
    // it is.
    if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_')
      return -1;
    long value = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
      const int digit = hex_value(text[k]);
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    return value;
  };
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const long unit = unit_at(i);
    if (unit < 0) {
      out += text[i++];
      continue;
    }
    i += 7;
    char32_t code = static_cast<char32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // "_xD83D__xDE00_" is one character, U+1F600, and uses up both escapes.
      const long low = unit_at(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
               (static_cast<char32_t>(low) - 0xDC00);
        i += 7;
      } else {
        code = text::replacement_character;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      code = text::replacement_character;
    }
    text::append_utf8(out, code);
  }
  text.swap(out);
}

// Compares exactly, so "TRUE" or a value with spaces around it reads as false.
bool is_true(std::string_view value) noexcept { return value == "1" || value == "true"; }

}  // namespace lib::workbook::ooxml
