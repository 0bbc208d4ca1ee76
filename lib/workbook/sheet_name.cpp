/*
 * Turns arbitrary text into sheet names a workbook can hold and keeps them distinct. A name is
 * first cleaned by itself, then compared with others through a folded key, so names that differ in
 * case alone collide. On a collision, numbered suffixes are tried until the key is free. Folding
 * touches the key alone: returned names keep their own letter case.
 */
#include "lib/workbook/sheet_name.hpp"

#include <unordered_set>

#include "lib/text/utf8.hpp"
#include "lib/workbook/xlsx_writer_text.hpp"
#include "lib/xml/xml.hpp"

namespace lib::workbook {

namespace {

bool is_replaced(char c) {
  switch (c) {
    case '\\': case '/': case ':': case '?': case '*': case '[': case ']':
    case '\t': case '\n': case '\r':
      return true;
    default:
      return false;
  }
}

std::string_view trim_apostrophes(std::string_view name) {
  while (!name.empty() && name.front() == '\'') name.remove_prefix(1);
  while (!name.empty() && name.back() == '\'') name.remove_suffix(1);
  return name;
}

// Simple (one-to-one) lower case for the scripts sheet names are likely to
// use; dotted capital I and dotless i both fold to "i".
char32_t fold(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c == 0x130 || c == 0x131) return 'i';
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x178) return 0xFF;
    if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // Cases alternate here, but which parity is upper depends on the block: odd U+0139 goes to
    // U+013A, while even U+0100 goes to U+0101.
    const bool odd_is_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (odd_is_upper) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                 // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::string with_suffix(std::string_view name, std::size_t n) {
  const std::string suffix = " (" + std::to_string(n) + ")";
  // The name gives way to the suffix: " (2)" leaves it 27 units, " (10)" leaves 26.
  std::string out(detail::utf16_prefix(name, k_max_sheet_name_length - suffix.size()));
  out += suffix;
  return out;
}

}  // namespace

std::string clean_sheet_name(std::string_view name, std::size_t position) {
  std::string cleaned = xml::clean_text(name);
  // Going byte by byte is sound in UTF-8: the replaced characters are ASCII, and no byte of a
  // multi-byte character is.
  for (char& c : cleaned) {
    if (is_replaced(c)) c = '_';
  }
  std::string_view view = trim_apostrophes(cleaned);
  // Trimmed again because the cut can leave an apostrophe last, as when the 31st unit is one.
  view = trim_apostrophes(detail::utf16_prefix(view, k_max_sheet_name_length));
  if (view.empty()) return "Sayfa" + std::to_string(position);
  return std::string(view);
}

std::string sheet_name_key(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    text::append_utf8(key, fold(text::decode_utf8(name, pos)));
  }
  return key;
}

std::string unique_sheet_name(std::string_view name, const std::vector<std::string>& taken) {
  std::unordered_set<std::string> keys;
  for (const std::string& t : taken) keys.insert(sheet_name_key(t));
  if (!keys.count(sheet_name_key(name))) return std::string(name);
  for (std::size_t n = 2;; ++n) {
    std::string candidate = with_suffix(name, n);
    if (!keys.count(sheet_name_key(candidate))) return candidate;
  }
}

std::vector<std::string> clean_sheet_names(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  out.reserve(names.size());
  std::unordered_set<std::string> keys;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string base = clean_sheet_name(names[i], i + 1);
    std::string name = base;
    // Each try starts from the base, so suffixes don't pile up: "A", "a", "A (2)" become "A", "a
    // (2)", "A (2) (2)".
    for (std::size_t n = 2; keys.count(sheet_name_key(name)); ++n) name = with_suffix(base, n);
    keys.insert(sheet_name_key(name));
    out.push_back(std::move(name));
  }
  return out;
}

}  // namespace lib::workbook
