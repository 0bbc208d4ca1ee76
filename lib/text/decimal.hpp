#pragma once

#include <optional>
#include <string_view>

namespace lib::text {

// Reads a plain decimal number: an optional sign, digits with an optional
// fraction (at least one digit in all), and an optional exponent. Nothing
// else, not even spaces; no hex, "inf" or "nan". Correctly rounded, and
// independent of the C locale. Non-finite results (1e999) give null.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace lib::text
