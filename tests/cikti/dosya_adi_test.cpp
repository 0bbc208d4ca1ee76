#include "app/cikti/dosya_adi.hpp"

#include <gtest/gtest.h>

#include <string>

namespace drv {
namespace {

TEST(CiktiDosyaAdi, SubjectAsBaseName) {
  struct Durum {
    std::string konu, taban;
  };
  const Durum durumlar[] = {
      {"Öğrenci Sayıları / Ekim", "Öğrenci_Sayıları_Ekim"},
      {"", "form"},
      {"a  --  b__c", "a_b__c"},  // runs of others are one "_", "_" itself stays
      {"Âşık Veysel", "_şık_Veysel"},  // only the Turkish letters are kept
      {std::string(70, 'x'), std::string(60, 'x')},
      {std::string(59, 'x') + "ğğ", std::string(59, 'x') + "ğ"},  // characters, not bytes
  };
  for (const Durum& d : durumlar) EXPECT_EQ(dosyaAdi(d.konu), d.taban) << d.konu;

  EXPECT_EQ(asciiAd(birlesikExcelAdi(dosyaAdi("Öğrenci Sayıları / Ekim"))), "Birlesik_Ogrenci_Sayilari_Ekim.xlsx");
  EXPECT_EQ(birlesikWordAdi("Rapor"), "Birlesik_Rapor.docx");
  EXPECT_EQ(birlesikWordAdi("Rapor", "Gelenler / Gelmeyenler"), "Birlesik_Rapor_Gelenler___Gelmeyenler.docx");
}

TEST(CiktiDosyaAdi, DownloadNamesAreAscii) {
  struct Durum {
    std::string ad, ascii;
  };
  const Durum durumlar[] = {
      {"Birlesik_Rapor_Gelenler___Gelmeyenler.docx", "Birlesik_Rapor_Gelenler_Gelmeyenler.docx"},
      {"ÇĞİÖŞÜ çğıöşü âîû.xlsx", "CGIOSU_cgiosu_aiu.xlsx"},
      {"  (taslak) rapor  .pdf", "taslak_rapor.pdf"},
      {"a.b-c_d.ZIP", "a.b-c_d.ZIP"},
      {"İl Toplam.tar gz", "Il_Toplam.tar_gz"},  // no extension: a space follows the dot
      {"???.xlsx", "dosya.xlsx"},
      {"", "dosya"},
      {".ics", "dosya.ics"},
      {"Âİ€.json", "I.json"},  // a capital circumflex is not transliterated
      {std::string(90, 'a') + ".docx", std::string(80, 'a') + ".docx"},
      {"a\xff" "b.csv", "a_b.csv"},  // broken UTF-8 is one more foreign character
  };
  for (const Durum& d : durumlar) {
    EXPECT_EQ(asciiAd(d.ad), d.ascii) << d.ad;
    EXPECT_EQ(asciiAd(d.ascii), d.ascii) << "not stable: " << d.ascii;
  }
}

}  // namespace
}  // namespace drv
