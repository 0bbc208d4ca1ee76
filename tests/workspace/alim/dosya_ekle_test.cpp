#include "app/analiz/kaynak_oku.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace/alim/sablon_koy.hpp"
#include "lib/error.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {
namespace {

using lib::json::Tree;
using lib::workbook::OutputCell;

const Ortam ortam{1765800000000, 180, 1};

// A blank form as a spreadsheet program saves it: a title, the header, two
// empty rows with their row numbers.
std::vector<std::uint8_t> bosForm() {
  lib::workbook::OutputWorkbook kitap;
  auto& sayfa = kitap.sheets.emplace_back();
  sayfa.name = "Form";
  sayfa.rows = {{OutputCell::of_text("Öğrenci Bilgi Formu")},
                {OutputCell::of_text("S.No"), OutputCell::of_text("Okul Adı"), OutputCell::of_text("Öğrenci Sayısı"),
                 OutputCell::of_text("Öğretmen Sayısı")},
                {OutputCell::of_number(1)},
                {OutputCell::of_number(2)}};
  return lib::workbook::write_xlsx(kitap);
}

struct Ortamli {
  Calisma calisma = yeniCalisma(ortam);
  Ortamli() {
    calisma.alanlar["okullar"] = Tree::array({Tree{{"ad", "Gazi İlkokulu"}, {"kod", "700001"}, {"tur", "ilkokul"}},
                                              Tree{{"ad", "Fatih Ortaokulu"}, {"kod", "700002"}, {"tur", "ortaokul"}}});
    const auto sablon = bosForm();
    sablonKoy(calisma, calisma.yazilar[0], sablon, "form.xlsx", ortam);
  }
  const Cevap& cevap(std::size_t i) const { return calisma.yazilar[0].cevaplar.at(i); }
};

GelenDosya csv(const std::string& ad, const std::string& metin) {
  static std::vector<std::string> saklanan;  // keeps the bytes alive for the test's life
  saklanan.push_back(metin);
  return {ad, lib::as_bytes(saklanan.back()), std::string("2026-12-01")};
}

TEST(DosyaEkle, EveryFileEndsWithItsStatus) {
  Ortamli o;
  const auto sablon = bosForm();
  DosyaAlimi alim(o.calisma, 0);
  const std::string dolu = "S.No;Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı\n1;Gazi İlkokulu;120;8\n2;Gazi İlkokulu;80;5\n";
  EXPECT_EQ(alim.ekle(csv("gazi.csv", dolu), ortam), "gazi.csv: Excel okundu, birleştirmeye alındı");
  EXPECT_EQ(alim.ekle(csv("gazi2.csv", dolu), ortam), "gazi2.csv: aynı dosya, atlandı");
  alim.ekle({"bos.xlsx", sablon, std::nullopt}, ortam);
  alim.ekle(csv("bozuk.xlsx", "bu bir çalışma kitabı değil"), ortam);

  EXPECT_EQ(o.cevap(0).alanlar["durum"], "OK");
  EXPECT_EQ(o.cevap(0).alanlar["okul"]["kod"], "700001");
  EXPECT_EQ(o.cevap(0).alanlar["tarih"], "2026-12-01");
  EXPECT_TRUE(o.cevap(0).kaynak && o.cevap(0).an);
  EXPECT_EQ(lib::json::stringify(o.cevap(1).alanlar), R"({"dosya":"gazi2.csv","tarih":"2026-12-01","durum":"MÜKERRER"})");
  EXPECT_EQ(o.cevap(2).alanlar["durum"], "BOS");  // the blank form sent back
  EXPECT_TRUE(o.cevap(2).alanlar["okul"].is_null());
  EXPECT_EQ(o.cevap(2).alanlar["tarih"], "2025-12-15");  // no date given: today, local
  EXPECT_EQ(o.cevap(3).alanlar["durum"], "OKUNAMADI");
  EXPECT_FALSE(o.cevap(3).alanlar["issues"].empty());
  EXPECT_EQ(o.calisma.yazilar[0].alanlar["hashes"].size(), 3u);
}

TEST(DosyaEkle, AWaitingFileIsMappedByHeaderNamesAfterTheBatch) {
  Ortamli o;
  DosyaAlimi alim(o.calisma, 0);
  // Columns renamed and reordered: the comparison holds it back, the
  // name-based mapping takes it.
  alim.ekle(csv("fatih.csv", "Sıra No;Öğretmen sayısı;Okulun Adı;Öğrenci sayısı\n1;4;Fatih Ortaokulu;95\n"), ortam);
  ASSERT_EQ(o.cevap(0).alanlar["durum"], "BOZUK");
  alim.bitir(ortam);
  const Cevap& c = o.cevap(0);
  EXPECT_EQ(c.alanlar["durum"], "OK") << lib::json::stringify(c.alanlar["issues"]);
  EXPECT_EQ(cevapHaritasi(c).at(2), 3u);  // Öğrenci Sayısı ← its column in the file
  EXPECT_EQ(c.alanlar["okul"]["kod"], "700002");
}

TEST(DosyaEkle, NeedsABlankForm) {
  Calisma c = yeniCalisma(ortam);
  try {
    DosyaAlimi alim(c, 0);
    FAIL();
  } catch (const lib::Error& e) {
    EXPECT_STREQ(e.what(), "Önce boş formu (şablonu) yükleyin.");
  }
  EXPECT_THROW(sablonKoy(c, c.yazilar[0], lib::as_bytes("a;b"), "form.csv", ortam), lib::Error);
}

}  // namespace
}  // namespace drv

namespace drv {
namespace {

TEST(SablonKoy, ANewBlankFormKeepsTheMapsAndTypes) {
  Ortamli o;
  DosyaAlimi alim(o.calisma, 0);
  alim.ekle(csv("gazi.csv", "S.No;Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı\n1;Gazi İlkokulu;120;8\n"), ortam);
  Yazi& y = o.calisma.yazilar[0];
  y.alanlar["tipler"]["3"] = "sayi";  // Öğretmen Sayısı, chosen by hand
  // The new blank form puts a column in front: every old column moves right.
  lib::workbook::OutputWorkbook kitap;
  auto& sayfa = kitap.sheets.emplace_back();
  sayfa.name = "Form";
  sayfa.rows = {{OutputCell::of_text("İlçe"), OutputCell::of_text("S.No"), OutputCell::of_text("Okul Adı"),
                 OutputCell::of_text("Öğrenci Sayısı"), OutputCell::of_text("Öğretmen Sayısı")}};
  const auto yeni = lib::workbook::write_xlsx(kitap);
  sablonKoy(o.calisma, y, yeni, "form2.xlsx", ortam);
  const SutunHaritasi harita = cevapHaritasi(y.cevaplar[0]);
  EXPECT_EQ(harita.at(3), 2u);  // Öğrenci Sayısı, now template column 3, still the file's column 2
  EXPECT_EQ(harita.at(4), 3u);
  EXPECT_EQ(y.alanlar["tipler"]["4"], "sayi");
  EXPECT_NE(lib::json::stringify(y.alanlar["log"]).find("Şablon güncellendi: 4 → 5 sütun"), std::string::npos);
}

}  // namespace
}  // namespace drv

namespace drv {
namespace {

Analiz csvAnalizi(const std::string& metin) {
  static std::vector<std::shared_ptr<const Kaynak>> saklanan;  // the analyses view their grids
  saklanan.push_back(std::make_shared<const Kaynak>(kaynakOku(lib::as_bytes(metin), "x.csv")));
  return *analyzeSrc(*saklanan.back(), saklanan.back()->sayfalar[0]);
}

TEST(BosKopya, OnlyTheBlankFormsOwnValuesMakeAnUnfilledCopy) {
  // A blank form with ten pre-filled cells (class names and their counts).
  const std::string baslik = "Sınıf;Şube Sayısı;Öğrenci Sayısı;Açıklama\n";
  const std::string sablon = baslik + "1. sınıf;2;;\n2. sınıf;2;;\n3. sınıf;3;;\n4. sınıf;1;;\n5. sınıf;2;;\n";
  const Analiz t = csvAnalizi(sablon);
  SutunHaritasi harita;
  for (const SutunTanimi& s : t.cols) harita[s.c] = s.c;
  struct Durum {
    const char* ad;
    std::string cevap;
    bool bos;
  };
  const Durum durumlar[] = {
      {"returned unchanged", sablon, true},
      {"nothing in the data rows", baslik, true},
      {"one pre-filled value edited", baslik + "1. sınıf;3;;\n2. sınıf;2;;\n3. sınıf;3;;\n4. sınıf;1;;\n5. sınıf;2;;\n", true},
      // A single value typed where the blank form is empty is an answer.
      {"one value typed", baslik + "1. sınıf;2;45;\n2. sınıf;2;;\n3. sınıf;3;;\n4. sınıf;1;;\n5. sınıf;2;;\n", false},
      {"two pre-filled values edited", baslik + "1. sınıf;3;;\n2. sınıf;4;;\n3. sınıf;3;;\n4. sınıf;1;;\n5. sınıf;2;;\n", false},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(bosKopya(t, csvAnalizi(d.cevap), harita), d.bos) << d.ad;
}

}  // namespace
}  // namespace drv
