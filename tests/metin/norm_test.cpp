#include "app/metin/norm.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

struct NormCase {
  const char* girdi;
  const char* anahtar;
};

class NormTest : public testing::TestWithParam<NormCase> {};

TEST_P(NormTest, GivesTheKey) { EXPECT_EQ(drv::norm(GetParam().girdi), GetParam().anahtar); }

INSTANTIATE_TEST_SUITE_P(
    Cases, NormTest,
    testing::Values(
        // The Turkish I pair: both capitals and both small letters meet at 'i'.
        NormCase{"İLÇE ADI", "ilce adi"}, NormCase{"Ilce Adi", "ilce adi"},
        NormCase{"ilçe adı", "ilce adi"},
        NormCase{"ÇĞÖŞÜ çğöşü ÂÎÛ âîû", "cgosu cgosu aiu aiu"},
        // Punctuation separates words; % and / stay.
        NormCase{"T.C. Kimlik No", "t c kimlik no"}, NormCase{"S.NO", "s no"},
        NormCase{"6.1.1", "6 1 1"}, NormCase{"Yüzde (%)", "yuzde %"},
        NormCase{"Kurum/Okul", "kurum/okul"},
        // Line breaks, tabs and space runs collapse; the ends are trimmed.
        NormCase{"  Ad\r\n\tSoyad  ", "ad soyad"}, NormCase{"", ""}, NormCase{" - ", ""},
        // Letters outside the key's alphabet break words, even when they
        // look Latin; the Kelvin sign lower-cases to a plain k.
        NormCase{"Café Straße", "caf stra e"}, NormCase{"Школа 5", "5"},
        NormCase{"\u212Ag", "kg"},
        // A decomposed i with a combining dot above is split, as callers know.
        NormCase{"i\u0307lce", "i lce"},
        // Malformed UTF-8 is a word break, never a crash.
        NormCase{"ad\xC3soyad", "ad soyad"}, NormCase{"\xF0\x9F", ""},
        NormCase{"\xED\xA0\x80x", "x"}));

}  // namespace

namespace {

TEST(NormDeger, ConvertsValuesAsJavaScriptWritesThem) {
  using drv::Deger;
  EXPECT_EQ(drv::norm(Deger()), "");
  EXPECT_EQ(drv::norm(nullptr), "");
  EXPECT_EQ(drv::norm(Deger("İl Adı")), "il adi");
  EXPECT_EQ(drv::norm(Deger(12.5)), "12 5");
  EXPECT_EQ(drv::norm(Deger(-0.0)), "0");
  EXPECT_EQ(drv::norm(Deger(1e21)), "1e 21");
  EXPECT_EQ(drv::norm(Deger(std::numeric_limits<double>::quiet_NaN())), "nan");
  EXPECT_EQ(drv::norm(Deger::mantiksal(true)), "true");
  EXPECT_EQ(drv::norm(std::string("S.NO")), "s no");
}

}  // namespace
