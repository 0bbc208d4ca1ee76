#include "lib/workbook/xlsx_writer_text.hpp"

#include <cmath>

#include "lib/text/js_number.hpp"

namespace lib::workbook::detail {

namespace {

char* put_int(char* p, std::int64_t value) { return std::to_chars(p, p + 24, value).ptr; }

// A number with few decimals as JavaScript prints it, or nullptr. When
// m = value × 10^k is a whole number of at most 15 digits and m / 10^k gives
// value back, m's digits are the shortest that read back as value: any two
// decimals of 15 digits or fewer are different doubles.
char* put_short_fraction(char* p, double value) {
  static constexpr double k_powers[] = {1, 10, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  static constexpr std::int64_t k_int_powers[] = {1,      10,      100,      1000,     10000,
                                                  100000, 1000000, 10000000, 100000000,
                                                  1000000000};
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-6 && magnitude < 1e15)) return nullptr;  // JavaScript's plain range
  for (int k = 1; k <= 9; ++k) {
    const double scaled = magnitude * k_powers[k];
    if (scaled >= 1e15) return nullptr;
    if (scaled != std::trunc(scaled) || scaled / k_powers[k] != magnitude) continue;
    const auto m = static_cast<std::int64_t>(scaled);
    std::int64_t fraction = m % k_int_powers[k];
    int digits = k;
    while (fraction % 10 == 0) {  // never zero: value is not whole
      fraction /= 10;
      --digits;
    }
    if (value < 0) *p++ = '-';
    p = put_int(p, m / k_int_powers[k]);
    *p++ = '.';
    char fraction_text[24];
    const char* fraction_end = put_int(fraction_text, fraction);
    const auto written = static_cast<int>(fraction_end - fraction_text);
    for (int zeros = digits - written; zeros > 0; --zeros) *p++ = '0';
    return std::copy(static_cast<const char*>(fraction_text), fraction_end, p);
  }
  return nullptr;
}

}  // namespace

// Whole numbers below 2^53 and numbers with few decimals skip the general
// shortest-digits search.
char* put_number(char* p, double value) {
  constexpr double k_exact = 9007199254740992.0;
  if (value > -k_exact && value < k_exact && value == std::trunc(value)) {
    return put_int(p, static_cast<std::int64_t>(value));
  }
  if (char* end = put_short_fraction(p, value)) return end;
  const std::string text = text::js_number_to_string(value);
  return std::copy(text.begin(), text.begin() + std::min(text.size(), k_number_room), p);
}

}  // namespace lib::workbook::detail
