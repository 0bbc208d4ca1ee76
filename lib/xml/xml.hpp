#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace lib::xml {

struct ParseLimits {
  std::size_t max_bytes = std::size_t{256} << 20;
  std::size_t max_depth = 256;  // element nesting
};

// Parses a whole document for a lossless round trip: declaration, comments,
// processing instructions, CDATA and whitespace-only text are all kept;
// namespaces and prefixes stay as written, attributes in their order. A
// document type declaration (and so any entity declaration) is refused, as
// are nesting beyond the limit and malformed XML, each with a Turkish
// lib::Error. Input in UTF-16 or with a byte-order mark is converted to UTF-8.
pugi::xml_document parse(std::string_view text, const ParseLimits& limits = {});

// Writes a document or a subtree back as compact XML: nothing indented or
// reordered, the parsed declaration kept, so that parse and serialize
// round-trip. Characters XML 1.0 forbids and malformed UTF-8 never reach the
// output; carriage returns (and tabs and line feeds in attributes) are
// written as references so that they read back as they were.
std::string serialize(const pugi::xml_node& node);

// Whether XML 1.0 allows the character at all.
constexpr bool is_allowed_char(char32_t c) noexcept {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Valid UTF-8 with every character XML forbids removed.
std::string clean_text(std::string_view text);

// For writers that build XML as text: clean_text, then the markup characters
// escaped. Attribute values also get quotes and tab / line-break characters
// as references, so that a parser hands them back unchanged.
std::string escape_text(std::string_view text);
std::string escape_attribute(std::string_view text);

}  // namespace lib::xml
