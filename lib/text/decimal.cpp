#include "lib/text/decimal.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace lib::text {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Skips a run of digits; gives how many there were.
std::size_t digits(std::string_view text, std::size_t& pos) noexcept {
  const std::size_t start = pos;
  while (pos < text.size() && is_digit(text[pos])) ++pos;
  return pos - start;
}

bool well_formed(std::string_view text) noexcept {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
  std::size_t mantissa = digits(text, pos);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    mantissa += digits(text, pos);
  }
  if (mantissa == 0) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
    if (digits(text, pos) == 0) return false;
  }
  return pos == text.size();
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
  if (!well_formed(text)) return std::nullopt;
  // The syntax check leaves strtod nothing locale-dependent to read: the
  // core never changes the C locale, whose decimal point is '.'.
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace lib::text
