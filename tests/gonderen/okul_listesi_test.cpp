/*
 * Feeds sender lists to okulListesiOku and checks the senders that come back: name, code, type and
 * the list of repeated codes. Most cases are short delimited texts passed through oku, which hands
 * over the bytes with a file name, while one case reads a workbook fixture. The cases cover
 * finding the header below titles, filling in types and codes that a row leaves out, and decoding.
 * For rejected input, hata turns the thrown lib::Error into its message so that the exact wording
 * can be compared.
 */
#include "app/gonderen/okul_listesi.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "tests/lib/fixtures.hpp"

namespace drv {
namespace {

OkulListesi oku(std::string_view metin, std::string_view ad = "liste.csv") {
  return okulListesiOku(lib::as_bytes(metin), ad);
}

// Returns an empty string when reading succeeds, so a case that expects a message also fails if
// nothing is thrown.
std::string hata(std::string_view metin) {
  try {
    oku(metin);
  } catch (const lib::Error& e) {
    return e.what();
  }
  return "";
}

TEST(OkulListesi, HeadersNameTheColumns) {
  // Four rows follow the header but three senders are expected: the row with only the code 345678
  // has no name and is dropped. The spaces around 234567 are trimmed, and the nameless title line
  // above the header adds nothing.
  const auto l = oku(
      "Gönderilecek yerler\n"
      "Türü;Okul Adı;Kurum Kodu\n"
      "Lise;Gazi Anadolu Lisesi;123456\n"
      ";Atatürk İlkokulu; 234567 \n"
      ";;345678\n"
      ";Işık Koleji;\n");
  ASSERT_EQ(l.gonderenler.size(), 3u);
  EXPECT_EQ(l.gonderenler[0].ad, "Gazi Anadolu Lisesi");
  EXPECT_EQ(l.gonderenler[0].kod, "123456");
  EXPECT_EQ(l.gonderenler[0].tur, "lise");
  EXPECT_EQ(l.gonderenler[1].kod, "234567");
  EXPECT_EQ(l.gonderenler[1].tur, "ilkokul");  // from the name
  // Some rows carry a type, so a sender without one counts as a primary school.
  EXPECT_EQ(l.gonderenler[2].tur, "ilkokul");
  EXPECT_TRUE(otomatikKod(l.gonderenler[2].kod));
  EXPECT_TRUE(l.tekrarKodlar.empty());
}

// A district's list: a merged title that speaks of schools above the header
// "Kurum Kodu | Kurum Adı | Kurum Türü". The title is no header.
TEST(OkulListesi, AMergedTitleAboveTheHeaderIsPassedOver) {
  const auto l = okulListesiOku(fixtures::bytes("../gonderen/baslikli_liste.xlsx"), "baslikli_liste.xlsx");
  ASSERT_EQ(l.gonderenler.size(), 14u);
  EXPECT_EQ(l.gonderenler.front().ad, "Atatürk İlkokulu");
  EXPECT_EQ(l.gonderenler.front().kod, "701001");
  EXPECT_EQ(l.gonderenler.front().tur, "ilkokul");
  EXPECT_EQ(l.gonderenler[3].tur, "lise");
  EXPECT_EQ(l.gonderenler.back().ad, "Özel Işık Koleji");
  EXPECT_EQ(l.gonderenler.back().kod, "701014");
  EXPECT_EQ(l.gonderenler.back().tur, "özel");
  EXPECT_TRUE(l.tekrarKodlar.empty());
}

TEST(OkulListesi, ATitleRowGivesWayOnlyToAHeaderBeyondDoubt) {
  // Only names are compared, in file order. A title or header taken for data shows up as an extra
  // name, and a data row taken for a header as a missing one.
  struct Durum {
    const char* metin;
    std::vector<std::string> adlar;
  };
  const Durum durumlar[] = {
      // A one-column list under its title and header.
      {"ÇANKAYA OKUL LİSTESİ\nOkul Adı\nAtatürk İlkokulu\nGazi Ortaokulu\n", {"Atatürk İlkokulu", "Gazi Ortaokulu"}},
      {"Okul listesi;;\n;;\nKurum Kodu;Kurum Adı;Türü\n701001;Atatürk İlkokulu;İlkokul\n", {"Atatürk İlkokulu"}},
      // School names below a title are data, not a header.
      {"Okul Adı\nAtatürk İlkokulu\nGazi Ortaokulu\n", {"Atatürk İlkokulu", "Gazi Ortaokulu"}},
      {"OKUL LİSTESİ\nAtatürk İlkokulu;701001\nGazi Ortaokulu;701002\n", {"Atatürk İlkokulu", "Gazi Ortaokulu"}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.metin);
    std::vector<std::string> adlar;
    // The temporary list lives until the loop ends because the range names its member directly.
    // Going through a function that returns a reference could leave the loop reading a destroyed
    // list.
    for (const auto& g : oku(d.metin).gonderenler) adlar.push_back(g.ad);
    EXPECT_EQ(adlar, d.adlar);
  }
}

TEST(OkulListesi, ABareListKeepsItsCodesWhenLoadedAgainInAnotherOrder) {
  const auto ilk = oku("Mamak Halk Eğitim Merkezi\nÇankaya Gençlik Merkezi\nMamak Halk Eğitim Merkezi\n");
  ASSERT_EQ(ilk.gonderenler.size(), 3u);
  for (const auto& g : ilk.gonderenler) {
    EXPECT_TRUE(g.tur.empty());  // no row names a type
    EXPECT_TRUE(otomatikKod(g.kod)) << g.kod;
  }
  EXPECT_NE(ilk.gonderenler[0].kod, ilk.gonderenler[2].kod);  // same name, two senders
  // A made-up code depends on the name, ignoring case, and on which occurrence of that name it is,
  // not on the row number. The upper-case Mamak row is the second Mamak here, so it must get the
  // code that the third row had in the first load.
  const auto ters = oku("Çankaya Gençlik Merkezi\nMamak Halk Eğitim Merkezi\nMAMAK HALK EĞİTİM MERKEZİ\n");
  EXPECT_EQ(ters.gonderenler[0].kod, ilk.gonderenler[1].kod);
  EXPECT_EQ(ters.gonderenler[1].kod, ilk.gonderenler[0].kod);
  EXPECT_EQ(ters.gonderenler[2].kod, ilk.gonderenler[2].kod);
}

TEST(OkulListesi, SharedCodesAreNamedOnce) {
  const auto l = oku("Kod;Ad\n06;A\n06;B\n07;C\n06;D\n07;E\n");
  EXPECT_EQ(l.tekrarKodlar, (std::vector<std::string>{"06", "07"}));
  EXPECT_EQ(tekrarKodUyarisi(l.tekrarKodlar),
            "Uyarı: aynı kurum kodu birden çok kurumda var (06, 07). Kodları kontrol edin.");
  EXPECT_EQ(tekrarKodUyarisi({}), "");
  EXPECT_EQ(okulListesiSayaci(5), "5 kayıt yüklendi (okul / kurum / birim)");
}

TEST(OkulListesi, FailuresSayWhy) {
  EXPECT_EQ(hata(""), "Kurum listesi okunamadı: dosya boş");
  EXPECT_EQ(hata("Okul Adı;Kod\n"), "Kurum listesi okunamadı: hiç kurum satırı yok");
  EXPECT_EQ(hata("Kurum Kodu;Türü\n1;lise\n"), "Kurum listesi okunamadı: kurum adı sütunu bulunamadı");
}

TEST(OkulListesi, Windows1254TextIsDecoded) {
  // The bytes FD and FE are ı and ş in Windows-1254 and never occur in valid UTF-8, so this text
  // cannot be read as UTF-8.
  const auto l = oku(std::string_view("Okul Ad\xfd\nI\xfe\xfdk Lisesi\n"));
  ASSERT_EQ(l.gonderenler.size(), 1u);
  EXPECT_EQ(l.gonderenler[0].ad, "Işık Lisesi");
}

}  // namespace
}  // namespace drv
