#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lib::text {

// The text encodings incoming files arrive in. The single-byte ones follow
// the browser's decoder: bytes a Windows code page leaves undefined map to the
// C1 control of the same value; the three holes of code page 857 give U+FFFD.
enum class Encoding {
  utf8,
  utf16le,
  utf16be,
  windows1252,
  windows1254,
  iso8859_15,
  cp437,  // DOS Latin US, how ZIP tools read names without the UTF-8 flag
  cp857,  // DOS Turkish, names written by Turkish Windows' built-in ZIP tool
};

// Decodes `bytes` to UTF-8 as a browser's TextDecoder does: a byte-order mark
// of the same encoding at the start is dropped and malformed input becomes
// U+FFFD. Never fails.
std::string decode(std::string_view bytes, Encoding encoding);

// The encoding a charset label names (mail headers, XML declarations, HTML
// meta tags), matched as the browser matches labels: ASCII case ignored,
// surrounding white space ignored. ISO-8859-9 is read as windows-1254 and
// ISO-8859-1 and US-ASCII as windows-1252, as browsers do.
std::optional<Encoding> encoding_from_label(std::string_view label);

bool is_single_byte(Encoding encoding) noexcept;

// The character a byte stands for in a single-byte encoding; for the others,
// bytes below 0x80 are themselves and the rest U+FFFD.
char32_t single_byte_char(Encoding encoding, unsigned char byte) noexcept;

// The byte that stands for `c` in a single-byte encoding, if any.
std::optional<unsigned char> single_byte_code(Encoding encoding, char32_t c) noexcept;

}  // namespace lib::text
