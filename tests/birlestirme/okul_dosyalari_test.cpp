// The merge over real school files: signature blocks below a list's TOTAL
// row, and "-" or "yok" written for zero in a statistics form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/birlestirme/birlestir.hpp"
#include "tests/birlestirme/birlesim_yardim.hpp"
#include "tests/birlestirme/okul_dosyalari.hpp"

namespace drv {
namespace {

using Metinler = std::vector<std::vector<std::string>>;

const Gonderen ATATURK{"711111", "ATATÜRK İLKOKULU", ""};
const Gonderen CUMHURIYET{"722222", "CUMHURİYET İLKOKULU", ""};
const Gonderen GAZI{"733333", "GAZİ İLKOKULU", ""};

TEST(OkulDosyalari, AListReplyEndsAtItsOwnTotalRow) {
  const BirlesimSablonu form = test::okulFormu("liste_form.xlsx");
  ASSERT_FALSE(form.an->keyCol);
  const std::vector<BirlesimCevabi> cevaplar{test::okulCevabi(form, "liste_imzali.xlsx", ATATURK)};
  const Metinler tablo = test::metinler(test::grup(merge(form, cevaplar, BirimTuru::okul), TUM_GONDERENLER));
  // "Düzenleyen", "Okul Müdürü", the names, "İmza - Mühür" and the footnote
  // below the TOTAL row are no people; the totals count the three rows only
  // (numbers typed as text included).
  EXPECT_EQ(tablo, (Metinler{
                       {"Okul", "Sıra No", "Okul Adı", "Ad Soyad", "Branş", "Ders Sayısı", "Ek Ders Sayısı", "Açıklama"},
                       {"ATATÜRK İLKOKULU", "1", "Atatürk İlkokulu", "Ali Veli", "Sınıf Öğretmeni", "30", "12", ""},
                       {"ATATÜRK İLKOKULU", "2", "Atatürk İlkokulu", "Zeynep Demir", "İngilizce", "24", "6", ""},
                       {"ATATÜRK İLKOKULU", "3", "Atatürk İlkokulu", "Can Yıldız", "Beden Eğitimi", "18", "4", "Rapor"},
                       {"TOPLAM", "", "", "", "", "72", "22", ""},
                   }));
}

TEST(OkulDosyalari, PlaceholdersForZeroAddNothingToAStatisticsForm) {
  const BirlesimSablonu form = test::okulFormu("istatistik_form.xlsx");
  ASSERT_TRUE(form.an->keyCol);
  const std::vector<BirlesimCevabi> cevaplar{
      test::okulCevabi(form, "istatistik_ataturk.xlsx", ATATURK),
      test::okulCevabi(form, "istatistik_cumhuriyet.ods", CUMHURIYET),
      test::okulCevabi(form, "istatistik_gazi.xls", GAZI),
  };
  const auto tablolar = merge(form, cevaplar, BirimTuru::okul);
  const Tablo& tum = test::grup(tablolar, TUM_GONDERENLER);
  // Atatürk wrote "-" for the boys of 2.1, Cumhuriyet "yok" for 2.2: both
  // count nothing and leave numbers. A total whose own formula erred in the
  // file is empty there and missing from the sum (the file gets a note).
  EXPECT_EQ(test::metinler(tum),
            (Metinler{{"Kod", "Gösterge", "Kız", "Erkek", "Toplam", "Cevap veren okul"},
                      {"1.1", "Okul öncesi öğrenci sayısı", "22", "16", "38", "3"},
                      {"1.2", "İlkokul öğrenci sayısı", "270", "295", "565", "3"},
                      {"2.1", "Kaynaştırma öğrencisi sayısı", "28", "12", "26", "3"},
                      {"2.2", "Yabancı uyruklu öğrenci sayısı", "2", "1", "3", "3"}}));
  for (std::size_t r = 1; r < tum.satirlar.size(); ++r) {
    for (std::size_t c = 2; c < 5; ++c) EXPECT_TRUE(tum.satirlar[r][c].sayi_mi()) << r << "," << c;
  }
}

}  // namespace
}  // namespace drv
