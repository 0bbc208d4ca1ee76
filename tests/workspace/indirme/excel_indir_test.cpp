/*
 * Downloads the merged replies as an Excel file and checks which writer produced it. By default
 * the rows go into the user's own blank form; the combined workbook comes when it is chosen, or as
 * the fallback when the form cannot be written. The yazan field tells which of the two happened,
 * and a fallback leaves a line in gunluk. With nothing merged, excelIndir throws instead of
 * returning an empty file.
 */
#include "app/workspace/indirme/excel_indir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/sablon/paket.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/kayit/yazi_ayarlari.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"
#include "lib/workbook/workbook.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using form_test::cevap;
using form_test::Form;

// Gazi gives one row and Fatih two, which makes the three rows expected below.
Form ikiOkul() {
  Form f;
  f.ekle({{"gazi.csv", cevap("Gazi İlkokulu")}, {"fatih.csv", cevap("Fatih Ortaokulu", 2)}});
  return f;
}

// The names on the first sheet of a written workbook, below its header.
std::vector<std::string> okullar(const std::vector<std::uint8_t>& bayt) {
  const lib::workbook::Workbook k = lib::workbook::read_xlsx(lib::Bytes(bayt));
  std::vector<std::string> out;
  const auto& g = k.sheets.front().grid;
  // Starts at row 1 to pass over the header; a header-only sheet gives an empty list.
  for (std::size_t r = 1; r < g.row_count(); ++r) out.emplace_back(k.text(g.at(r, 0)));
  return out;
}

TEST(ExcelIndir, TheBlankFormItselfByDefaultTheCombinedTableWhenChosen) {
  Form f = ikiOkul();
  f.yazi().alanlar["konu"] = "Kasım sayımı";
  const ExcelIndirmesi kendisi = excelIndir(f.calisma, f.yazi());
  EXPECT_EQ(kendisi.yazan, ExcelYazan::sablon);
  // Spaces turn into underscores and Turkish letters into plain ones, so ı becomes i.
  EXPECT_EQ(kendisi.dosya.ad, "Birlesik_Kasim_sayimi.xlsx");
  EXPECT_EQ(kendisi.mesaj, "3 satır şablonun kendisine yazıldı (biçim, formül ve diğer sayfalar korundu).");
  // An empty log shows that no fallback took place.
  EXPECT_TRUE(kendisi.gunluk.empty());
  EXPECT_EQ(okullar(kendisi.dosya.bytes), (std::vector<std::string>{"Gazi İlkokulu", "Fatih Ortaokulu", "Fatih Ortaokulu"}));

  // The choice is kept in the workspace and read by the next download, so the same form now gives
  // another kind of file.
  ciktiSec(f.calisma, "excel", "tablo");
  const ExcelIndirmesi tablo = excelIndir(f.calisma, f.yazi());
  EXPECT_EQ(tablo.yazan, ExcelYazan::birlesik);
  EXPECT_EQ(tablo.mesaj, "Birlesik_Kasim_sayimi.xlsx indirildi.");
  EXPECT_THROW(ciktiSec(f.calisma, "excel", "pdf"), lib::Error);
}

TEST(ExcelIndir, ABrokenTemplateFallsBackToTheCombinedWorkbookWithALogLine) {
  const auto sayfaDegistir = [](std::vector<std::uint8_t> bayt, const std::string& icerik) {
    KitapPaketi p(std::move(bayt));
    // Empty content stands for removing the sheet's part from the package, not for writing an
    // empty part.
    if (icerik.empty()) {
      p.sil("xl/worksheets/sheet1.xml");
    } else {
      p.yaz("xl/worksheets/sheet1.xml", icerik);
    }
    return p.paketle();
  };
  const std::vector<std::uint8_t> iyi = form_test::bosForm();
  const std::vector<std::vector<std::uint8_t>> bozuklar = {
      sayfaDegistir(iyi, "<worksheet><sheetData><row></worksheet>"),   // malformed
      sayfaDegistir(iyi, ""),                                          // missing
      sayfaDegistir(iyi, "<worksheet xmlns=\"x\"><cols/></worksheet>"),  // no sheetData
      {'P', 'K', 3, 4, 0, 0},                                          // no package at all
  };
  for (const auto& bozuk : bozuklar) {
    Form f = ikiOkul();
    // The broken bytes are put in after the replies were read against the good form, so the
    // failure concerns the writing and not the merging.
    f.yazi().alanlar["tplHam"] = lib::text::base64_encode(bozuk);
    const ExcelIndirmesi sonuc = excelIndir(f.calisma, f.yazi());
    EXPECT_EQ(sonuc.yazan, ExcelYazan::birlesik);
    // One line, since the test reads its start to see that the reason for the fallback was logged.
    ASSERT_EQ(sonuc.gunluk.size(), 1u);
    EXPECT_TRUE(sonuc.gunluk[0].starts_with(SABLONA_YAZILAMADI)) << sonuc.gunluk[0];
    EXPECT_FALSE(sonuc.dosya.bytes.empty());
  }
}

// A cover sheet with nothing on it is left out by the reader, so the form's
// sheet is the reader's first but the workbook's second.
TEST(ExcelIndir, TheFormsSheetIsWrittenWhenAnEmptyCoverSheetComesFirst) {
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook kitap;
  kitap.sheets.emplace_back().name = "Kapak";
  auto& sayfa = kitap.sheets.emplace_back();
  sayfa.name = "Form";
  sayfa.rows = {{OutputCell::of_text("Okul Adı"), OutputCell::of_text("Öğrenci Sayısı"),
                 OutputCell::of_text("Öğretmen Sayısı")}};
  Form f;
  sablonKoy(f.calisma, f.yazi(), lib::workbook::write_xlsx(kitap), "kapakli.xlsx", form_test::ortam);
  f.ekle({{"gazi.csv", cevap("Gazi İlkokulu")}});
  const ExcelIndirmesi e = excelIndir(f.calisma, f.yazi());
  ASSERT_EQ(e.yazan, ExcelYazan::sablon);
  const lib::workbook::Workbook k = lib::workbook::read_xlsx(lib::Bytes(e.dosya.bytes));
  // The sheet is looked up by name because its position depends on whether the reader keeps the
  // empty cover.
  const auto form = std::find_if(k.sheets.begin(), k.sheets.end(), [](const auto& s) { return s.name == "Form"; });
  ASSERT_NE(form, k.sheets.end());
  ASSERT_GE(form->grid.row_count(), 2u);
  EXPECT_EQ(k.text(form->grid.at(1, 0)), "Gazi İlkokulu");
  // Rows written to the wrong sheet would show up here: apart from Form, any sheet that is read
  // back must have no rows.
  for (const auto& s : k.sheets) EXPECT_TRUE(s.name == "Form" || s.grid.row_count() == 0) << s.name;
}

TEST(ExcelIndir, NothingMergedGivesTheMessageAndNoFile) {
  Form f;
  try {
    excelIndir(f.calisma, f.yazi());
    // Reached when nothing was thrown, so a silent success fails the test too.
    FAIL() << "a file without any merged reply";
  } catch (const lib::Error& e) {
    EXPECT_EQ(std::string(e.what()), BIRLESECEK_SATIR_YOK);
  }
}

}  // namespace
}  // namespace drv
