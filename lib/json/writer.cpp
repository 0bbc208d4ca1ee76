/*
 * Appends JSON to one growing string, with each call adding its piece straight away. Every value
 * and key first passes through a shared step that decides whether a comma is due, using one flag
 * per open container and a mark left by the last key. Begin and end calls must pair up, since each
 * end drops the flag its begin pushed.
 */
#include "lib/json/writer.hpp"

#include <cmath>

#include "lib/text/js_number.hpp"
#include "lib/text/utf8.hpp"

namespace lib::json {

void append_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) {
      const std::size_t length = text::utf8_sequence_length(text, pos);
      if (length == 0) {
        // `pos` is not moved in this branch, so the loop relies on the decoding call to step past
        // the malformed bytes.
        text::append_utf8(out, text::decode_utf8_replacing(text, pos));
      } else {
        out.append(text.substr(pos, length));
        pos += length;
      }
      continue;
    }
    ++pos;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// In {"a":1,"b":2} the key "b" finds the flag set and writes the comma; its value then only clears
// the key mark, so none follows the colon. At the top level there is no flag and no comma.
void Writer::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!has_member_.empty()) {
    if (has_member_.back()) out_ += ',';
    has_member_.back() = true;
  }
}

Writer& Writer::begin_object() {
  before_value();
  out_ += '{';
  has_member_.push_back(false);
  return *this;
}

Writer& Writer::end_object() {
  out_ += '}';
  has_member_.pop_back();
  return *this;
}

Writer& Writer::begin_array() {
  before_value();
  out_ += '[';
  has_member_.push_back(false);
  return *this;
}

Writer& Writer::end_array() {
  out_ += ']';
  has_member_.pop_back();
  return *this;
}

Writer& Writer::key(std::string_view name) {
  before_value();
  append_string(out_, name);
  out_ += ':';
  after_key_ = true;
  return *this;
}

Writer& Writer::value(std::string_view text) {
  before_value();
  append_string(out_, text);
  return *this;
}

Writer& Writer::value(double number) {
  before_value();
  out_ += std::isfinite(number) ? text::js_number_to_string(number) : "null";
  return *this;
}

Writer& Writer::value(bool flag) {
  before_value();
  out_ += flag ? "true" : "false";
  return *this;
}

Writer& Writer::null() {
  before_value();
  out_ += "null";
  return *this;
}

// Only the comma handling applies here; the text is neither checked nor escaped.
Writer& Writer::raw(std::string_view json) {
  before_value();
  out_.append(json);
  return *this;
}

}  // namespace lib::json
