// Real school files through the intake: the notes the file table, the
// sender table and a reloaded workspace show, and the downloaded workbook.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/workspace/alim/dosya_listesi.hpp"
#include "app/workspace/gonderenler/gonderen_tablolari.hpp"
#include "app/workspace/indirme/indir.hpp"
#include "app/workspace/kayit/calisma_json.hpp"
#include "tests/birlestirme/okul_dosyalari.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using form_test::ortam;

// A form without a sender list, its blank form and replies added as files.
struct OkulFormu {
  Calisma calisma = yeniCalisma(ortam);
  std::deque<std::vector<std::uint8_t>> baytlar;

  OkulFormu(const std::string& form, const std::vector<std::string>& cevaplar) {
    baytlar.push_back(test::okulDosyaBaytlari(form));
    sablonKoy(calisma, yazi(), baytlar.back(), form, ortam);
    DosyaAlimi alim(calisma, 0);
    for (const std::string& ad : cevaplar) {
      baytlar.push_back(test::okulDosyaBaytlari(ad));
      alim.ekle({ad, baytlar.back(), "2026-12-01"}, ortam);
    }
    alim.bitir(ortam);
  }
  Yazi& yazi() { return calisma.yazilar[0]; }
};

std::vector<std::string> durumlar(const Calisma& calisma, const Yazi& yazi) {
  std::vector<std::string> d;
  for (const DosyaSatiri& s : dosyaSatirlari(calisma, yazi)) d.push_back(s.durumMetni);
  return d;
}

TEST(OkulDosyalari, FormulaErrorsAreNotedInTheFileAndSenderTablesAndSurviveAReload) {
  OkulFormu f("istatistik_form.xlsx",
              {"istatistik_ataturk.xlsx", "istatistik_cumhuriyet.ods", "istatistik_gazi.xls"});
  const std::vector<std::string> beklenen{
      "Birleştirmeye alındı Not: Formül hatası: E8 (#DEĞER!)",
      "Birleştirmeye alındı Not: Formül hatası: E9 (#DEĞER!)",
      "Birleştirmeye alındı Not: Formül hatası: E9 (#SAYI/0!)",
  };
  EXPECT_EQ(durumlar(f.calisma, f.yazi()), beklenen);
  const Tablo gonderenler = gonderenTablosu(f.calisma, f.yazi(), true);
  ASSERT_EQ(gonderenler.satirlar.size(), 4u);
  EXPECT_EQ(metne(gonderenler.satirlar[1].back()), "Formül hatası: E8 (#DEĞER!)");

  // The error cells are kept with the sources, so the notes outlive a reload.
  const std::optional<Calisma> yeniden = calismaOku(calismaJson(f.calisma));
  ASSERT_TRUE(yeniden);
  EXPECT_EQ(durumlar(*yeniden, yeniden->yazilar[0]), beklenen);
}

TEST(OkulDosyalari, AnInsertedColumnIsTheOnlyNoteAndTextNumbersDownloadAsNumbers) {
  OkulFormu f("liste_form.xlsx", {"liste_ek_sutun.xlsx", "liste_imzali.xlsx"});
  EXPECT_EQ(durumlar(f.calisma, f.yazi()),
            (std::vector<std::string>{"Birleştirmeye alındı Not: Dosyada fazladan \"Kurum Kodu\" var",
                                      "Birleştirmeye alındı"}));
  const Tablo gonderenler = gonderenTablosu(f.calisma, f.yazi(), true);
  ASSERT_GE(gonderenler.satirlar.size(), 2u);
  EXPECT_EQ(metne(gonderenler.satirlar[1].back()), "Dosyada fazladan \"Kurum Kodu\" var");

  // Two people from Gazi, three from Atatürk: no signature lines. The counts
  // typed as text ("18", "6") are numbers in the download.
  const IndirilecekDosya dosya = birlesikKitapIndir(f.calisma, f.yazi());
  const lib::workbook::Workbook k = lib::workbook::read_xlsx(lib::Bytes(dosya.bytes.data(), dosya.bytes.size()));
  const lib::workbook::Sheet& s = k.sheets.at(0);
  std::size_t ustSatir = 0;
  while (ustSatir < s.grid.row_count() && !(s.grid.at(ustSatir, 0).kind == lib::workbook::CellKind::text &&
                                            k.text(s.grid.at(ustSatir, 0)) == "Kaynak")) {
    ++ustSatir;
  }
  ASSERT_LT(ustSatir + 6, s.grid.row_count());
  EXPECT_EQ(k.text(s.grid.at(ustSatir + 6, 0)), "TOPLAM");
  for (std::size_t r = ustSatir + 1; r <= ustSatir + 6; ++r) {
    EXPECT_EQ(s.grid.at(r, 5).kind, lib::workbook::CellKind::number) << r;
  }
  EXPECT_EQ(s.grid.at(ustSatir + 6, 5).number, 42 + 72);
}

}  // namespace
}  // namespace drv
