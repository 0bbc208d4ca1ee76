#pragma once

#include <string>

namespace lib::text {

// The shortest decimal digits that read back as the same double, as
// JavaScript chooses them: `digits` holds no leading or trailing zeros and
// the value is 0.digits × 10^exponent. Zero gives digits "0", exponent 1.
// Only for finite values.
struct ShortestDecimal {
  std::string digits;
  int exponent = 0;
  bool negative = false;
};

ShortestDecimal shortest_decimal(double value);

// The text JavaScript's String(value) gives: "NaN", "Infinity", "0" for
// either zero, plain notation from 1e-6 up to below 1e21, otherwise the
// exponent form ("1e+21", "1.5e-7").
std::string js_number_to_string(double value);

}  // namespace lib::text
