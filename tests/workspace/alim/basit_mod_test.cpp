/*
 * Checks the simple merge mode, from choosing the mode and starting a form to taking in files. In
 * this mode the first readable file serves both as the blank form and as data, so it is stored as
 * the sample and merged along with the others. Most tests run through BasitForm, which prepares a
 * workspace, starts the form and feeds files through DosyaAlimi. Files are offered in order, which
 * matters because the first usable one defines the form.
 */
#include "app/workspace/alim/basit_mod.hpp"

#include <gtest/gtest.h>

#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/kayit/formlar.hpp"
#include "lib/error.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {
namespace {

// 2026-03-05 21:47:30 UTC; three hours ahead locally it is the next day.
const Ortam ortam{1'772'747'250'000, 180, 3};

// A refused mode must leave the stored one alone, which the last line checks after the exception.
TEST(BasitMod, ModeIsStoredAndUnknownModesRefused) {
  Calisma c = yeniCalisma(ortam);
  modSec(c, "basit");
  EXPECT_EQ(c.alanlar["mod"], "basit");
  modSec(c, "kurum");
  EXPECT_EQ(c.alanlar["mod"], "kurum");
  EXPECT_THROW(modSec(c, "okul"), lib::Error);
  EXPECT_EQ(c.alanlar["mod"], "kurum");
}

// The returned number is the index of the form to use. At 21:47 UTC on 5 March it is already 00:47
// on the 6th locally, so a name built from UTC would show the wrong day as well as the wrong hour.
TEST(BasitMod, StartReusesTheUntouchedOnlyFormAndNamesItFromLocalTime) {
  Calisma c = yeniCalisma(ortam);
  EXPECT_EQ(basitBasla(c, ortam), 0u);
  ASSERT_EQ(c.yazilar.size(), 1u);
  const lib::json::Tree& y = c.yazilar[0].alanlar;
  EXPECT_EQ(y["konu"], "Birleştirme 06.03.2026 00:47");
  EXPECT_EQ(y["basit"], true);
  EXPECT_EQ(y["ilkOrnek"], true);

  // The form is named now, so the next start adds a form and opens it.
  EXPECT_EQ(basitBasla(c, ortam), 1u);
  EXPECT_EQ(c.yazilar.size(), 2u);
  EXPECT_EQ(aktifIndeks(c), 1u);
  EXPECT_EQ(c.yazilar[1].alanlar["basit"], true);
}

// Setting "formsuz" is enough to count as use, so the start must add a second form and leave the
// first unmarked.
TEST(BasitMod, StartAddsAFormWhenTheOnlyFormIsInUse) {
  Calisma c = yeniCalisma(ortam);
  c.yazilar[0].alanlar["formsuz"] = true;
  EXPECT_EQ(basitBasla(c, ortam), 1u);
  EXPECT_FALSE(c.yazilar[0].alanlar.contains("basit"));
}

// A workbook with the header row and `satirlar` filled rows.
std::vector<std::uint8_t> ornekKitap(int satirlar) {
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook kitap;
  // The reference stays valid because no further sheet is added; another emplace_back could move
  // the sheets.
  auto& sayfa = kitap.sheets.emplace_back();
  sayfa.name = "Liste";
  sayfa.rows = {{OutputCell::of_text("Adı Soyadı"), OutputCell::of_text("Telefon"), OutputCell::of_text("Aidat")}};
  for (int i = 0; i < satirlar; ++i) {
    sayfa.rows.push_back({OutputCell::of_text("Üye " + std::to_string(i + 1)), OutputCell::of_text("555 000 00 0" + std::to_string(i)),
                          OutputCell::of_number(100 + i)});
  }
  return lib::workbook::write_xlsx(kitap);
}

// The workspace lists a sender called "Üye 1", the same text as the first data row of ornekKitap.
// If sender matching ran in a simple merge, the gonderenVar check below would notice it.
struct BasitForm {
  Calisma c = yeniCalisma(ortam);
  std::vector<std::string> satirlar;
  BasitForm() {
    // A sender list in the workspace must not touch a simple merge.
    c.alanlar["okullar"] = lib::json::Tree::array({lib::json::Tree{{"ad", "Üye 1"}, {"kod", "1"}, {"tur", ""}}});
    basitBasla(c, ortam);
  }
  // Looks the active form up on each call instead of keeping a reference, which could go stale
  // when forms are added.
  Yazi& y() { return c.yazilar[aktifIndeks(c)]; }
  // One DosyaAlimi handles the whole batch, so the sample taken from one file applies to those
  // after it. bitir comes after the last file, and the result lines are kept in file order.
  void ekle(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& dosyalar) {
    DosyaAlimi alim(c, aktifIndeks(c));
    for (const auto& [ad, bayt] : dosyalar) satirlar.push_back(alim.ekle({ad, bayt, "2026-03-01"}, ortam));
    alim.bitir(ortam);
  }
};

std::vector<std::uint8_t> baytlar(std::string_view metin) { return {metin.begin(), metin.end()}; }

// Three files must give three replies: the sample is not used up by becoming the form. The CSV
// files share its headings but come in another format.
TEST(IlkOrnek, FirstOfThreeFilesBecomesTheBlankFormAndAllThreeMerge) {
  BasitForm f;
  EXPECT_TRUE(ilkOrnekBekliyor(f.y()));
  f.ekle({{"uyeler.xlsx", ornekKitap(2)},
          {"b.csv", baytlar("Adı Soyadı;Telefon;Aidat\nAyşe;555;120\n")},
          {"c.csv", baytlar("Adı Soyadı;Telefon;Aidat\nMehmet;556;130\n")}});
  const lib::json::Tree& a = f.y().alanlar;
  ASSERT_TRUE(f.y().tpl);
  EXPECT_EQ(a["ilkOrnekAd"], "uyeler.xlsx");
  EXPECT_EQ(a["tplHamAd"], "uyeler.xlsx");
  EXPECT_FALSE(metinAlani(a, "tplHam").empty());
  // It holds data below its header: merged as a plain table.
  EXPECT_EQ(a["cikti"]["excel"], "tablo");
  EXPECT_EQ(a["cikti"]["word"], "tek");
  EXPECT_EQ(f.satirlar[0], "uyeler.xlsx: Excel okundu, birleştirmeye alındı");
  bool loglandi = false;
  for (const auto& g : a["log"]) loglandi |= g.get<std::string>().ends_with("uyeler.xlsx: ilk dosya örnek (boş form) olarak alındı");
  EXPECT_TRUE(loglandi);
  ASSERT_EQ(f.y().cevaplar.size(), 3u);
  for (const Cevap& cv : f.y().cevaplar) {
    EXPECT_EQ(cv.alanlar["durum"], "OK") << cv.alanlar["dosya"];
    EXPECT_FALSE(gonderenVar(cv));
  }
  EXPECT_EQ(birlesimCevaplari(f.c, f.y()).cevaplar.size(), 3u);
  EXPECT_FALSE(ilkOrnekBekliyor(f.y()));
}

// The first file begins with the ZIP signature of an xlsx but has no archive behind it, so it
// fails on reading and not on its name. The form must go on waiting, which lets the second file of
// the same batch become the sample.
TEST(IlkOrnek, AnUnreadableFirstFileAddsNothingAndTheNextIsTaken) {
  BasitForm f;
  f.ekle({{"bozuk.xlsx", baytlar("PK\x03\x04 not really")}, {"bos.xlsx", ornekKitap(0)}});
  EXPECT_TRUE(f.satirlar[0].starts_with("İlk dosya okunamadı: ")) << f.satirlar[0];
  ASSERT_EQ(f.y().cevaplar.size(), 1u);
  EXPECT_EQ(f.y().alanlar["ilkOrnekAd"], "bos.xlsx");
  // An empty sample keeps its frame.
  EXPECT_EQ(f.y().alanlar["cikti"]["excel"], "sablon");
}

// Without a first sample the form needs a blank form before files can come in, so constructing
// DosyaAlimi already throws, before any file is offered.
TEST(IlkOrnek, SwitchedOffTheFormWaitsForABlankForm) {
  BasitForm f;
  ilkOrnekKoy(f.c, false);
  EXPECT_FALSE(ilkOrnekBekliyor(f.y()));
  EXPECT_THROW(DosyaAlimi(f.c, aktifIndeks(f.c)), lib::Error);
}

}  // namespace
}  // namespace drv
