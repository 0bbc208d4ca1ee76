#pragma once

#include <cstddef>
#include <string_view>

namespace lib::text {

inline constexpr char32_t replacement_character = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. A malformed or
// truncated sequence, an overlong form, a surrogate or a value above U+10FFFF
// yields U+FFFD and consumes one byte, so decoding always moves forward.
char32_t decode_utf8(std::string_view text, std::size_t& pos) noexcept;

}  // namespace lib::text
