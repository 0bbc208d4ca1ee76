/*
 * A pull scanner: each call to next() reads one token from a borrowed buffer and reports a start
 * tag, end tag or text, leaving its details in members as views into that buffer. Input may come
 * in pieces. When a token is cut off, next() returns `more` without moving pos_, and resume()
 * supplies a buffer that begins at that same token. Names of open elements are copied into a stack
 * of their own, so nesting can be checked across buffers. Malformed markup throws.
 */
#include "lib/xml/scanner.hpp"

#include <array>
#include <cstring>

#include "lib/error.hpp"
#include "lib/xml/entities.hpp"

namespace lib::xml {

namespace {

// A tag with more attributes than this is garbage (lookups are linear).
constexpr std::size_t max_attributes = 4096;

constexpr bool is_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Names end at white space or markup; a table keeps the hot loop short.
constexpr std::array<bool, 256> name_chars = [] {
  // Bytes of 0x80 and above count as name characters, so names in UTF-8 pass without being
  // decoded.
  std::array<bool, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const char c = static_cast<char>(i);
    table[i] = !is_space(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' &&
               c != '\'';
  }
  return table;
}();

// The cast is needed because char may be signed, and a negative value would index outside the
// table.
bool is_name_char(char c) noexcept { return name_chars[static_cast<unsigned char>(c)]; }

// Scans a name from `p` to its end; `local` gets where its local part starts.
std::size_t scan_name(std::string_view text, std::size_t p, std::size_t& local) noexcept {
  local = p;
  for (; p < text.size() && is_name_char(text[p]); ++p) {
    if (text[p] == ':') local = p + 1;
  }
  return p;
}

std::size_t skip_spaces(std::string_view text, std::size_t p) noexcept {
  while (p < text.size() && is_space(text[p])) ++p;
  return p;
}

}  // namespace

// The text is not copied, so it must outlive its use here. A byte order mark is skipped only at
// this point, as resume() starts at the first byte it is given.
Scanner::Scanner(std::string_view xml, std::string failure, std::size_t max_depth, bool complete)
    : xml_(xml), failure_(std::move(failure)), max_depth_(max_depth), complete_(complete) {
  if (xml_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

// The new view has to begin with the first byte not yet consumed, since scanning restarts at 0.
// The open elements carry over, but text, names and attributes from earlier events still point
// into the old buffer.
void Scanner::resume(std::string_view xml, bool complete) {
  xml_ = xml;
  pos_ = 0;
  complete_ = complete;
}

void Scanner::fail(std::string_view why) const {
  throw Error(failure_ + std::string(why) + ".");
}

// Callers return through here before they move pos_, so the unfinished token is read again from
// its start after resume(). With complete input nothing more can arrive, and the same condition is
// an error.
Scanner::Event Scanner::incomplete(std::string_view why) const {
  if (complete_) fail(why);
  return Event::more;
}

// Open names lie end to end in one string, with the start of each in open_starts_. With "a" and
// "bc" open, the string is "abc" and the starts are 0 and 1; closing "bc" cuts it back to length
// 1.
void Scanner::close() {
  open_names_.resize(open_starts_.back());
  open_starts_.pop_back();
}

Scanner::Event Scanner::next() {
  // A self-closing tag owes an end event. It is delivered before any input is looked at, and name_
  // and local_ still hold that tag's name.
  if (pending_end_) {
    pending_end_ = false;
    close();
    return Event::end;
  }
  for (;;) {
    if (pos_ >= xml_.size()) {
      if (!complete_) return Event::more;
      if (!open_starts_.empty()) fail("belge yarıda kesilmiş");
      return Event::done;
    }
    if (xml_[pos_] != '<') {
      const void* lt = std::memchr(xml_.data() + pos_, '<', xml_.size() - pos_);
      // A run cut at the end may hold half a reference or line end.
      if (!lt && !complete_) return Event::more;
      const std::size_t end =
          lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - xml_.data()) : xml_.size();
      text_ = xml_.substr(pos_, end - pos_);
      cdata_ = false;
      pos_ = end;
      if (open_starts_.empty()) continue;  // white space around the root
      return Event::text;
    }
    // '\0' stands for a "<" that is the last byte in the buffer.
    const char second = pos_ + 1 < xml_.size() ? xml_[pos_ + 1] : '\0';
    if (second == '/') return read_end_tag();
    if (second == '!' || second == '?') {
      const auto event = read_markup();
      // Comments and processing instructions give nullopt and are passed over, as is CDATA outside
      // the root. `more` is handed on to the caller.
      if (!event || (*event == Event::text && open_starts_.empty())) continue;
      return *event;
    }
    if (second == '\0' && !complete_) return Event::more;
    return read_start_tag();
  }
}

// Comments, processing instructions (both skipped: nullopt) and CDATA.
std::optional<Scanner::Event> Scanner::read_markup() {
  const std::string_view rest = xml_.substr(pos_);
  // Too short to tell a CDATA section or comment from the rest yet.
  if (!complete_ && rest.size() < 9) return Event::more;
  if (rest.starts_with("<?")) {
    // The search starts after the opening, so "<?>" does not close itself; the offset 4 for
    // comments does the same for "<!-->".
    const auto end = rest.find("?>", 2);
    if (end == std::string_view::npos) return incomplete("işlem talimatı bitmiyor");
    pos_ += end + 2;
    return std::nullopt;
  }
  if (rest.starts_with("<!--")) {
    const auto end = rest.find("-->", 4);
    if (end == std::string_view::npos) return incomplete("açıklama bitmiyor");
    pos_ += end + 3;
    return std::nullopt;
  }
  if (rest.starts_with("<![CDATA[")) {
    const auto end = rest.find("]]>", 9);
    if (end == std::string_view::npos) return incomplete("CDATA bölümü bitmiyor");
    text_ = rest.substr(9, end - 9);
    cdata_ = true;
    pos_ += end + 3;
    return Event::text;
  }
  // What is left are other "<!" forms such as DOCTYPE, so no document can declare entities of its
  // own.
  fail("belge türü bildirimi kabul edilmiyor");
}

Scanner::Event Scanner::read_start_tag() {
  const std::string_view x = xml_;
  std::size_t local = 0;
  std::size_t p = scan_name(x, pos_ + 1, local);
  // A name that touches the end of the buffer may go on in the next one, so this is tested before
  // the name is judged.
  if (p >= x.size()) return incomplete("etiket bitmiyor");
  if (p == pos_ + 1) fail("etiket adı yok");
  const std::string_view name = x.substr(pos_ + 1, p - pos_ - 1);
  const std::string_view local_name = x.substr(local, p - local);
  attributes_.clear();
  bool self_closing = false;
  for (;;) {
    p = skip_spaces(x, p);
    if (p >= x.size()) return incomplete("etiket bitmiyor");
    if (x[p] == '>') {
      ++p;
      break;
    }
    if (x[p] == '/') {
      if (p + 1 >= x.size()) return incomplete("etiket bitmiyor");
      if (x[p + 1] != '>') fail("etiket bozuk");
      p += 2;
      self_closing = true;
      break;
    }
    const std::size_t attribute_start = p;
    p = scan_name(x, p, local);
    if (p == attribute_start) fail("öznitelik bozuk");
    Attribute attribute{x.substr(attribute_start, p - attribute_start),
                        x.substr(local, p - local), {}};
    p = skip_spaces(x, p);
    if (p >= x.size()) return incomplete("etiket bitmiyor");
    if (x[p] != '=') fail("öznitelik bozuk");
    p = skip_spaces(x, p + 1);
    if (p >= x.size()) return incomplete("etiket bitmiyor");
    if (x[p] != '"' && x[p] != '\'') fail("öznitelik tırnak içinde değil");
    // Only the quote character that opened the value closes it; the other kind may appear inside.
    const void* close = std::memchr(x.data() + p + 1, x[p], x.size() - p - 1);
    if (!close) return incomplete("öznitelik bitmiyor");
    const auto close_at = static_cast<std::size_t>(static_cast<const char*>(close) - x.data());
    attribute.value = x.substr(p + 1, close_at - p - 1);
    if (attribute.value.find('<') != std::string_view::npos) fail("öznitelikte '<' var");
    if (attributes_.size() >= max_attributes) fail("etikette çok fazla öznitelik var");
    attributes_.push_back(attribute);
    p = close_at + 1;
  }
  if (open_starts_.size() >= max_depth_) fail("öğeler çok derin iç içe");
  open_starts_.push_back(static_cast<std::uint32_t>(open_names_.size()));
  // The name is copied because the end tag may arrive after resume() has replaced the buffer.
  open_names_.append(name);
  name_ = name;
  local_ = local_name;
  // The element stays on the stack until next() delivers the pending end, so a self-closing
  // element looks open during its start event like any other.
  self_closing_ = pending_end_ = self_closing;
  pos_ = p;
  return Event::start;
}

Scanner::Event Scanner::read_end_tag() {
  const std::string_view x = xml_;
  std::size_t local = 0;
  const std::size_t name_end = scan_name(x, pos_ + 2, local);
  const std::size_t p = skip_spaces(x, name_end);
  if (p >= x.size()) return incomplete("kapanış etiketi bitmiyor");
  if (x[p] != '>' || name_end == pos_ + 2) fail("kapanış etiketi bozuk");
  const std::string_view name = x.substr(pos_ + 2, name_end - pos_ - 2);
  // The innermost open name is the tail of open_names_, from the last start to the end. Whole
  // names are compared, prefix included, so "a:b" is not closed by "b".
  if (open_starts_.empty() ||
      std::string_view(open_names_).substr(open_starts_.back()) != name) {
    fail("kapanış etiketi açılışla uyuşmuyor");
  }
  close();
  name_ = name;
  local_ = x.substr(local, name_end - local);
  self_closing_ = false;
  attributes_.clear();
  pos_ = p + 1;
  return Event::end;
}

// A name with a colon must match in full, while one without matches the local part under any
// prefix. The first match wins. The value is raw, with its references undecoded, and attributes_
// is emptied by the next start or end tag read.
std::optional<std::string_view> Scanner::attribute(std::string_view name) const noexcept {
  const bool qualified = name.find(':') != std::string_view::npos;
  for (const Attribute& a : attributes_) {
    if (qualified) {
      if (a.name == name) return a.value;
    } else if (a.local == name && a.name != "xmlns" && !a.name.starts_with("xmlns:")) {
      return a.value;
    }
  }
  return std::nullopt;
}

const std::string& Scanner::attribute_text(std::string_view name, std::string& out) const {
  // `out` is emptied first, so a buffer can be reused and a missing attribute gives the same empty
  // text as an empty one.
  out.clear();
  if (const auto raw = attribute(name)) append_decoded(out, *raw, Spacing::attribute);
  return out;
}

void Scanner::append_text(std::string& out) const {
  if (!cdata_) {
    append_decoded(out, text_, Spacing::content);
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

void Scanner::skip_element() {
  // Meant to be called right after a start event, with that element still open. The loop ends once
  // its end event has been taken, nested elements included; for a self-closing element that is the
  // pending end.
  const std::size_t target = depth() - 1;
  while (depth() > target || pending_end_) {
    const Event event = next();
    if (event == Event::done || event == Event::more) return;
  }
}

}  // namespace lib::xml
