/*
 * Checks how a template's rules are merged with those read afresh from its workbook, and how they
 * move when the columns are renumbered. In a merge, hand-written rules and removals win over the
 * workbook, while rules marked ex are replaced or dropped to follow it. In a renumbering, both the
 * keys and the column lists inside the rules are translated.
 */
#include "app/kural/kural_birlestir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/kural/excel_kurallari.hpp"

namespace drv {
namespace {

Kural liste(std::vector<std::string> v) {
  Kural k;
  k.liste = std::move(v);
  return k;
}

Kural kaldirildi() {
  Kural k;
  k.yok = true;
  return k;
}

TEST(KuralBirlestir, HandWrittenRulesSurviveEveryReReading) {
  const std::string yol = std::string(LORVEK_FIXTURES_DIR) + "/kural/excel/dogrulamalar.xlsx";
  std::ifstream in(yol, std::ios::binary);
  const std::vector<std::uint8_t> bayt{std::istreambuf_iterator<char>(in), {}};
  const Kaynak kaynak = dosyaOku(bayt, "dogrulamalar.xlsx");
  const auto analiz = analyzeSrc(kaynak, kaynak.sayfalar.at(0));
  // Throws on an unknown header, so the test ends there instead of going on with a wrong index.
  const auto sutun = [&](std::string_view ad) {
    for (const SutunTanimi& s : analiz->cols) {
      if (s.name == ad) return s.c;
    }
    throw std::runtime_error("sütun yok");
  };
  const ExcelKurallari excel = excelKurallari(bayt, 0, kaynak.sayfalar.at(0), *analiz);
  const std::uint32_t durum = sutun("Durum"), sayi = sutun("Öğrenci Sayısı"), tarih = sutun("Başlama Tarihi");

  KuralHaritasi kurallar;
  kurallar[durum] = liste({"Açık", "Kapalı"});  // written by hand over a workbook list
  kurallar[sayi] = kaldirildi();                // the user removed the workbook's rule
  Kural eski = liste({"eski"});
  eski.ex = true;
  kurallar[sutun("Bölge")] = eski;  // an automatic rule the workbook no longer gives

  // The second round takes the first one's result as input: merging again must change nothing.
  for (int tur = 0; tur < 2; ++tur) {
    kurallar = birlestir(kurallar, excel.kurallar);
    EXPECT_EQ(kurallar.at(durum), liste({"Açık", "Kapalı"}));
    // A removal is stored as a rule of its own. Were it simply deleted, the next merge would bring
    // the workbook's rule back.
    EXPECT_EQ(kurallar.at(sayi), kaldirildi());
    EXPECT_TRUE(kurallar.at(tarih).ex);
    EXPECT_EQ(kurallar.at(tarih).tarih, excel.kurallar.at(tarih).tarih);
    EXPECT_FALSE(kurallar.contains(sutun("Bölge")));
    EXPECT_EQ(kurallar.size(), 5u);  // the three above, "Tür" and "Oran"
  }
}

TEST(KuralBirlestir, EmptyWorkbookRulesAreNotAdded) {
  KuralHaritasi excel;
  // A default rule demands nothing, so it would only leave an entry without effect.
  excel[1] = Kural{};
  EXPECT_TRUE(birlestir({}, excel).empty());
}

TEST(YenidenEsle, RulesAndTheirTotalsFollowTheColumns) {
  KuralHaritasi kurallar;
  Kural toplam;
  toplam.esit = {1, 2, 3};
  kurallar[4] = toplam;
  kurallar[1] = liste({"a"});
  kurallar[2] = liste({"b"});  // its column is gone
  Kural ikili;
  ikili.zorunlu = true;
  ikili.esit = {2, 7};
  kurallar[5] = ikili;

  // Pairs of old and new index. Column 2 is missing, so its rule goes, and the total {1, 2, 3}
  // shrinks to the new {0, 2}.
  const KuralHaritasi yeni = yenidenEsle(kurallar, {{1, 0}, {3, 2}, {4, 6}, {5, 5}});
  ASSERT_EQ(yeni.size(), 3u);
  EXPECT_EQ(yeni.at(0), liste({"a"}));
  EXPECT_EQ(yeni.at(6).esit, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_TRUE(yeni.at(5).zorunlu);
  // Neither 2 nor 7 has a new place, so the total is cleared, but the rule stays because of
  // zorunlu.
  EXPECT_TRUE(yeni.at(5).esit.empty());
}

}  // namespace
}  // namespace drv
