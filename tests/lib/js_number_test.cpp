#include "lib/text/js_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "fixtures.hpp"
#include "lib/text/base36.hpp"

namespace {

using lib::text::js_number_to_string;

TEST(JsNumber, MatchesNodeOnTrickyAndRandomValues) {
  // js-numbers.txt: IEEE-754 bits and Node's String(x) for the values that
  // are easy to get wrong (0.1+0.2, 1e21, 1e-7, -0, 5e-324,
  // 123456789012345680000), every power of ten, powers of two and their
  // neighbours, and thousands of random doubles.
  const auto rows = fixtures::table("text/js-numbers.txt");
  ASSERT_GT(rows.size(), 5000u);
  int failures = 0;
  for (const auto& row : rows) {
    const std::uint64_t bits = std::stoull(row[0], nullptr, 16);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    const std::string text = js_number_to_string(value);
    if (text != row[1] && ++failures <= 20)
      ADD_FAILURE() << row[0] << ": " << text << " != " << row[1];
  }
  EXPECT_EQ(failures, 0);
}

TEST(JsNumber, NonFiniteValuesAndDigits) {
  EXPECT_EQ(js_number_to_string(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(js_number_to_string(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(js_number_to_string(-std::numeric_limits<double>::infinity()), "-Infinity");
  const auto d = lib::text::shortest_decimal(-0.00125);
  EXPECT_EQ(d.digits, "125");
  EXPECT_EQ(d.exponent, -2);
  EXPECT_TRUE(d.negative);
  const auto zero = lib::text::shortest_decimal(0.0);
  EXPECT_EQ(zero.digits, "0");
  EXPECT_EQ(zero.exponent, 1);
}

}  // namespace

namespace {

TEST(Base36, WritesAsJavaScriptToStringDoesWithPadding) {
  EXPECT_EQ(lib::text::base36(0), "0");
  EXPECT_EQ(lib::text::base36(35), "z");
  EXPECT_EQ(lib::text::base36(1765800000000), "mj73q800");
  EXPECT_EQ(lib::text::base36(7, 3), "007");
}

}  // namespace
