/*
 * Runs parse_decimal over a table of accepted and refused spellings, then over digit strings
 * longer than a double can hold.
 */
#include "lib/text/decimal.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

TEST(ParseDecimal, ReadsPlainDecimalsOnly) {
  struct Case {
    std::string_view text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"0", 0.0},        {"-12", -12.0},  {"+5", 5.0},       {"1.5", 1.5},     {".5", 0.5},
      {"5.", 5.0},       {"1e3", 1000.0}, {"2.5E-1", 0.25},  {"0.1", 0.1},     {"", std::nullopt},
      {"-", std::nullopt}, {".", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
      {"0x10", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"1e", std::nullopt}, {"1,5", std::nullopt}, {"1e999", std::nullopt},
  };
  // Comparing whole optionals tests both outcomes at once: a refusal equals only nullopt, so
  // "1e999" has to come back empty, not as infinity.
  for (const Case& c : cases) EXPECT_EQ(lib::text::parse_decimal(c.text), c.value) << c.text;
}

TEST(ParseDecimal, RoundsCorrectlyForLongInputs) {
  // More digits than a double holds still give the nearest double.
  EXPECT_EQ(lib::text::parse_decimal("0.1000000000000000055511151231257827"), 0.1);
  // This is 2^53 + 1, halfway between two neighbouring doubles; the tie goes to the even one,
  // 2^53.
  EXPECT_EQ(lib::text::parse_decimal("9007199254740993"), 9007199254740992.0);
}

}  // namespace
