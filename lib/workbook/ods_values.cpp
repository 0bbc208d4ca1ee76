#include "lib/workbook/ods_values.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "lib/text/civil_date.hpp"

namespace lib::workbook::ods {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads up to `max_digits` digits at `pos` as an integer.
std::optional<std::int64_t> read_int(std::string_view s, std::size_t& pos, std::size_t max_digits) {
  const std::size_t start = pos;
  std::int64_t value = 0;
  while (pos < s.size() && is_digit(s[pos]) && pos - start < max_digits) {
    value = value * 10 + (s[pos] - '0');
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> parse_xml_double(std::string_view text) {
  text = trim(text);
  // Only the characters of a decimal number, so strtod never sees hex,
  // "inf" or "nan", and the copy stays small.
  if (text.empty() || text.size() > 64) return std::nullopt;
  for (char c : text) {
    if (!is_digit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return std::nullopt;
  }
  char buffer[65];
  text.copy(buffer, text.size());
  buffer[text.size()] = '\0';
  char* end = nullptr;
  const double value = std::strtod(buffer, &end);
  if (end != buffer + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<DateValue> parse_iso_date(std::string_view text) {
  text = trim(text);
  std::size_t pos = 0;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (negative) ++pos;
  const auto year = read_int(text, pos, 6);
  if (!year || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  const auto month = read_int(text, pos, 2);
  if (!month || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  const auto day = read_int(text, pos, 2);
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  const std::int64_t y = negative ? -*year : *year;
  // Serial 0 is 1899-12-30, so that 1900-03-01 onwards matches the 1900
  // system; the days before it are one less, as that system counts a
  // 29 February 1900 that never was.
  double serial = static_cast<double>(lib::text::days_from_civil(y, *month, *day) - lib::text::days_from_civil(1899, 12, 30));
  if (serial >= 1 && serial < 61) serial -= 1;
  DateValue result;
  if (pos < text.size() && text[pos] == 'T') {
    ++pos;
    const auto h = read_int(text, pos, 2);
    if (!h || pos >= text.size() || text[pos++] != ':') return std::nullopt;
    const auto m = read_int(text, pos, 2);
    if (!m) return std::nullopt;
    double seconds = 0;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      std::size_t end = pos;
      while (end < text.size() && (is_digit(text[end]) || text[end] == '.')) ++end;
      const auto s = parse_xml_double(text.substr(pos, end - pos));
      if (!s) return std::nullopt;
      seconds = *s;
      pos = end;
    }
    const double fraction = (static_cast<double>(*h) * 3600 + static_cast<double>(*m) * 60 + seconds) / 86400;
    result.has_time = fraction != 0;
    serial += fraction;
  }
  result.serial = serial;
  return result;
}

std::optional<double> parse_iso_duration(std::string_view text) {
  text = trim(text);
  std::size_t pos = 0;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (negative) ++pos;
  if (pos >= text.size() || text[pos++] != 'P') return std::nullopt;
  double days = 0;
  bool in_time = false;
  bool any = false;
  while (pos < text.size()) {
    if (text[pos] == 'T') {
      in_time = true;
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && (is_digit(text[end]) || text[end] == '.')) ++end;
    if (end == pos || end >= text.size()) return std::nullopt;
    const auto number = parse_xml_double(text.substr(pos, end - pos));
    if (!number) return std::nullopt;
    const char unit = text[end];
    if (unit == 'D' && !in_time) days += *number;
    else if (unit == 'H' && in_time) days += *number / 24;
    else if (unit == 'M' && in_time) days += *number / 1440;
    else if (unit == 'S' && in_time) days += *number / 86400;
    else return std::nullopt;  // years and months have no fixed length
    any = true;
    pos = end + 1;
  }
  if (!any) return std::nullopt;
  return negative ? -days : days;
}

std::optional<double> length_to_pixels(std::string_view text) {
  text = trim(text);
  std::size_t unit = text.size();
  while (unit > 0 && (text[unit - 1] < '0' || text[unit - 1] > '9') && text[unit - 1] != '.') --unit;
  const auto number = parse_xml_double(text.substr(0, unit));
  if (!number || *number < 0) return std::nullopt;
  const std::string_view u = text.substr(unit);
  double factor;
  if (u == "in") factor = 96;
  else if (u == "cm") factor = 96 / 2.54;
  else if (u == "mm") factor = 96 / 25.4;
  else if (u == "pt") factor = 96.0 / 72;
  else if (u == "pc") factor = 16;
  else if (u == "px") factor = 1;
  else return std::nullopt;
  return *number * factor;
}

}  // namespace lib::workbook::ods
