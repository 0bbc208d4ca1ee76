#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/text/utf8.hpp"

// Text pieces shared by the parts of the .xlsx writer.
namespace lib::workbook::detail {

inline constexpr std::string_view k_declaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr std::string_view k_main_ns =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view k_relationships_ns =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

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

inline char* put(char* p, std::string_view text) { return std::copy(text.begin(), text.end(), p); }

inline void append_uint(std::string& out, std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Room put_number needs: the longest JavaScript number text is 24 characters.
inline constexpr std::size_t k_number_room = 32;

// Numbers as JavaScript prints them, into at least k_number_room bytes.
char* put_number(char* p, double value);

inline void append_number(std::string& out, double value) {
  char buffer[k_number_room];
  out.append(buffer, put_number(buffer, value));
}

// Sizes, widths and margins; they are finite by the time they get here.
inline std::string number_text(double value) {
  std::string out;
  append_number(out, value);
  return out;
}

inline void append_attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

// The opening tag of a part's root element in the main namespace, with the
// relationships prefix when the part refers to others.
inline void append_root(std::string& out, std::string_view element, bool relationships) {
  out += k_declaration;
  out += '<';
  out += element;
  out += " xmlns=\"";
  out += k_main_ns;
  if (relationships) {
    out += "\" xmlns:r=\"";
    out += k_relationships_ns;
  }
  out += '"';
}

}  // namespace lib::workbook::detail
