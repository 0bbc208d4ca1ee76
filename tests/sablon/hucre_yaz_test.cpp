/*
 * Values are written into single cells of an existing xlsx package, and the XML parts are
 * inspected afterwards. Each case packs form(), passes hucreleriYaz a sheet index and a list of
 * records, and reads the result through Okunan. A record holds row and column counted from zero,
 * the value, whether to wrap, and whether a formula may be replaced.
 */
#include "app/sablon/hucre_yaz.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sablon/sablon_yardim.hpp"

namespace drv {
namespace {

using namespace sablon_yardim;

// Two cell formats, numbered 0 and 1. Added formats therefore start at 2, and the style numbers
// expected below depend on this count.
const std::string STILLER =
    std::string("<styleSheet xmlns=\"") + ANA +
    "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" applyAlignment=\"1\">"
    "<alignment horizontal=\"center\"/></xf></cellXfs></styleSheet>";

// B2 is an empty cell with the centred style, and D2 holds a formula with its stored result. The
// calculation chain is included so that a case can see whether it is kept or dropped.
Sablon form() {
  Sablon s;
  s.sayfalar = {{"Form", "<sheetData><row r=\"2\"><c r=\"B2\" s=\"1\"/><c r=\"D2\"><f>B2*2</f><v>0</v></c></row>"
                         "</sheetData>"}};
  s.ekParcalar = {{"xl/styles.xml", STILLER}};
  s.hesapZinciri = true;
  return s;
}

TEST(HucreleriYaz, CellsGoInPlaceAndFormulasStayUnlessAllowed) {
  const std::vector<HucreKaydi> hucreler = {
      {1, 1, Deger("Uzun bir açıklama"), true, false},  // B2, wraps: a centred copy of style 1
      {1, 3, Deger(5), false, false},                   // D2 holds a formula: left alone
      {4, 0, Deger(7.25), false, false},                // A5: row and cell created
      {4, 2, Deger("Kısa"), true, false},               // C5: wraps from the default style
      {6, 0, Deger("  "), false, false},                // empty: creates nothing
  };
  Okunan o(hucreleriYaz(paket(form()), 0, hucreler));
  EXPECT_EQ(o.hucre("B2").metin, "Uzun bir açıklama");
  // Style 1 itself is not changed, since other cells may share it. The wrapping copy for B2
  // becomes 2 and the one for C5 becomes 3, which raises the count from 2 to 4.
  EXPECT_EQ(o.hucre("B2").s, "2");
  EXPECT_EQ(o.hucre("D2").f, "B2*2");
  EXPECT_EQ(o.hucre("A5").v, "7.25");
  EXPECT_EQ(o.hucre("C5").s, "3");
  EXPECT_FALSE(o.satirVar(7));
  const std::string stiller = *o.parca("xl/styles.xml");
  EXPECT_NE(stiller.find("<cellXfs count=\"4\">"), std::string::npos) << stiller;
  EXPECT_NE(stiller.find("<alignment horizontal=\"center\" wrapText=\"1\"/>"), std::string::npos) << stiller;
  // No formula was replaced: the calculation chain stays.
  EXPECT_TRUE(o.parca("xl/calcChain.xml"));
}

TEST(HucreleriYaz, AReplacedFormulaAsksForRecalculation) {
  const std::vector<HucreKaydi> hucreler = {{1, 3, Deger(5), false, true}};
  Okunan o(hucreleriYaz(paket(form()), 0, hucreler));
  EXPECT_EQ(o.hucre("D2").f, "");
  EXPECT_EQ(o.hucre("D2").v, "5");
  // The chain lists formula cells, so it would still name D2 after the formula is gone. Dropping
  // it and asking for a full calculation on load also refreshes results that depended on the old
  // formula.
  EXPECT_FALSE(o.parca("xl/calcChain.xml"));
  EXPECT_NE(o.parca("xl/workbook.xml")->find("fullCalcOnLoad=\"1\""), std::string::npos);
}

TEST(HucreleriYaz, AMissingSheetGivesThePackageBack) {
  const std::vector<HucreKaydi> hucreler = {{0, 0, Deger(1), false, false}};
  // The package has one sheet, so index 4 does not exist; no error is expected.
  Okunan o(hucreleriYaz(paket(form()), 4, hucreler));
  EXPECT_EQ(o.hucre("A1").var, false);
  EXPECT_EQ(o.hucre("D2").f, "B2*2");
}

}  // namespace
}  // namespace drv
