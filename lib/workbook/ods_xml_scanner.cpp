#include "lib/workbook/ods_xml_scanner.hpp"

#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace lib::workbook::ods {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_name_char(char c) {
  return !is_space(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
}

// The code point of "#123" or "#x1F", if it is one XML allows.
std::optional<char32_t> char_reference(std::string_view ref) {
  if (ref.size() < 2 || ref[0] != '#') return std::nullopt;
  const bool hex = ref[1] == 'x' || ref[1] == 'X';
  std::string_view digits = ref.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  char32_t value = 0;
  for (char c : digits) {
    unsigned d;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (hex && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    value = value * (hex ? 16 : 10) + d;
  }
  if (value == 0 || value > 0x10FFFF) return std::nullopt;
  return value;
}

}  // namespace

void append_xml_decoded(std::string& out, std::string_view raw) {
  for (std::size_t pos = 0; pos < raw.size();) {
    const std::size_t amp = raw.find('&', pos);
    if (amp == std::string_view::npos) {
      out.append(raw.substr(pos));
      return;
    }
    out.append(raw.substr(pos, amp - pos));
    const std::size_t semi = raw.find(';', amp);
    if (semi == std::string_view::npos || semi - amp > 12) {
      out += '&';
      pos = amp + 1;
      continue;
    }
    const std::string_view ref = raw.substr(amp + 1, semi - amp - 1);
    if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "amp") out += '&';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (const auto c = char_reference(ref)) text::append_utf8(out, *c);
    else out.append(raw.substr(amp, semi - amp + 1));
    pos = semi + 1;
  }
}

XmlScanner::XmlScanner(std::string_view xml, std::size_t max_depth, std::string what)
    : xml_(xml), max_depth_(max_depth), what_(std::move(what)) {
  if (xml_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

void XmlScanner::fail(std::string_view why) const {
  throw Error(what_ + std::string(why) + ".");
}

std::optional<std::string_view> XmlScanner::attribute(std::string_view name) const {
  for (const auto& [n, v] : attributes_) {
    if (n == name) return v;
  }
  return std::nullopt;
}

const std::string& XmlScanner::attribute_text(std::string_view name, std::string& out) const {
  out.clear();
  if (const auto raw = attribute(name)) append_xml_decoded(out, *raw);
  return out;
}

void XmlScanner::append_text(std::string& out) const {
  if (cdata_) {
    out.append(text_);
  } else {
    append_xml_decoded(out, text_);
  }
}

XmlScanner::Token XmlScanner::next() {
  if (pending_end_) {
    pending_end_ = false;
    stack_.pop_back();
    return Token::end;
  }
  for (;;) {
    if (pos_ >= xml_.size()) {
      if (!stack_.empty()) fail("belge yarıda kesilmiş");
      return Token::eof;
    }
    if (xml_[pos_] != '<') {
      const std::size_t lt = xml_.find('<', pos_);
      const std::size_t end = lt == std::string_view::npos ? xml_.size() : lt;
      text_ = xml_.substr(pos_, end - pos_);
      cdata_ = false;
      pos_ = end;
      if (stack_.empty()) continue;  // white space around the root
      return Token::text;
    }
    const std::string_view rest = xml_.substr(pos_);
    if (rest.starts_with("<![CDATA[")) {
      const std::size_t close = xml_.find("]]>", pos_ + 9);
      if (close == std::string_view::npos) fail("CDATA bölümü kapanmamış");
      text_ = xml_.substr(pos_ + 9, close - pos_ - 9);
      cdata_ = true;
      pos_ = close + 3;
      if (stack_.empty()) fail("kök öğenin dışında metin var");
      return Token::text;
    }
    if (rest.starts_with("<!--") || rest.starts_with("<?") || rest.starts_with("<!")) {
      read_markup();
      continue;
    }
    return read_tag();
  }
}

void XmlScanner::read_markup() {
  const std::string_view rest = xml_.substr(pos_);
  std::string_view close = ">";
  if (rest.starts_with("<!--")) {
    close = "-->";
  } else if (rest.starts_with("<?")) {
    close = "?>";
  } else if (rest.size() >= 9 && (rest.substr(2, 7) == "DOCTYPE" || rest.substr(2, 7) == "doctype")) {
    fail("belge türü bildirimi kabul edilmiyor");
  }
  const std::size_t end = xml_.find(close, pos_ + 2);
  if (end == std::string_view::npos) fail("açıklama ya da talimat kapanmamış");
  pos_ = end + close.size();
}

XmlScanner::Token XmlScanner::read_tag() {
  ++pos_;  // '<'
  const bool closing = pos_ < xml_.size() && xml_[pos_] == '/';
  if (closing) ++pos_;
  const std::size_t name_start = pos_;
  while (pos_ < xml_.size() && is_name_char(xml_[pos_])) ++pos_;
  name_ = xml_.substr(name_start, pos_ - name_start);
  if (name_.empty()) fail("etiket adı yok");
  if (closing) {
    while (pos_ < xml_.size() && is_space(xml_[pos_])) ++pos_;
    if (pos_ >= xml_.size() || xml_[pos_] != '>') fail("kapanış etiketi bozuk");
    ++pos_;
    if (stack_.empty() || stack_.back() != name_) fail("kapanış etiketi açılışla uyuşmuyor");
    stack_.pop_back();
    return Token::end;
  }
  attributes_.clear();
  for (;;) {
    while (pos_ < xml_.size() && is_space(xml_[pos_])) ++pos_;
    if (pos_ >= xml_.size()) fail("etiket kapanmamış");
    const char c = xml_[pos_];
    if (c == '>') {
      ++pos_;
      break;
    }
    if (c == '/') {
      if (pos_ + 1 >= xml_.size() || xml_[pos_ + 1] != '>') fail("etiket bozuk");
      pos_ += 2;
      pending_end_ = true;
      break;
    }
    const std::size_t attr_start = pos_;
    while (pos_ < xml_.size() && is_name_char(xml_[pos_])) ++pos_;
    const std::string_view attr = xml_.substr(attr_start, pos_ - attr_start);
    while (pos_ < xml_.size() && is_space(xml_[pos_])) ++pos_;
    if (attr.empty() || pos_ >= xml_.size() || xml_[pos_] != '=') fail("öznitelik bozuk");
    ++pos_;
    while (pos_ < xml_.size() && is_space(xml_[pos_])) ++pos_;
    if (pos_ >= xml_.size() || (xml_[pos_] != '"' && xml_[pos_] != '\'')) fail("öznitelik bozuk");
    const char quote = xml_[pos_++];
    const std::size_t value_end = xml_.find(quote, pos_);
    if (value_end == std::string_view::npos) fail("öznitelik kapanmamış");
    const std::string_view value = xml_.substr(pos_, value_end - pos_);
    if (value.find('<') != std::string_view::npos) fail("öznitelikte '<' var");
    // Lookups are linear: a tag with thousands of attributes is garbage.
    if (attributes_.size() >= 4096) fail("etikette çok fazla öznitelik var");
    attributes_.emplace_back(attr, value);
    pos_ = value_end + 1;
  }
  if (stack_.size() >= max_depth_) fail("öğeler çok derin iç içe");
  stack_.push_back(name_);
  return Token::start;
}

void XmlScanner::skip_element() {
  const std::size_t target = stack_.size() - 1;
  while (stack_.size() > target || pending_end_) {
    if (next() == Token::eof) return;
  }
}

}  // namespace lib::workbook::ods
