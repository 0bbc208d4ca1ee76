/*
 * Checks which columns of a table get a total, and which headers count as a serial number. The
 * choice depends on the header as well as on the values down the rows, so the first test varies
 * both and the second keeps the header fixed.
 */
#include "app/sablon/toplam_sutun.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/metin/norm.hpp"

namespace drv {
namespace {

using Sutunlar = std::vector<std::uint32_t>;

// Each row is a list of pairs of column index and value. A column that is not listed is missing
// from that row, which differs from being present but blank.
std::vector<SatirNesnesi> satirlar(const std::vector<std::vector<std::pair<std::uint32_t, Deger>>>& v) {
  std::vector<SatirNesnesi> out;
  for (const auto& h : v) out.push_back({h});
  return out;
}

TEST(ToplamSutunlari, AmountsOnlyNotCodesSerialsOrTexts) {
  const std::map<std::uint32_t, std::string> basliklar = {
      {0, "S.No"},           {1, "Okul Adı"},    {2, "Öğrenci Sayısı"}, {3, "Kurum Kodu"},
      {4, "Sınıf"},          {5, "Derslik"},     {6, "Kız"},            {7, "Tel."},
      {8, "Yıl"},   {9, "Nokta Sayısı"}, {10, "Var mı"},       {11, "Öğr.No"},
      {12, "ORAN"}, {13, "Başarı Yüzdesi"}};
  // Derslik (5) drops out because of the "-" in one row, while Kız (6) stays although it is blank
  // in one row and missing in another. Nokta Sayısı (9) is summed although its header begins with
  // "No" and its values run 3, 4, 5.
  const auto veri = satirlar({
      {{0, 1}, {1, "A Okulu"}, {2, 120}, {3, 712345}, {4, 1}, {5, 4}, {6, 60}, {7, 5551234}, {8, 1990},
       {9, 3}, {10, Deger::mantiksal(true)}, {11, 17}, {12, 20}, {13, 85}},
      {{0, 2}, {1, "B Okulu"}, {2, 80.5}, {3, 712346}, {4, 2}, {5, "-"}, {6, "  "}, {7, 5551235},
       {8, 2001}, {9, 4}, {10, Deger::mantiksal(false)}, {11, 18}, {12, 17.5}, {13, 90}},
      {{0, 3}, {1, "C Okulu"}, {2, 0}, {3, 712347}, {4, 3}, {5, 6}, {8, 2010}, {9, 5}, {11, 19}, {12, 11}, {13, 70}},
  });
  // The serial column is left out by its set, whatever its values.
  const Sutunlar beklenen = {2, 6, 9};
  EXPECT_EQ(toplamSutunlari(veri, {0}, [&](std::uint32_t c) { return basliklar.at(c); }), beklenen);
}

TEST(ToplamSutunlari, CountingRowsOnlyOutOfOrderOrSingle) {
  // One header for all cases, so only the values can change the outcome.
  const auto ad = [](std::uint32_t) { return std::string("Sayı"); };
  // 1, 2, 3 down the rows is a numbering; with a gap or another order it is data.
  EXPECT_EQ(toplamSutunlari(satirlar({{{0, 1}}, {{0, 2}}, {{0, 3}}}), {}, ad), Sutunlar{});
  // The middle row lacks the column, so 1 and 3 do not form an unbroken count.
  EXPECT_EQ(toplamSutunlari(satirlar({{{0, 1}}, {}, {{0, 3}}}), {}, ad), Sutunlar{0});
  EXPECT_EQ(toplamSutunlari(satirlar({{{0, 2}}, {{0, 1}}}), {}, ad), Sutunlar{0});
  // A single 1 is not enough to be taken for a numbering.
  EXPECT_EQ(toplamSutunlari(satirlar({{{0, 1}}}), {}, ad), Sutunlar{0});
  // Null and blank cells alone give no amount to add up.
  EXPECT_EQ(toplamSutunlari(satirlar({{{0, nullptr}}, {{0, ""}}}), {}, ad), Sutunlar{});
  EXPECT_EQ(toplamSutunlari({}, {}, ad), Sutunlar{});
}

TEST(SiraBasligi, SerialHeadersAfterNormalising) {
  for (const char* b : {"S.No", "S. No", "SNo", "S.N.", "SN", "Sıra No", "SIRA", "No", "Sıra"}) {
    EXPECT_TRUE(siraNoAnahtari(norm(b))) << b;
  }
  // The whole normalised header has to match: "Okul No" merely ends in a serial word and "Nosu"
  // merely starts with one.
  for (const char* b : {"Sıra Numarası", "Okul No", "Nosu", "Kurum Kodu", ""}) {
    EXPECT_FALSE(siraNoAnahtari(norm(b))) << b;
  }
}

}  // namespace
}  // namespace drv
