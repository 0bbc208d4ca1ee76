/*
 * Converts text between UTF-8 and UTF-16, and measures or cuts UTF-8 text in UTF-16 code units.
 * Decoding from UTF-16 goes through decode_units, which fetches units by callback, so strings and
 * raw bytes of either order share one pairing loop. Length and slice build no UTF-16 copy; they
 * walk the UTF-8 text and count one or two units per code point.
 */
#include "lib/text/utf16.hpp"

#include <algorithm>

#include "lib/text/utf8.hpp"

namespace lib::text {

namespace {

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// next_unit may be called more than once for the same index, because the loop looks ahead for a
// low surrogate, so it must give the same answer each time.
template <typename NextUnit>
std::string decode_units(std::size_t count, NextUnit next_unit) {
  std::string out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t unit = next_unit(i);
    if (is_high_surrogate(unit) && i + 1 < count && is_low_surrogate(next_unit(i + 1))) {
      // Each surrogate carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next_unit(i + 1) - 0xDC00));
      ++i;
    } else {
      append_utf8(out, unit);  // a lone surrogate is written as U+FFFD
    }
  }
  return out;
}

std::string decode_bytes(std::string_view bytes, bool little_endian) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::string out = decode_units(bytes.size() / 2, [&](std::size_t i) {
    return little_endian ? static_cast<char32_t>(byte(2 * i) | (byte(2 * i + 1) << 8))
                         : static_cast<char32_t>((byte(2 * i) << 8) | byte(2 * i + 1));
  });
  if (bytes.size() % 2 != 0) append_utf8(out, replacement_character);
  return out;
}

std::size_t units_of(char32_t code_point) { return code_point >= 0x10000 ? 2 : 1; }

}  // namespace

std::u16string to_utf16(std::string_view utf8) {
  std::u16string out;
  // An upper bound, as no code point takes more UTF-16 units than it had UTF-8 bytes.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = decode_utf8(utf8, pos);
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string from_utf16(std::u16string_view utf16) {
  return decode_units(utf16.size(), [&](std::size_t i) { return char32_t{utf16[i]}; });
}

std::string utf16le_to_utf8(std::string_view bytes) { return decode_bytes(bytes, true); }
std::string utf16be_to_utf8(std::string_view bytes) { return decode_bytes(bytes, false); }

std::size_t utf16_length(std::string_view utf8) noexcept {
  std::size_t length = 0;
  for (std::size_t pos = 0; pos < utf8.size();) length += units_of(decode_utf8(utf8, pos));
  return length;
}

std::string utf16_slice(std::string_view utf8, std::ptrdiff_t begin, std::ptrdiff_t end) {
  const auto length = static_cast<std::ptrdiff_t>(utf16_length(utf8));
  const auto clamp = [length](std::ptrdiff_t index) {
    // With a length of 5, index -2 becomes 3, -9 becomes 0 and 8 becomes 5.
    return index < 0 ? std::max<std::ptrdiff_t>(length + index, 0) : std::min(index, length);
  };
  begin = clamp(begin);
  end = clamp(end);
  std::string out;
  if (begin >= end) return out;
  std::ptrdiff_t unit = 0;
  for (std::size_t pos = 0; pos < utf8.size() && unit < end;) {
    const std::size_t start = pos;
    const char32_t c = decode_utf8(utf8, pos);
    const auto width = static_cast<std::ptrdiff_t>(units_of(c));
    const std::ptrdiff_t first = unit, last = unit + width;  // units [first, last)
    unit = last;
    if (last <= begin) continue;
    // Copied whole only if all its units fall inside the slice. In "a" followed by U+1F600 the
    // pair holds units 1 and 2, so a slice from 0 to 2 keeps "a" and only half of the pair.
    if (first >= begin && last <= end) {
      if (c == replacement_character) {
        append_utf8(out, c);  // malformed input leaves as U+FFFD, as it was counted
      } else {
        out.append(utf8.substr(start, pos - start));
      }
    } else {
      append_utf8(out, replacement_character);  // half of a surrogate pair
    }
  }
  return out;
}

std::string utf16_slice(std::string_view utf8, std::ptrdiff_t begin) {
  return utf16_slice(utf8, begin, static_cast<std::ptrdiff_t>(utf16_length(utf8)));
}

}  // namespace lib::text
