/*
 * Covers forms whose blank form is a workbook without a table, where replies are kept as whole
 * books instead of being merged by columns. sablonKoy must first refuse such a book, which still
 * leaves its name on the form; kitapCevabiAlir then says whether book answers are taken, and
 * DosyaAlimi accepts them. Simple forms, forms marked "formsuz" and forms that already have a
 * table take none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "lib/error.hpp"
#include "lib/workbook/xlsx_writer.hpp"
#include "tests/lib/fixtures.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using form_test::ortam;

// A book whose sheets hold a title each and no table.
std::vector<std::uint8_t> tablosuzKitap() {
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook kitap;
  for (const char* ad : {"Kapak", "Açıklamalar"}) {
    auto& sayfa = kitap.sheets.emplace_back();
    sayfa.name = ad;
    sayfa.rows = {{OutputCell::of_text(std::string("FORM ") + ad)}};
  }
  return lib::workbook::write_xlsx(kitap);
}

std::vector<std::uint8_t> fixture(const std::string& ad) { return fixtures::bytes("../sablon/kitap/" + ad); }

struct Form {
  Calisma calisma = yeniCalisma(ortam);
  Yazi& yazi() { return calisma.yazilar[0]; }
  // The refusal is the state under test: sablonKoy throws, yet the form keeps the file's name in
  // tplHamAd and has no template.
  Form() { EXPECT_THROW(sablonKoy(calisma, yazi(), tablosuzKitap(), "kitap.xlsx", ortam), lib::Error); }
};

TEST(KitapCevabi, AnXlsxBlankFormThatIsNoTableTakesItsXlsxFilesAsBookAnswers) {
  Form f;
  EXPECT_EQ(metinAlani(f.yazi().alanlar, "tplHamAd"), "kitap.xlsx");
  EXPECT_FALSE(f.yazi().tpl);
  ASSERT_TRUE(kitapCevabiAlir(f.yazi()));

  const std::vector<std::uint8_t> tam = fixture("cevap_tam.xlsx");
  const std::vector<std::uint8_t> sablon = tablosuzKitap();
  const std::vector<std::uint8_t> notlar = fixture("cevap_notlar.xlsx");
  const std::string liste = "Okul;Sayı\nGazi;3\n";
  DosyaAlimi alim(f.calisma, 0);
  EXPECT_EQ(alim.ekle({"ataturk.xlsx", tam, "2026-11-02"}, ortam), "ataturk.xlsx: form kitabı cevabı olarak alındı");
  // The same bytes under another name are the same file.
  EXPECT_EQ(alim.ekle({"ataturk (1).xlsx", tam, std::nullopt}, ortam), "ataturk (1).xlsx: aynı dosya, atlandı");
  // The blank form itself is no answer, whatever its name; an answer sent
  // back under the form's own name is one.
  EXPECT_EQ(alim.ekle({"kopya.xlsx", sablon, std::nullopt}, ortam), "Önce boş formu (şablonu) yükleyin.");
  EXPECT_EQ(alim.ekle({"kitap.xlsx", notlar, std::nullopt}, ortam), "kitap.xlsx: form kitabı cevabı olarak alındı");
  EXPECT_EQ(alim.ekle({"liste.csv", lib::as_bytes(liste), std::nullopt}, ortam), "Önce boş formu (şablonu) yükleyin.");
  // Two answers were taken but the message comes once, and a second bitir has nothing left to
  // report.
  EXPECT_EQ(alim.bitir(ortam), (std::vector<std::string>{KITAP_CEVABI_MESAJI}));
  EXPECT_TRUE(alim.bitir(ortam).empty());

  // Five files went in. The two refused ones leave no entry, the duplicate does.
  ASSERT_EQ(f.yazi().cevaplar.size(), 3u);
  const Cevap& c = f.yazi().cevaplar[0];
  EXPECT_EQ(metinAlani(c.alanlar, "durum"), "OK");
  EXPECT_TRUE(bayrakAlani(c.alanlar, "kitap"));
  EXPECT_TRUE(c.alanlar["okul"].is_null());
  EXPECT_TRUE(c.alanlar["issues"].empty());
  // The entry carries the local date from ortam, not the date handed over with the file.
  EXPECT_EQ(metinAlani(c.alanlar, "tarih"), yerelTarih(ortam));
  ASSERT_TRUE(c.kaynak);
  // The source keeps the whole book, all five sheets, and not just one chosen sheet.
  EXPECT_EQ(c.kaynak->sayfalar.size(), 5u);
  EXPECT_EQ(metinAlani(f.yazi().cevaplar[1].alanlar, "durum"), "MÜKERRER");
}

TEST(KitapCevabi, FormlessAndSimpleFormsAndTableBlankFormsTakeNoBookAnswers) {
  Form f;
  f.yazi().alanlar["basit"] = true;
  EXPECT_FALSE(kitapCevabiAlir(f.yazi()));
  // Reset first, so that the next refusal can come only from "formsuz".
  f.yazi().alanlar["basit"] = false;
  f.yazi().alanlar["formsuz"] = true;
  EXPECT_FALSE(kitapCevabiAlir(f.yazi()));

  form_test::Form tablo;
  EXPECT_FALSE(kitapCevabiAlir(tablo.yazi()));
  // A blank form already in place is not replaced by a book's bytes.
  EXPECT_THROW(sablonKoy(tablo.calisma, tablo.yazi(), tablosuzKitap(), "kitap.xlsx", ortam), lib::Error);
  // Unlike on an empty form, the refused book leaves the stored name untouched.
  EXPECT_EQ(metinAlani(tablo.yazi().alanlar, "tplHamAd"), "form.xlsx");
}

}  // namespace
}  // namespace drv
