/*
 * Reads workbooks into per-sheet views and checks cell values, formula flags, the used range and
 * which cells a merge hides. The sheets are given as XML fragments that a shared helper packs into
 * a workbook. Rows and columns are zero-based throughout, so B2 is hucre(1, 1).
 */
#include "app/sablon/kitap/sayfa_gorunumu.hpp"

#include <gtest/gtest.h>

#include "lib/error.hpp"
#include "tests/sablon/sablon_yardim.hpp"

namespace drv {
namespace {

using Tur = GorunumHucresi::Tur;

TEST(SayfaGorunumu, ValuesFormulasRangesAndMergesAsASpreadsheetShowsThem) {
  sablon_yardim::Sablon s;
  // The second string is split into two runs, which must be joined without a separator to give
  // "Adı Soyadı".
  s.paylasilan = "<si><t>Okul No</t></si><si><r><t>Adı </t></r><r><t>Soyadı</t></r></si>";
  s.sayfalar = {
      {"Liste",
       "<sheetData><row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"s\"><v>1</v></c>"
       "<c r=\"D2\" t=\"inlineStr\"><is><t>Not</t></is></c></row>"
       "<row r=\"3\"><c r=\"B3\"><v>1001</v></c><c r=\"C3\" t=\"str\"><f>\"\"</f><v></v></c>"
       "<c r=\"D3\" t=\"b\"><v>1</v></c><c r=\"E3\"><f>SUM(B3:B3)</f><v>1001</v></c></row>"
       "<row r=\"4\"><c r=\"B4\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"F6\" s=\"3\"/></row></sheetData>"
       "<mergeCells count=\"1\"><mergeCell ref=\"C3:D4\"/></mergeCells>"},
      {"Boş", "<sheetData/>"}};
  const std::vector<SayfaGorunumu> k = kitapGorunumu(sablon_yardim::paket(s));
  ASSERT_EQ(k.size(), 2u);
  const SayfaGorunumu& l = k[0];
  EXPECT_EQ(l.ad, "Liste");
  EXPECT_EQ(l.hucre(1, 1)->metin, "Okul No");
  EXPECT_EQ(l.hucre(1, 2)->metin, "Adı Soyadı");
  EXPECT_EQ(l.hucre(1, 3)->metin, "Not");
  EXPECT_EQ(l.hucre(2, 1)->tur, Tur::sayi);
  // Only the cached value is read here; this cell has no formula.
  EXPECT_EQ(l.hucre(2, 1)->sayi, 1001);
  // A formula giving "" is empty but still a formula; an error value too.
  EXPECT_FALSE(l.hucre(2, 2)->dolu());
  EXPECT_TRUE(l.hucre(2, 2)->formul);
  EXPECT_EQ(l.hucre(2, 3)->tur, Tur::mantik);
  EXPECT_TRUE(l.hucre(2, 4)->formul);
  // The value stored beside the formula is shown; the formula flag comes in addition to it.
  EXPECT_EQ(l.hucre(2, 4)->sayi, 1001);
  EXPECT_FALSE(l.hucre(3, 1)->dolu());
  EXPECT_TRUE(l.hucre(3, 1)->formul);
  // A1 does not occur in the markup, so there is no cell object and the result is null. Cells that
  // do occur can be dereferenced directly, as above.
  EXPECT_EQ(l.hucre(0, 0), nullptr);
  // The empty styled cell counts in the used range.
  ASSERT_TRUE(l.kullanilan);
  EXPECT_EQ(l.kullanilan->r1, 1u);
  EXPECT_EQ(l.kullanilan->c1, 1u);
  // The styled cell is addressed F6 but sits in the row numbered 4. The row element decides the
  // row, giving r2 = 3, and the address supplies only the column, giving c2 = 5. Both ends are
  // inclusive.
  EXPECT_EQ(l.kullanilan->r2, 3u);
  EXPECT_EQ(l.kullanilan->c2, 5u);
  // The merge is C3:D4. Its top left cell C3 stays visible, D3 and C4 are covered by it, and E3
  // lies just outside.
  EXPECT_FALSE(l.gizli(2, 2));
  EXPECT_TRUE(l.gizli(2, 3));
  EXPECT_TRUE(l.gizli(3, 2));
  EXPECT_FALSE(l.gizli(2, 4));
  EXPECT_FALSE(k[1].kullanilan);
  EXPECT_EQ(kitapSayfaAdlari(sablon_yardim::paket(s)), (std::vector<std::string>{"Liste", "Boş"}));
}

TEST(SayfaGorunumu, CellsAndRowsWithoutAddressesFollowTheirNeighbours) {
  sablon_yardim::Sablon s;
  s.sayfalar = {
      {"Kısa",
       "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><cols><col min=\"1\" max=\"2\" width=\"9\"/></cols>"
       "<sheetData><row><c t=\"inlineStr\"><is><r><t>Ad</t></r><r><t xml:space=\"preserve\"> &amp; Soyad</t></r>"
       "</is></c><c><v>7</v></c><c r=\"E1\"/></row><row><c><v>1.5E3</v></c></row></sheetData>"
       "<extLst><ext uri=\"x\"><c r=\"Z9\"><v>9</v></c></ext></extLst>"},
      {"Bozuk", "<dimension ref=\"A1\"/>"}};
  // Packed while the broken sheet is still in the list; the next line removes it for the readable
  // version. Swapping the two would leave nothing to refuse.
  const std::vector<std::uint8_t> paket = sablon_yardim::paket(s);
  s.sayfalar.pop_back();
  const std::vector<SayfaGorunumu> k = kitapGorunumu(sablon_yardim::paket(s));
  const SayfaGorunumu& g = k.at(0);
  EXPECT_EQ(g.hucre(0, 0)->metin, "Ad & Soyad");
  EXPECT_EQ(g.hucre(0, 1)->sayi, 7);
  EXPECT_EQ(g.hucre(1, 0)->sayi, 1500);
  ASSERT_TRUE(g.kullanilan);
  // E1 is empty but has an address, so it moves the end of the range to column index 4.
  EXPECT_EQ(g.kullanilan->c2, 4u);
  // Cells outside the sheet data are not the sheet's.
  EXPECT_EQ(g.hucre(8, 25), nullptr);
  // A sheet without a data part is refused with the template reader's text.
  try {
    // The first sheet is fine, but one unreadable sheet makes the whole call fail.
    kitapGorunumu(paket);
    FAIL();
  } catch (const lib::Error& e) {
    EXPECT_NE(std::string(e.what()).find("sheetData"), std::string::npos);
  }
}

TEST(SayfaGorunumu, BytesThatAreNoWorkbookFailWithAMessage) {
  // Begins with the signature of a ZIP member header and then breaks off.
  const std::vector<std::uint8_t> bozuk{'P', 'K', 3, 4, 0, 0};
  EXPECT_THROW(kitapGorunumu(bozuk), lib::Error);
}

}  // namespace
}  // namespace drv
