/*
 * Checks how cell values become numbers and how related cell texts are judged: a strict reader, a
 * loose one that accepts currencies, units and signs, placeholder detection, sender-code equality
 * and trimming. Most tests are parameter tables that wrap each text in a Deger and compare the
 * result, with an empty optional meaning that the text is not a number. Separate tests cover
 * values that are not text, where the two readers differ on NaN.
 */
#include "app/metin/sayi.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace {

using drv::Deger;

// One input text and its expected number; no value means the reader must refuse the text.
struct OkumaCase {
  const char* metin;
  std::optional<double> sonuc;
};

// Found by GoogleTest through the argument's namespace, so a failing case shows its text and
// result instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const OkumaCase& c) {
  os << '"' << c.metin << "\" -> ";
  if (c.sonuc) return os << *c.sonuc;
  return os << "null";
}

constexpr std::optional<double> bos = std::nullopt;

class NumTest : public testing::TestWithParam<OkumaCase> {};

TEST_P(NumTest, ReadsStrictly) { EXPECT_EQ(drv::num(Deger(GetParam().metin)), GetParam().sonuc); }

// The strict reader refuses "1,234.5" because a dot may not follow the decimal comma. Outer spaces
// go before the percent sign does, so " 12% " is read, but "12 %" leaves a space behind and is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumTest,
    testing::Values(
        // Turkish thousands dots only in full groups of three; a lone dot is
        // a decimal point, and so is the first comma.
        OkumaCase{"1.234", 1234}, OkumaCase{"1.5", 1.5}, OkumaCase{"1,5", 1.5},
        OkumaCase{"-1.234,5", -1234.5}, OkumaCase{"12.345.678", 12345678},
        OkumaCase{"1.2345", 1.2345}, OkumaCase{" 0,25 ", 0.25}, OkumaCase{"-0", -0.0},
        OkumaCase{"1,234.5", bos}, OkumaCase{"1.234,", bos}, OkumaCase{"1,2,3", bos},
        OkumaCase{",5", bos}, OkumaCase{"5.", bos}, OkumaCase{"+5", bos}, OkumaCase{"1e3", bos},
        OkumaCase{"0x10", bos}, OkumaCase{"١٢", bos},
        // Only the first '%' goes, and nothing is trimmed after it.
        OkumaCase{"12%", 12}, OkumaCase{"%12", 12}, OkumaCase{" 12% ", 12},
        OkumaCase{"12 %", bos}, OkumaCase{"%1%", bos},
        OkumaCase{"", bos}, OkumaCase{"   ", bos}, OkumaCase{"yok", bos}));

TEST(Num, NonTextValues) {
  EXPECT_EQ(drv::num(Deger(3.25)), 3.25);
  // NaN is passed through as a value, and since it never equals itself the test has to use isnan.
  EXPECT_TRUE(std::isnan(*drv::num(Deger(std::numeric_limits<double>::quiet_NaN()))));
  EXPECT_EQ(drv::num(Deger()), bos);
  EXPECT_EQ(drv::num(Deger::mantiksal(true)), bos);
}

class SayiOkuTest : public testing::TestWithParam<OkumaCase> {};

TEST_P(SayiOkuTest, ReadsLoosely) { EXPECT_EQ(drv::sayiOku(Deger(GetParam().metin)), GetParam().sonuc); }

// A single group of three is read differently by separator: "1.234" is 1234, but "1,234" is 1.234.
// When both signs occur, the later one is the decimal mark, so "1.234,56" and "1,234.56" both give
// 1234.56. After a space, exactly three digits must follow, which refuses "1 23".
INSTANTIATE_TEST_SUITE_P(
    Separators, SayiOkuTest,
    testing::Values(
        OkumaCase{"1.234,56", 1234.56}, OkumaCase{"1234.56", 1234.56}, OkumaCase{"1,234.56", 1234.56},
        OkumaCase{"12.345.678", 12345678}, OkumaCase{"1.234", 1234}, OkumaCase{"12.5", 12.5},
        // One comma group is a decimal comma; two or more are thousands.
        OkumaCase{"1,234", 1.234}, OkumaCase{"1,234,567", 1234567}, OkumaCase{"1234,5", 1234.5},
        OkumaCase{"1,2345", 1.2345},
        // Spaces and apostrophes between thousands.
        OkumaCase{"1 234,5", 1234.5}, OkumaCase{"1 234 567", 1234567}, OkumaCase{"1 234.5", 1234.5},
        OkumaCase{"1\u00A0234", 1234}, OkumaCase{"1\u202F234,5", 1234.5}, OkumaCase{"1\u2009234", 1234},
        OkumaCase{"1'234.5", 1234.5}, OkumaCase{"1 23", bos}, OkumaCase{"12 34,5", bos},
        OkumaCase{"1 234,5 6", bos}, OkumaCase{"1,23,456", bos}, OkumaCase{"1.2.3", bos},
        OkumaCase{"1.234.5", bos}, OkumaCase{"1e3", bos}, OkumaCase{".5", bos}, OkumaCase{"5.", bos}));

INSTANTIATE_TEST_SUITE_P(
    SignsCurrenciesUnits, SayiOkuTest,
    testing::Values(
        OkumaCase{"−7", -7}, OkumaCase{"– 7", -7}, OkumaCase{"— 7", -7}, OkumaCase{"- 5", -5},
        OkumaCase{"+ 5", 5}, OkumaCase{"(1.200)", -1200}, OkumaCase{"(-5)", 5},
        OkumaCase{"(1.200", bos}, OkumaCase{"((5))", bos}, OkumaCase{"--5", bos},
        OkumaCase{"%12", 12}, OkumaCase{"% 12", 12}, OkumaCase{"12 %", 12}, OkumaCase{"12%", 12},
        OkumaCase{"₺1.200", 1200}, OkumaCase{"TL 5", 5}, OkumaCase{"try 5", 5}, OkumaCase{"$3.5", 3.5},
        OkumaCase{"€ 3,5", 3.5}, OkumaCase{"USD10", 10}, OkumaCase{"1.200 TL", 1200},
        OkumaCase{"1.200 TL.", 1200}, OkumaCase{"−₺5", bos},
        OkumaCase{"5 ton", 5}, OkumaCase{"12,5 kg", 12.5}, OkumaCase{"12,5 KG.", 12.5},
        OkumaCase{"20 m²", 20}, OkumaCase{"3 m³", 3}, OkumaCase{"7 dönüm", 7}, OkumaCase{"7 DÖNÜM", 7},
        OkumaCase{"500 kişi", 500}, OkumaCase{"500 KİŞİ", 500}, OkumaCase{"500 KIŞI", 500},
        OkumaCase{"30 Öğrenci", 30}, OkumaCase{"30 ÖĞRENCİ", 30}, OkumaCase{"15 gün", 15},
        OkumaCase{"2 saat", 2}, OkumaCase{"40kwh", 40},
        // Two units at most, each with its spaces and one dot.
        OkumaCase{"5 kg %", 5}, OkumaCase{"₺5 TL", 5}, OkumaCase{"5 kg kg kg", bos},
        OkumaCase{"kg", bos}, OkumaCase{"5 km2", bos}));

INSTANTIATE_TEST_SUITE_P(
    Placeholders, SayiOkuTest,
    testing::Values(OkumaCase{"yok", bos}, OkumaCase{"-", bos}, OkumaCase{"???", bos}, OkumaCase{"N/A", bos},
                    OkumaCase{"belirsiz", bos}, OkumaCase{"", bos}, OkumaCase{" \u00A0 ", bos}));

TEST(SayiOku, NonTextValues) {
  EXPECT_EQ(drv::sayiOku(Deger(42.5)), 42.5);
  // Unlike the strict reader, this one refuses numbers that are not finite.
  EXPECT_EQ(drv::sayiOku(Deger(std::numeric_limits<double>::infinity())), bos);
  EXPECT_EQ(drv::sayiOku(Deger(std::numeric_limits<double>::quiet_NaN())), bos);
  EXPECT_EQ(drv::sayiOku(Deger::mantiksal(true)), bos);
  EXPECT_EQ(drv::sayiOku(Deger()), bos);
}

// A text and whether it stands for "no value here".
struct JetonCase {
  const char* metin;
  bool yokAnlaminda;
};

std::ostream& operator<<(std::ostream& os, const JetonCase& c) {
  return os << '"' << c.metin << "\" -> " << c.yokAnlaminda;
}

class BosJetonTest : public testing::TestWithParam<JetonCase> {};

TEST_P(BosJetonTest, TellsPlaceholders) {
  EXPECT_EQ(drv::bosJeton(Deger(GetParam().metin)), GetParam().yokAnlaminda);
}

// Blank text is not a placeholder; it gives false, so callers must test for it separately. A
// leading "#" does not decide alone: "#N/A" counts but "#12" does not. Dashes and dots count until
// a digit appears, as in "-5".
INSTANTIATE_TEST_SUITE_P(
    Cases, BosJetonTest,
    testing::Values(
        JetonCase{"—", true}, JetonCase{"-", true}, JetonCase{"...", true}, JetonCase{"???", true},
        JetonCase{"x", true}, JetonCase{"X", true}, JetonCase{" - _ * ", true},
        JetonCase{"\u00A0\u2212\u202F", true}, JetonCase{"#N/A", true}, JetonCase{"#n/a yok", true},
        JetonCase{"#DIV/0!", true}, JetonCase{"#NAME?", true}, JetonCase{"Yoktur", true},
        JetonCase{"boş", true}, JetonCase{"BOŞ", true}, JetonCase{"N/A", true}, JetonCase{"n.a.", true},
        JetonCase{"TBD", true}, JetonCase{"null", true}, JetonCase{"Bilinmiyor", true},
        JetonCase{"0", false}, JetonCase{"", false}, JetonCase{"   ", false}, JetonCase{"#12", false},
        JetonCase{"xy", false}, JetonCase{"yok değil", false}, JetonCase{"-5", false},
        JetonCase{"xx-1", false}));

TEST(BosJeton, NonTextValues) {
  EXPECT_FALSE(drv::bosJeton(Deger()));
  // Zero and false are real values and must not be taken for missing ones.
  EXPECT_FALSE(drv::bosJeton(Deger(0.0)));
  EXPECT_FALSE(drv::bosJeton(Deger::mantiksal(false)));
  // String(NaN) is "NaN", whose key is on the list.
  EXPECT_TRUE(drv::bosJeton(Deger(std::numeric_limits<double>::quiet_NaN())));
}

TEST(KodEsit, SameSenderCode) {
  struct Cift {
    Deger a, b;
    bool esit;
  };
  // All-digit codes match without their leading zeros, so "012" equals "12" and "0" equals "000",
  // while "1.0" and "1" stay different. Other codes match by normalised key, as "A-1" and "a 1"
  // do. Two blank codes do not match, or senders without a code would be joined.
  const Cift ciftler[] = {
      {"012", "12", true},   {"06", Deger(6), true}, {"0", "00", true},     {" 12 ", "12", true},
      {"A-1", "a 1", true},  {"İL-06", "il 06", true}, {"12", "13", false}, {"012", "12a", false},
      {"1.0", "1", false},   {"", "", false},        {" ", " ", false},     {Deger(), Deger(), false},
      {Deger(), "0", false}, {"0", "000", true},     {"100", "10", false},
      {"-", ".", false},     {"?", "?", true},  // equal texts stay equal; empty keys never match
  };
  for (const auto& c : ciftler) {
    // Each pair is tried in both orders, because equality must not depend on which side holds the
    // number or the text.
    EXPECT_EQ(drv::kodEsit(c.a, c.b), c.esit) << drv::metne(c.a) << " / " << drv::metne(c.b);
    EXPECT_EQ(drv::kodEsit(c.b, c.a), c.esit) << drv::metne(c.b) << " / " << drv::metne(c.a);
  }
}

TEST(JsKirp, TrimsJavaScriptWhiteSpace) {
  // The ideographic space, the byte order mark and the line separator go from the ends as well;
  // the space between the letters stays.
  EXPECT_EQ(drv::jsKirp("\u3000\uFEFF\t a b \u00A0\u2028\n"), "a b");
  EXPECT_EQ(drv::jsKirp("\u200B a"), "\u200B a");  // a zero-width space is not white space
  // Trimming must leave an incomplete UTF-8 sequence at the end untouched rather than read past it
  // or drop it.
  EXPECT_EQ(drv::jsKirp("a\xC2"), "a\xC2");         // a cut sequence stays
  EXPECT_EQ(drv::jsKirp("   "), "");
}

}  // namespace
