#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lib::text {

// Conversions between UTF-8 and UTF-16 code units. Malformed UTF-8 and
// unpaired surrogates become U+FFFD.
std::u16string to_utf16(std::string_view utf8);
std::string from_utf16(std::u16string_view utf16);

// Decodes UTF-16 bytes in the given byte order as a browser's decoder does:
// an odd last byte and unpaired surrogates become U+FFFD. A byte-order mark
// is kept; callers that want it dropped use lib::text::decode.
std::string utf16le_to_utf8(std::string_view bytes);
std::string utf16be_to_utf8(std::string_view bytes);

// The length JavaScript reports for the text: UTF-16 code units.
std::size_t utf16_length(std::string_view utf8) noexcept;

// JavaScript's String.prototype.slice over code units: negative indices count
// from the end, both ends are clamped. A surrogate pair cut in half leaves a
// lone surrogate in JavaScript; here that half becomes U+FFFD.
std::string utf16_slice(std::string_view utf8, std::ptrdiff_t begin, std::ptrdiff_t end);
std::string utf16_slice(std::string_view utf8, std::ptrdiff_t begin);

}  // namespace lib::text
