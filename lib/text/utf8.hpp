#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lib::text {

inline constexpr char32_t replacement_character = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. A malformed or
// truncated sequence, an overlong form, a surrogate or a value above U+10FFFF
// yields U+FFFD and consumes one byte, so decoding always moves forward.
char32_t decode_utf8(std::string_view text, std::size_t& pos) noexcept;

// Length of the well-formed sequence starting at `pos`, or 0 when the bytes
// there are not one (the strict reading every other function builds on).
std::size_t utf8_sequence_length(std::string_view text, std::size_t pos) noexcept;

bool is_valid_utf8(std::string_view text) noexcept;

// Decodes the code point at `pos` as a browser does and moves past it: a
// maximal ill-formed subsequence gives one U+FFFD.
char32_t decode_utf8_replacing(std::string_view text, std::size_t& pos) noexcept;

// Strict decoding: nothing when any byte is not well-formed UTF-8.
std::optional<std::u32string> decode_utf8_strict(std::string_view text);

// Text as a browser's UTF-8 decoder gives it: every maximal ill-formed
// subsequence becomes one U+FFFD. Valid input comes back unchanged.
std::string to_valid_utf8(std::string_view text);

// Appends `code_point` as UTF-8; surrogates and values above U+10FFFF are
// written as U+FFFD, so the result is always valid.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace lib::text
