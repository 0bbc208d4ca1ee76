/*
 * Checks which answers of a form can be opened as workbooks: the answer records live in the Yazi,
 * the raw bytes in a separate HamDosyalar, and an answer counts only when both sides match.
 */
#include "app/workspace/indirme/kitap_cevaplari.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/text/sha256.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

TEST(KitapCevaplari, OpenableAnswersAreTheSessionsXlsxFilesAfterAReloadTheyAreCounted) {
  form_test::Form f;
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook kitap;
  kitap.sheets.emplace_back().rows = {
      {OutputCell::of_text("Okul Adı"), OutputCell::of_text("Öğrenci Sayısı"), OutputCell::of_text("Öğretmen Sayısı")},
      {OutputCell::of_text("Gazi İlkokulu"), OutputCell::of_number(120), OutputCell::of_number(9)}};
  kitap.sheets.back().name = "Form";
  const std::vector<std::uint8_t> a = lib::workbook::write_xlsx(kitap);
  const std::string as(a.begin(), a.end());
  // Both .xlsx names carry the same bytes and the third file is a CSV, so just one of the three is
  // expected in the missing count below.
  f.ekle({{"gazi.xlsx", as}, {"kopya.xlsx", as}, {"fatih.csv", form_test::cevap("Fatih Ortaokulu")}});
  const std::string id = metinAlani(f.yazi().alanlar, "id");
  HamDosyalar ham;
  // After a reload the session holds nothing.
  EXPECT_TRUE(kullanilirCevaplar(f.yazi(), ham).empty());
  EXPECT_EQ(baytiEksikCevaplar(f.yazi(), ham), 1u);
  // Adding the file again stores its bytes by content; the duplicate is no answer.
  ham.koy(id, lib::text::sha256_hex(a), a);
  const std::vector<KitapCevabi> c = kullanilirCevaplar(f.yazi(), ham);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].dosya, "gazi.xlsx");
  EXPECT_EQ(*c[0].bayt, a);
  EXPECT_EQ(baytiEksikCevaplar(f.yazi(), ham), 0u);
}

}  // namespace
}  // namespace drv
