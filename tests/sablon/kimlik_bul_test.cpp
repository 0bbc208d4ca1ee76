/*
 * Sheets are searched for a column that identifies their rows, such as a school number, together
 * with its header and data columns. The cases go from the parts to the whole: first the key made
 * from a cell value, then the kind read from a normalised heading, then kimlikBul on a complete
 * sheet view. kimlikBul is expected to give nothing unless heading, neighbouring columns and
 * identities all fit.
 */
#include "app/sablon/kitap/kimlik_bul.hpp"

#include <gtest/gtest.h>

#include "app/metin/norm.hpp"
#include "tests/sablon/kimlik_yardim.hpp"
#include "tests/sablon/sablon_yardim.hpp"

namespace drv {
namespace {

using kimlik_yardim::Satirlar;

// ilk is the sheet row, counted from 1, where the first line is placed. The view returned is that
// of the only sheet.
SayfaGorunumu gorunum(const Satirlar& satirlar, int ilk = 1) {
  return kitapGorunumu(sablon_yardim::tekSayfa(kimlik_yardim::sayfa(satirlar, ilk)))[0];
}

TEST(KimlikAnahtari, NumbersAndTextsOfOneIdentityAreOneKey) {
  // Numbers are rounded to six decimals, so 1001.0000004 gives "1001" but 1001.0000006 gives
  // "1001.000001". A tiny negative number must give "0" and not "-0". Text keeps its leading
  // zeros, is trimmed, and has inner white space reduced to one blank.
  const struct {
    Deger v;
    const char* anahtar;
  } durumlar[] = {
      {Deger(1001.0), "1001"},
      {Deger("1001"), "1001"},
      {Deger(1001.0000004), "1001"},
      {Deger(1001.0000006), "1001.000001"},
      {Deger(" 0712 "), "0712"},
      {Deger("Ali \n  Veli"), "Ali Veli"},
      {Deger(), ""},
      {Deger("   "), ""},
      {Deger(-0.0000001), "0"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(anahtar(d.v), d.anahtar) << metne(d.v);
}

TEST(KimlikBul, HeaderNamesGiveTheKindAndNameColumn) {
  // An empty kind means the heading names no identity column. "Kurum Kodu" and a bare "No" are
  // such cases although they contain words used by accepted headings.
  const struct {
    const char* baslik;
    const char* tur;
  } turler[] = {{"Okul No", "okulno"},
                {"OKUL NUMARASI", "okulno"},
                {"OkulNo", "okulno"},
                {"Öğrenci No", "ogrencino"},
                {"Öğrenci Numarası", "ogrencino"},
                {"T.C. Kimlik No", "kimlik"},
                {"TC No", "kimlik"},
                {"Kimlik", "kimlik"},
                {"Sicil No", "kimlik"},
                {"Kod", "kod"},
                {"Okul Adı", ""},
                {"Kurum Kodu", ""},
                {"No", ""}};
  for (const auto& t : turler) EXPECT_EQ(kimlikTuru(norm(t.baslik)), t.tur) << t.baslik;
  for (const char* ad : {"Adı Soyadı", "Ad Soyad", "ADSOYAD", "İsim", "Adı ve Soyadı", "Soyadı"}) {
    EXPECT_TRUE(adBasligi(norm(ad))) << ad;
  }
  EXPECT_FALSE(adBasligi(norm("Okul Adı")));
}

TEST(KimlikBul, FindsTheHeaderBelowATitleWithItsRowsAndDataColumns) {
  const auto k = kimlikBul(gorunum({{"ÖRNEK İLÇE MİLLİ EĞİTİM"},
                                    {},
                                    {"S.No", "Okul No", "Okul Adı", "Öğrenci Sayısı"},
                                    {"#1", "#1001", "Atatürk İlkokulu"},
                                    {"#2", "1002", "Gazi İlkokulu"},
                                    {"#3", "#1003", "Fatih İlkokulu"},
                                    {"TOPLAM", "", "", "=SUM(D4:D6)"}},
                                   2));
  ASSERT_TRUE(k);
  // Results count rows from zero. The lines start at sheet row 2, so the header in the third line
  // is row 4, index 3, and "1002" two lines below it has index 5.
  EXPECT_EQ(k->hr, 3u);
  EXPECT_EQ(k->keyC, 1u);
  EXPECT_EQ(k->kind, "okulno");
  // "Okul Adı" names a school and not a person, so there is no name column and it is listed among
  // the data columns.
  EXPECT_FALSE(k->adC);
  // The TOPLAM line has nothing in the key column and is not counted.
  EXPECT_EQ(k->n, 3u);
  EXPECT_EQ(k->rows.at("1002"), 5u);
  EXPECT_EQ(k->dataCols, (std::vector<std::uint32_t>{0, 2, 3}));
}

TEST(KimlikBul, RowsThatDoNotHeadAnIdentityColumnAreRejected) {
  // Three different identities are the fewest accepted, so with these rows the heading alone
  // decides the outcome.
  const std::vector<std::string> uc[] = {{"#1", "A"}, {"#2", "B"}, {"#3", "C"}};
  auto ile = [&](std::vector<std::string> baslik) {
    Satirlar s{std::move(baslik)};
    s.insert(s.end(), std::begin(uc), std::end(uc));
    return s;
  };
  // A code column needs a name column beside it.
  EXPECT_FALSE(kimlikBul(gorunum(ile({"Kod", "Okul Adı"}))));
  const auto kod = kimlikBul(gorunum(ile({"Kod", "Adı Soyadı"})));
  ASSERT_TRUE(kod);
  EXPECT_EQ(kod->adC, 1u);
  // One header alone, fewer than three identities, an identity twice.
  EXPECT_FALSE(kimlikBul(gorunum({{"Okul No"}, {"#1"}, {"#2"}, {"#3"}})));
  EXPECT_FALSE(kimlikBul(gorunum({{"Okul No", "Sayı"}, {"#1"}, {"#2"}})));
  // "#2" and "2" give the same key, so the third row repeats an identity.
  EXPECT_FALSE(kimlikBul(gorunum({{"Okul No", "Sayı"}, {"#1"}, {"#2"}, {"2"}})));
  // Only the first 12 rows may hold the header.
  Satirlar asagida(12);
  const Satirlar alt = ile({"Okul No", "Sayı"});
  asagida.insert(asagida.end(), alt.begin(), alt.end());
  asagida[0] = {"Başlık"};
  EXPECT_FALSE(kimlikBul(gorunum(asagida)));
}

}  // namespace
}  // namespace drv
