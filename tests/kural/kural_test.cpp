/*
 * Checks the conditions and rules themselves: whether a number meets a condition, how a condition
 * is worded for the user, when a rule counts as empty, and how rules are written to JSON and read
 * back.
 */
#include "app/kural/kural.hpp"

#include <gtest/gtest.h>

namespace drv {
namespace {

TEST(Kosul, TestsAndTextsOfEveryOperator) {
  // For each condition, gecen has to pass and kalan has to fail. The values lie on the edges where
  // that matters: 5 fails "not between 5 and 10", and 2.5000000001 still equals 2.5.
  struct Durum {
    Kosul k;
    double gecen, kalan;
    const char* yazi;
  };
  const Durum durumlar[] = {
      {{Op::between, 5, 10}, 7, 11, "5 – 10 arası"},
      {{Op::between, 5, {}}, 5, 4, "en az 5"},
      {{Op::between, {}, 10}, -3, 10.5, "en çok 10"},
      {{Op::notBetween, 5, 10}, 4, 5, "5 – 10 dışında"},
      {{Op::equal, 2.5, {}}, 2.5000000001, 2.6, "= 2,5"},
      {{Op::notEqual, 3, {}}, 4, 3, "≠ 3"},
      {{Op::greaterThan, 0, {}}, 0.1, 0, "0 üstü"},
      {{Op::lessThan, 100, {}}, 99, 100, "100 altı"},
      {{Op::greaterThanOrEqual, 5, {}}, 5, 4, "en az 5"},
      {{Op::lessThanOrEqual, 1.23456, {}}, 1, 2, "en çok 1,2346"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.yazi);
    EXPECT_TRUE(opTest(d.k, d.gecen));
    EXPECT_FALSE(opTest(d.k, d.kalan));
    EXPECT_EQ(opYazi(d.k), d.yazi);
  }
}

TEST(Kosul, NumbersAreShownWithACommaAndAtMostFourDecimals) {
  EXPECT_EQ(fmt(1234.5), "1234,5");
  // Rounding to four decimals gives a negative zero, which must not show its minus sign.
  EXPECT_EQ(fmt(-0.00001), "0");
  EXPECT_EQ(fmt(12.0), "12");
  EXPECT_EQ(fmt(std::nullopt), "");
}

TEST(Kural, EmptinessAndJsonRoundTrip) {
  EXPECT_TRUE(kuralBos(nullptr));
  Kural k1;
  k1.mesaj = "yalnız metin";
  // A message alone checks nothing; neither does a removed rule, nor a range open at both ends.
  EXPECT_TRUE(kuralBos(k1));
  Kural k2;
  k2.zorunlu = k2.yok = true;
  EXPECT_TRUE(kuralBos(k2));
  Kural k3;
  k3.sayi = Kosul{Op::between, {}, {}};
  EXPECT_TRUE(kuralBos(k3));
  Kural k4;
  k4.esit = {2, 3};
  EXPECT_FALSE(kuralBos(k4));

  KuralHaritasi k;
  k[3].zorunlu = true;
  k[3].sayi = Kosul{Op::between, 0, 100};
  k[3].liste = {"Evet", "Hayır"};
  k[3].ex = true;
  k[7].yok = true;
  const lib::json::Tree j = kurallarJson(k);
  // Fields that are unset, false or empty are left out, which keeps the stored text short.
  EXPECT_EQ(lib::json::stringify(j),
            R"({"3":{"zorunlu":true,"sayi":{"op":"between","a":0,"b":100},"liste":["Evet","Hayır"],"ex":true},)"
            R"("7":{"yok":true}})");
  EXPECT_EQ(kurallarOku(j), k);
  // An operator we do not know leaves its condition out; a bad key is dropped.
  const KuralHaritasi bozuk =
      kurallarOku(lib::json::parse(R"({"x":{"tam":true},"2":{"sayi":{"op":"custom","a":1}}})"));
  // "x" is no column number. The entry for 2 remains, though without its condition.
  ASSERT_EQ(bozuk.size(), 1u);
  EXPECT_FALSE(bozuk.at(2).sayi.has_value());
}

}  // namespace
}  // namespace drv
