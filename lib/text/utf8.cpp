/*
 * Decodes, checks, repairs and writes UTF-8. Malformed input is stepped over in two ways:
 * decode_utf8 moves one byte, while decode_utf8_replacing and to_valid_utf8 skip the whole run
 * that ill_formed_length measures. utf8_sequence_length uses the same measurement to recognise
 * well-formed sequences, and the strict functions build on it. Functions that take a position need
 * it to lie inside the text, which the loops here test first.
 */
#include "lib/text/utf8.hpp"

namespace lib::text {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

unsigned char byte_at(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

// Number of bytes of the maximal ill-formed subsequence at `pos` (at least
// one): the lead byte and the continuation bytes that could still have
// completed it, as the WHATWG decoder counts them.
std::size_t ill_formed_length(std::string_view text, std::size_t pos) {
  const unsigned char lead = byte_at(text, pos);
  std::size_t need = 0;
  // The narrowed range applies to the second byte alone. It shuts out overlong forms after 0xE0
  // and 0xF0, surrogates after 0xED and values above U+10FFFF after 0xF4.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  std::size_t used = 1;
  // For E2 82 41 the lead and 82 are accepted and 41 stops the loop, giving 2. For ED A0 80 the
  // second byte is already out of range, giving 1.
  for (std::size_t i = 0; i < need && pos + used < text.size(); ++i) {
    const unsigned char byte = byte_at(text, pos + used);
    if (byte < low || byte > high) break;
    low = 0x80, high = 0xBF;
    ++used;
  }
  return used;
}

}  // namespace

// pos must be below text.size(), since the lead byte is read without a test.
char32_t decode_utf8(std::string_view text, std::size_t& pos) noexcept {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code_point = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code_point = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code_point = lead & 0x07u, minimum = 0x10000;
  } else {
    ++pos;
    return replacement_character;
  }
  // Checked before the loop so that it cannot read past the end of the text.
  if (text.size() - pos < length) {
    ++pos;
    return replacement_character;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!is_continuation(byte)) {
      // Moves past the lead byte only, so the byte that broke the sequence is read afresh by the
      // next call.
      ++pos;
      return replacement_character;
    }
    code_point = (code_point << 6) | (byte & 0x3Fu);
  }
  // Overlong forms fail against the minimum: C0 80 decodes to 0, but a two-byte form must reach
  // 0x80.
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    ++pos;
    return replacement_character;
  }
  pos += length;
  return code_point;
}

std::size_t utf8_sequence_length(std::string_view text, std::size_t pos) noexcept {
  const unsigned char lead = byte_at(text, pos);
  if (lead < 0x80) return 1;
  const std::size_t length = ill_formed_length(text, pos);
  // A sequence is well-formed exactly when every byte its lead asks for was
  // accepted by the same range checks.
  const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // E2 82 AC is accepted in full and gives 3; if the text ends after E2 82, two bytes are accepted
  // where three are wanted, and the answer is 0.
  return length == want && lead >= 0xC2 && lead <= 0xF4 ? length : 0;
}

bool is_valid_utf8(std::string_view text) noexcept {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8_sequence_length(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::optional<std::u32string> decode_utf8_strict(std::string_view text) {
  // Checking the whole text first means that a U+FFFD in the result was really in the input and
  // does not stand for an error.
  if (!is_valid_utf8(text)) return std::nullopt;
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) out += decode_utf8(text, pos);
  return out;
}

char32_t decode_utf8_replacing(std::string_view text, std::size_t& pos) noexcept {
  if (utf8_sequence_length(text, pos) != 0) return decode_utf8(text, pos);
  pos += ill_formed_length(text, pos);
  return replacement_character;
}

std::string to_valid_utf8(std::string_view text) {
  std::string out;
  // Only a starting size: a single bad byte grows to the three bytes of U+FFFD.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = utf8_sequence_length(text, pos);
    if (length != 0) {
      out.append(text.substr(pos, length));
      pos += length;
    } else {
      append_utf8(out, replacement_character);
      pos += ill_formed_length(text, pos);
    }
  }
  return out;
}

void append_utf8(std::string& out, char32_t code_point) {
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    code_point = replacement_character;
  }
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // U+20AC splits into 0x2, 0x02 and 0x2C, which gives the bytes E2 82 AC.
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace lib::text
