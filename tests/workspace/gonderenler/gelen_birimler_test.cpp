/*
 * Checks the overview of units that replies came from. gelenBirimler groups a form's files by
 * unit, adds the units entered by hand and marks the hidden ones; gelenBirimTablosu turns that
 * into display rows. Both are worked out from the workspace at each call, so a test changes the
 * workspace and asks again.
 */
#include "app/workspace/gonderenler/gelen_birimler.hpp"

#include <gtest/gtest.h>

#include "lib/error.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using lib::json::Tree;
using namespace form_test;

// The table's rows as texts, header left out.
std::vector<std::vector<std::string>> satirlar(const Tablo& t) {
  // Row 0 is the header, so index 0 of the result is the first unit. Numbers become text as well.
  std::vector<std::vector<std::string>> s;
  for (std::size_t r = 1; r < t.satirlar.size(); ++r) {
    auto& satir = s.emplace_back();
    for (const Deger& d : t.satirlar[r]) satir.push_back(metne(d));
  }
  return s;
}

TEST(GelenBirimler, NamesThatKeyAlikeFormOneUnitAndNumberedNamesStayApart) {
  Form f;
  // Seven files lead to three units. The names ending in 1 and 4 differ by a single character, as
  // c.csv's does from a.csv's, but a differing number must keep them apart. The unfilled copy and
  // the duplicate belong to no unit.
  f.ekle({{"a.csv", cevap("Atatürk İlkokulu", 2) + "TOPLAM;201;16\n", "2026-12-03"},
          {"b.csv", cevap("ATATÜRK İLKOKULU"), "2026-11-28"},
          {"c.csv", cevap("Atatürk İlkokul")},  // one letter off: sim ≥ 0.92
          {"d.csv", cevap("Atatürk İlkokulu 1")},
          {"e.csv", cevap("Atatürk İlkokulu 4")},
          {"bos.csv", cevap("", 0)},              // an unfilled copy
          {"b2.csv", cevap("ATATÜRK İLKOKULU"), "2026-11-28"}});  // the same bytes: a duplicate
  ASSERT_EQ(metinAlani(f.alan(5), "durum"), "BOS");
  ASSERT_EQ(metinAlani(f.alan(6), "durum"), "MÜKERRER");

  const std::vector<GelenBirim> birimler = gelenBirimler(f.calisma, f.yazi());
  ASSERT_EQ(birimler.size(), 3u);
  EXPECT_EQ(birimler[0].ad, "Atatürk İlkokulu");
  EXPECT_EQ(birimler[0].dosyalar, (std::vector<std::string>{"a.csv", "b.csv", "c.csv"}));
  EXPECT_EQ(birimler[0].satir, 4u);  // the total row is not data
  EXPECT_EQ(birimler[1].ad, "Atatürk İlkokulu 1");
  EXPECT_EQ(birimler[2].ad, "Atatürk İlkokulu 4");

  // The 4 rows are two from a.csv and one each from b.csv and c.csv. The date is b.csv's, earlier
  // than a.csv's 3 December.
  EXPECT_EQ(satirlar(gelenBirimTablosu(f.calisma, f.yazi()))[0],
            (std::vector<std::string>{"1", "Atatürk İlkokulu", "a.csv, b.csv, c.csv", "4", "sütun", "Birleşti",
                                      "28.11.2026"}));
}

TEST(GelenBirimler, UnderAListTheSenderNamesTheUnitAndWaitingFilesShowAsSuch) {
  Form f(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001")}));
  f.ekle({{"a.csv", cevap("Gazi İlkokulu")},
          {"b.csv", "Kurum;Öğrenci;Personel;Not\nFatih Ortaokulu;50;3;x\n"}});
  ASSERT_EQ(metinAlani(f.alan(1), "durum"), "BOZUK");
  const auto s = satirlar(gelenBirimTablosu(f.calisma, f.yazi()));
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0][1], "Gazi İlkokulu");
  EXPECT_EQ(s[0][4], "liste");
  EXPECT_EQ(s[1][1], "Fatih Ortaokulu");
  EXPECT_EQ(s[1][5], "Onay bekliyor");
}

TEST(GelenBirimler, HandAddedUnitsAndHiddenUnits) {
  Form f;
  f.ekle({{"a.csv", cevap("Gazi İlkokulu")}});
  EXPECT_THROW(gelenBirimEkle(f.calisma, 0, " "), lib::Error);
  EXPECT_EQ(gelenBirimEkle(f.calisma, 0, "Spor Salonu "), "Spor Salonu Gönderenler listesine eklendi.");
  // Letter case does not make a new unit, so the source becomes "sütun, elle" and the table stays
  // at two rows.
  gelenBirimEkle(f.calisma, 0, "GAZİ İLKOKULU");  // joins the unit with files
  auto s = satirlar(gelenBirimTablosu(f.calisma, f.yazi()));
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0][4], "sütun, elle");
  EXPECT_EQ(s[1], (std::vector<std::string>{"2", "Spor Salonu", "", "0", "elle", "Elle eklendi", ""}));

  const std::vector<GelenBirim> birimler = gelenBirimler(f.calisma, f.yazi());
  // The keys are read before the removals, because a unit's position changes when another one goes
  // while its key still finds it.
  const std::string gazi = birimler[0].anahtar, spor = birimler[1].anahtar;
  const std::string cikti = "Gönderen, Gönderenler sayfasından çıkarıldı (dosyalar silinmedi).";
  // One message covers two outcomes: a unit known only by hand entry disappears for good, while
  // one with files is marked `haric`, left out of the table, and can be brought back.
  EXPECT_EQ(gelenBirimCikar(f.calisma, 0, spor), cikti);
  EXPECT_EQ(gelenBirimCikar(f.calisma, 0, gazi), cikti);
  EXPECT_EQ(gelenBirimler(f.calisma, f.yazi()).size(), 1u);  // the hand-added one is gone
  EXPECT_TRUE(gelenBirimler(f.calisma, f.yazi())[0].haric);  // the other hidden, files kept
  EXPECT_TRUE(satirlar(gelenBirimTablosu(f.calisma, f.yazi())).empty());
  EXPECT_THROW(gelenBirimCikar(f.calisma, 0, spor), lib::Error);

  gelenBirimGeriAl(f.calisma, 0, gazi);
  EXPECT_EQ(satirlar(gelenBirimTablosu(f.calisma, f.yazi())).size(), 1u);
  EXPECT_THROW(gelenBirimGeriAl(f.calisma, 0, gazi), lib::Error);
}

TEST(GelenBirimler, DatesShowAsDayMonthYear) {
  EXPECT_EQ(gunAyYilMetni("2026-01-09"), "09.01.2026");
  EXPECT_EQ(gunAyYilMetni(""), "");
  EXPECT_EQ(gunAyYilMetni("2026-02-30"), "2026-02-30");
}

}  // namespace
}  // namespace drv
