/*
 * Turns raw XML text into decoded UTF-8 by copying plain runs whole and stopping only at
 * characters that need work. At an ampersand, append_decoded hands over to decode_reference, which
 * gives back the index to go on from and uses numeric_reference for the "&#" forms. Malformed
 * input never fails here: it is copied through or replaced.
 */
#include "lib/xml/entities.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "lib/text/utf8.hpp"

namespace lib::xml {

namespace {

int digit_value(char c, bool hex) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The semicolon is part of each name, so "&ltx" does not match and stays as written.
constexpr std::array<std::pair<std::string_view, char>, 5> predefined{{
    {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}}};

// Decodes the reference at raw[amp] ('&') into `out`; gives the index after
// it, or amp + 1 with "&" appended when it is none.
std::size_t decode_reference(std::string& out, std::string_view raw, std::size_t amp) {
  const std::string_view rest = raw.substr(amp + 1);
  if (rest.starts_with('#')) {
    std::size_t end = 1;
    if (end < rest.size() && (rest[end] == 'x' || rest[end] == 'X')) ++end;
    const bool hex = end == 2;
    while (end < rest.size() && digit_value(rest[end], hex) >= 0) ++end;
    if (end < rest.size() && rest[end] == ';') {
      if (const auto code = numeric_reference(rest.substr(1, end - 1))) {
        text::append_utf8(out, *code);
        // Skips "&", the `end` characters and ";": for "&#65;" `end` is 3, and the result is amp +
        // 5.
        return amp + end + 2;
      }
    }
  } else {
    for (const auto& [name, c] : predefined) {
      if (rest.starts_with(name)) {
        out += c;
        return amp + 1 + name.size();
      }
    }
  }
  out += '&';
  // Only the ampersand is consumed, so what follows is scanned afresh: "&&lt;" gives "&<".
  return amp + 1;
}

}  // namespace

std::optional<char32_t> numeric_reference(std::string_view body) noexcept {
  const bool hex = !body.empty() && (body[0] == 'x' || body[0] == 'X');
  if (hex) body.remove_prefix(1);
  if (body.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : body) {
    const int digit = digit_value(c, hex);
    if (digit < 0) return std::nullopt;
    // Saturates: any number of digits stays a (replaced) reference.
    if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  // The loop stops multiplying once the value is above 0x10FFFF, so it fits 32 bits and still ends
  // up here as out of range.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return text::replacement_character;
  }
  return static_cast<char32_t>(value);
}

void append_decoded(std::string& out, std::string_view raw, Spacing spacing) {
  const bool attribute = spacing == Spacing::attribute;
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t stop = i;
    while (stop < raw.size()) {
      const char c = raw[stop];
      if (c == '&' || c == '\r' || (attribute && (c == '\n' || c == '\t'))) break;
      ++stop;
    }
    out.append(raw, i, stop - i);
    if (stop == raw.size()) return;
    const char c = raw[stop];
    if (c == '&') {
      i = decode_reference(out, raw, stop);
      continue;
    }
    out += attribute ? ' ' : '\n';
    i = stop + 1;
    // CR LF has already produced its one character, so the LF is passed over.
    if (c == '\r' && i < raw.size() && raw[i] == '\n') ++i;
  }
}

}  // namespace lib::xml
