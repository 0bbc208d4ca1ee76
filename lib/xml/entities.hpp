#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lib::xml {

// The character of a numeric reference, given the text between "&#" and
// ";": decimal digits, or hexadecimal ones after "x" (or "X", which XML does
// not allow but some writers use). Zero, surrogates and values beyond
// U+10FFFF read as U+FFFD, so no reference yields malformed UTF-8; nullopt
// when `body` is no numeric reference at all.
std::optional<char32_t> numeric_reference(std::string_view body) noexcept;

// How literal white space reaches decoded text, as an XML parser hands it
// over: in content CR LF and a lone CR become LF; in an attribute value each
// tab, line feed and CR (CR LF as one) becomes a space. References such as
// &#10; are kept as the characters they name.
enum class Spacing { content, attribute };

// Appends `raw` with the five predefined entities and numeric references
// decoded. Anything else after "&" (an unknown entity, a malformed
// reference) is kept as written.
void append_decoded(std::string& out, std::string_view raw, Spacing spacing = Spacing::content);

}  // namespace lib::xml
