#pragma once

#include <cstddef>
#include <string_view>

#include "lib/text/utf8.hpp"

namespace lib::workbook::detail {

// The longest prefix of valid UTF-8 `text` that is at most `max_units`
// UTF-16 code units long, ending between characters, so a surrogate pair is
// never cut in half.
inline std::string_view utf16_prefix(std::string_view text, std::size_t max_units) noexcept {
  if (text.size() <= max_units) return text;  // each code unit takes at least one byte
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = text::decode_utf8(text, pos);
    units += c >= 0x10000 ? 2 : 1;
    if (units > max_units) return text.substr(0, start);
  }
  return text;
}

}  // namespace lib::workbook::detail
