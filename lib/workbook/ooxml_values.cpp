/*
 * Turns the text of cells and attributes into numbers, day serials and plain strings. The parsers
 * trim white space, walk the text once and return false unless all of it fits the expected form,
 * apart from a date's zone suffix, which is not examined. The number parser does short decimals
 * with exact arithmetic and leaves the rest to strtod. Escape decoding works in place and cannot
 * fail: what is no escape stays as text.
 */
#include "lib/workbook/ooxml_values.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "lib/text/civil_date.hpp"
#include "lib/text/utf8.hpp"

namespace lib::workbook::ooxml {

namespace {

constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

std::string_view trim(std::string_view text) noexcept {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `pos`.
bool take_digits(std::string_view text, std::size_t& pos, std::size_t count,
                 unsigned& out) noexcept {
  // The cursor moves only when all digits are there; a failed call leaves it in place but may have
  // changed `out`.
  if (pos + count > text.size()) return false;
  out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!is_digit(text[pos + i])) return false;
    out = out * 10 + static_cast<unsigned>(text[pos + i] - '0');
  }
  pos += count;
  return true;
}

}  // namespace

// Collects up to 19 significant digits as an integer and a power of ten to scale it by: "12.50"
// becomes 1250 and -2, hence 1250 / 100 = 12.5. `out` is written only on success.
bool parse_number(std::string_view text, double& out) {
  text = trim(text);
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::uint64_t mantissa = 0;
  int significant = 0, exponent = 0, digits = 0;
  for (; i < text.size() && is_digit(text[i]); ++i, ++digits) {
    // Leading zeros use up none of the 19 digits but still count in `digits`, so that "0" is
    // accepted and "." is not.
    if (mantissa == 0 && text[i] == '0') continue;
    if (significant < 19) {
      mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
      ++significant;
    } else {
      ++exponent;  // digits beyond 19 only scale; the slow path reads them exactly
      // 19 digits always fit in 64 bits. The value 20 marks the mantissa as cut, which rules out
      // the fast path.
      significant = 20;
    }
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && is_digit(text[i]); ++i, ++digits) {
      if (mantissa == 0 && text[i] == '0') {
        // Zeros after the point shift the scale before the first significant digit: "0.05" ends
        // with mantissa 5 and exponent -2.
        --exponent;
        continue;
      }
      if (significant < 19) {
        mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
        ++significant;
        --exponent;
      } else {
        significant = 20;
      }
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool negative_exponent = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i >= text.size() || !is_digit(text[i])) return false;
    int stated = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      // Stops growing at six digits, so a long exponent cannot overflow the int; the slow path
      // reads the text itself.
      if (stated < 100000) stated = stated * 10 + (text[i] - '0');
    }
    exponent += negative_exponent ? -stated : stated;
  }
  if (i != text.size()) return false;
  // Zero needs no scaling, whatever its exponent, and keeps its sign.
  if (mantissa == 0) {
    out = negative ? -0.0 : 0.0;
    return true;
  }
  // Both factors exact, so one rounding: the result is the correctly rounded one.
  if (significant <= 19 && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 &&
      exponent <= 22) {
    const auto m = static_cast<double>(mantissa);
    const double value = exponent >= 0 ? m * powers_of_ten[exponent] : m / powers_of_ten[-exponent];
    out = negative ? -value : value;
    return true;
  }
  // strtod needs a terminated string, which a view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // A value too large for a double comes back infinite and is refused.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool parse_unsigned(std::string_view text, std::uint32_t& out) noexcept {
  text = trim(text);
  // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum; leading zeros count
  // towards the ten.
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 0xFFFFFFFFu) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

// A date fills the whole part of the serial and a time adds the fraction, so either may stand
// alone. After a false return `out` can hold a half-read value, such as a date followed by a
// malformed time.
bool parse_iso_date(std::string_view text, IsoDate& out) noexcept {
  text = trim(text);
  out = {};
  std::size_t pos = 0;
  // A dash at index 4 tells a date from a bare time, which has its colon at index 2.
  if (text.size() >= 10 && text[4] == '-') {
    unsigned year = 0, month = 0, day = 0;
    if (!take_digits(text, pos, 4, year) || text[pos++] != '-' ||
        !take_digits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-' ||
        !take_digits(text, pos, 2, day)) {
      return false;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    // Counting from 30 December 1899 makes 1 March 1900 day 61 and 2024-03-01 day 45352. Earlier
    // dates are one too high on this count: 1 January 1900 comes out as 2 and is lowered to 1.
    double serial =
        static_cast<double>(lib::text::days_from_civil(year, month, day) - lib::text::days_from_civil(1899, 12, 30));
    // The 1900 system counts a 29 February 1900 that never was.
    if (serial < 61) serial -= 1;
    out.serial = serial;
    out.has_date = true;
    if (pos < text.size() && text[pos] == 'T') ++pos;
  }
  if (pos < text.size() && is_digit(text[pos])) {
    unsigned hour = 0, minute = 0, second = 0;
    if (!take_digits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':' ||
        !take_digits(text, pos, 2, minute)) {
      return false;
    }
    double fraction = 0;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!take_digits(text, pos, 2, second)) return false;
      if (pos < text.size() && text[pos] == '.') {
        double scale = 0.1;
        for (++pos; pos < text.size() && is_digit(text[pos]); ++pos, scale /= 10) {
          fraction += (text[pos] - '0') * scale;
        }
      }
    }
    // Hour 24 and second 60 pass, so 24:00 adds a whole day.
    if (hour > 24 || minute > 59 || second > 60) return false;
    // "12:30:00" is 45000 seconds, or about 0.5208 of a day.
    out.serial += (hour * 3600.0 + minute * 60.0 + second + fraction) / 86400.0;
    out.has_time = true;
  }
  // A zone suffix is ignored: workbooks store wall-clock values.
  if (pos < text.size() && text[pos] != 'Z' && text[pos] != '+' && text[pos] != '-') return false;
  // Text with neither part, such as an empty one, is no date.
  return out.has_date || out.has_time;
}

// One pass from left to right, never rereading its own output: "_x005F_x000D_" turns into "_" and
// the rest is copied, giving the literal text "_x000D_".
void decode_escapes(std::string& text) {
  if (text.find("_x") == std::string::npos) return;
  // The value of the seven-character escape at `i`, or -1 when none starts there or the text is
  // too short.
  auto unit_at = [&](std::size_t i) -> long {
    if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_')
      return -1;
    long value = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
      const char c = text[k];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    return value;
  };
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const long unit = unit_at(i);
    if (unit < 0) {
      out += text[i++];
      continue;
    }
    i += 7;
    char32_t code = static_cast<char32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A character above U+FFFF takes two escapes in a row. If the second is no low surrogate it
      // is not consumed, and the next pass handles it by itself.
      const long low = unit_at(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
               (static_cast<char32_t>(low) - 0xDC00);
        i += 7;
      } else {
        code = text::replacement_character;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      code = text::replacement_character;
    }
    text::append_utf8(out, code);
  }
  text.swap(out);
}

}  // namespace lib::workbook::ooxml
