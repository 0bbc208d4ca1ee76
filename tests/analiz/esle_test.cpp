#include "app/analiz/esle.hpp"
#include "app/analiz/kaynak_oku.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/bytes.hpp"

namespace drv {
namespace {

Kaynak oku(std::string_view csv) { return kaynakOku(lib::as_bytes(csv), "dosya.csv"); }

TEST(OtomatikEsle, PairsHeadersByNameAndNamesWhatIsLeft) {
  const Kaynak sablon = oku("Ad Soyad;T.C. Kimlik No;Telefon;Not\n;;;\n");
  const Kaynak cevap = oku(
      "Adı Soyadı;TC No;Cep Telefonu;Açıklama;Boş Sütun;Fazla\n"
      "Ali Kaya;123;0555;iyi;;x\n");
  const auto e = otomatikEsle(*analyzeSrc(sablon, sablon.sayfalar[0]),
                              *analyzeSrc(cevap, cevap.sayfalar[0]));
  EXPECT_EQ(e.map, (SutunHaritasi{{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_EQ(e.eksik, std::vector<std::string>{"Not"});
  // Only reply columns holding data count as extra.
  EXPECT_EQ(e.fazla, (std::vector<std::string>{"Açıklama", "Fazla"}));
  EXPECT_EQ(e.eslesen, 3u);
  EXPECT_EQ(e.sablonSutunu, 4u);
  EXPECT_DOUBLE_EQ(e.enDusukPuan, 0.95);  // all three through synonym groups
  EXPECT_DOUBLE_EQ(e.puan(), 30 - 3 - 4 + 0.95);
}

TEST(OtomatikEsle, EqualScoresGoToTheNearestColumn) {
  const Kaynak sablon = oku("Sıra;Okul;Not\n;;\n");
  const Kaynak cevap = oku("Not;Sıra;Okul;Not\n1;2;3;4\n");
  const auto e = otomatikEsle(*analyzeSrc(sablon, sablon.sayfalar[0]),
                              *analyzeSrc(cevap, cevap.sayfalar[0]));
  EXPECT_EQ(e.map, (SutunHaritasi{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_EQ(e.fazla, std::vector<std::string>{"Not"});
}

TEST(BaslikAra, FindsTheHeaderRowThatMapsBest) {
  const Kaynak sablon = oku("Ad Soyad;TC Kimlik No;Telefon;Not\n;;;\n");
  // An information line of three texts wins the automatic header search.
  const Kaynak cevap = oku(
      "Okul: Gazi;İlçe: Mamak;Tarih: Mayıs\n"
      "\n"
      "Ad Soyad;TC Kimlik No;Telefon;Not\n"
      "Ali Kaya;123;0555;iyi\n");
  const auto sablonA = analyzeSrc(sablon, sablon.sayfalar[0]);
  const auto mevcut = analyzeSrc(cevap, cevap.sayfalar[0]);
  ASSERT_EQ(mevcut->h, 0u);
  const auto aday = baslikAra(cevap, *sablonA, *mevcut, std::nullopt);
  ASSERT_TRUE(aday);
  EXPECT_EQ(aday->sayfa, 0u);
  // The empty row above the real header, taken as a header, already reads
  // the real one as its sub-header; the earlier of equal candidates wins.
  EXPECT_EQ(aday->baslikSatiri, 1u);
  EXPECT_EQ(aday->analiz->start, 3u);
  EXPECT_EQ(aday->eslesme.eslesen, 4u);
  // The found row is no better than itself.
  EXPECT_FALSE(baslikAra(cevap, *sablonA, *aday->analiz, 0));
}

}  // namespace
}  // namespace drv
