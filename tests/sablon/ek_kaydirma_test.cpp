/*
 * Checks that inserting rows into a template also adjusts what refers to rows by number, both in
 * the sheet's own XML and in the parts attached to it. A small package holding one example of each
 * kind is built, three records are written into it, and the result is reopened and compared. With
 * two rows inserted, a reference to row 6 must become row 8, and a range ending at the data row
 * must end at row 4. References to other sheets and positions above the data must stay as they
 * were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sablon/sablona_yaz.hpp"
#include "tests/sablon/sablon_yardim.hpp"

namespace drv {
namespace {

using namespace sablon_yardim;

constexpr const char* CIZIM = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";

// A sheet with one empty data row under a header, a filter and a table over
// them, a comment, a picture and a chart below, a hyperlink and a page
// break: three rows written make two rows inserted at row 3.
Sablon sablon() {
  Sablon s;
  // The r:id values here must match the relationship list below. Özet names the sheet once in
  // quotes and once without, so both spellings are covered in one formula.
  s.sayfalar = {{"Veri", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Ad</t></is></c></row>"
                         "<row r=\"2\"><c r=\"A2\" s=\"1\"/></row>"
                         "<row r=\"6\"><c r=\"A6\" t=\"inlineStr\"><is><t>İmza</t></is></c></row></sheetData>"
                         "<autoFilter ref=\"A1:A2\"/>"
                         "<hyperlinks><hyperlink ref=\"A6\" r:id=\"rId9\"/></hyperlinks>"
                         "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"2\" max=\"16383\" man=\"1\"/></rowBreaks>"
                         "<drawing r:id=\"rId2\"/><legacyDrawing r:id=\"rId3\"/><tableParts count=\"1\"><tablePart r:id=\"rId4\"/></tableParts>"},
                {"Özet", "<sheetData><row r=\"1\"><c r=\"A1\"><f>SUM('Veri'!A2:A2)+Veri!A6</f><v>0</v></c></row></sheetData>"}};
  // No element of the sheet mentions rId5: the comments part can be reached only through this
  // relationship.
  const std::string ilgi = std::string("<Relationship Id=\"rId2\" Type=\"") + ILISKI + "/drawing\" Target=\"../drawings/drawing1.xml\"/>" +
                           "<Relationship Id=\"rId3\" Type=\"" + ILISKI + "/vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>" +
                           "<Relationship Id=\"rId4\" Type=\"" + ILISKI + "/table\" Target=\"../tables/table1.xml\"/>" +
                           "<Relationship Id=\"rId5\" Type=\"" + ILISKI + "/comments\" Target=\"../comments1.xml\"/>" +
                           "<Relationship Id=\"rId9\" Type=\"" + ILISKI + "/hyperlink\" Target=\"http://example.org\" TargetMode=\"External\"/>";
  s.ilkSayfaIliskileri = ilgi;
  // Drawing and VML rows count from 0, so row 5 is sheet row 6. In the VML anchor the third and
  // seventh numbers are rows; the others are columns and offsets. The drawing's end row 0 and the
  // chart's range on Başka are there to prove that they do not move.
  s.ekParcalar = {
      {"xl/drawings/drawing1.xml", std::string("<xdr:wsDr xmlns:xdr=\"") + CIZIM + "\"><xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col>"
                                   "<xdr:row>5</xdr:row></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:row>0</xdr:row></xdr:to>"
                                   "</xdr:twoCellAnchor></xdr:wsDr>"},
      {"xl/drawings/_rels/drawing1.xml.rels", std::string("<Relationships xmlns=\"") + PAKET + "\"><Relationship Id=\"rId1\" Type=\"" +
                                               ILISKI + "/chart\" Target=\"../charts/chart1.xml\"/></Relationships>"},
      {"xl/charts/chart1.xml", "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:val><c:numRef>"
                               "<c:f>Veri!$A$2:$A$2</c:f></c:numRef></c:val><c:cat><c:f>Başka!$A$2:$A$9</c:f></c:cat></c:chartSpace>"},
      {"xl/drawings/vmlDrawing1.vml", "<xml xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><x:ClientData><x:Anchor>1, 15, 5, 2, 3, 15, 8, 4</x:Anchor>"
                                      "<x:Row>5</x:Row><x:Column>0</x:Column></x:ClientData></xml>"},
      {"xl/tables/table1.xml", std::string("<table xmlns=\"") + ANA + "\" ref=\"A1:A2\"><autoFilter ref=\"A1:A2\"/></table>"},
      {"xl/comments1.xml", std::string("<comments xmlns=\"") + ANA + "\"><commentList><comment ref=\"A6\"/></commentList></comments>"},
      {"xl/media/image1.png", std::string("\x89PNG\r\n\x1a\n", 8)},
  };
  return s;
}

TEST(EkKaydirma, WhatPointsAtRowsBelowMovesAndRangesOverTheDataGrow) {
  const std::vector<SatirNesnesi> veri = {{{{0, Deger("a")}}}, {{{0, Deger("b")}}}, {{{0, Deger("c")}}}};
  SablonYazma y;
  // Counted from 1: the template's empty row 2 takes the first record, so three records need only
  // two new rows.
  y.basSatir = 2;
  y.veri = veri;
  SablonYazmaRaporu rapor;
  const std::vector<std::uint8_t> kaynak = paket(sablon());
  // A separate reading of the untouched template, kept for the byte comparison at the end.
  KitapPaketi once{std::vector<std::uint8_t>(kaynak)};
  Okunan o(sablonaYaz(kaynak, y, &rapor));
  // Stops here if the attached parts were not shifted, and prints the reason, since the checks
  // below depend on it.
  ASSERT_TRUE(rapor.ekKaydirildi) << rapor.ekHata;
  EXPECT_EQ(rapor.eklenen, 2u);
  EXPECT_EQ(o.hucre("A4").metin, "c");
  EXPECT_EQ(o.hucre("A8").metin, "İmza");
  // The rows go in at row 3, just below the range's end, so a plain shift would leave A1:A2. The
  // range has to grow to cover the new records.
  EXPECT_EQ(o.ilk("autoFilter", "ref"), "A1:A4");
  EXPECT_EQ(o.ilk("hyperlink", "ref"), "A8");
  EXPECT_EQ(o.ilk("brk", "id"), "4");
  // From 0-based row 5 to 7; the end row 0 checked next lies above the insertion and stays.
  EXPECT_NE(o.parca("xl/drawings/drawing1.xml")->find("<xdr:row>7</xdr:row>"), std::string::npos);
  EXPECT_NE(o.parca("xl/drawings/drawing1.xml")->find("<xdr:row>0</xdr:row>"), std::string::npos);
  const std::string grafik = *o.parca("xl/charts/chart1.xml");
  EXPECT_NE(grafik.find("Veri!$A$2:$A$4"), std::string::npos) << grafik;
  EXPECT_NE(grafik.find("Başka!$A$2:$A$9"), std::string::npos) << grafik;
  // Only the two row numbers change, 5 to 7 and 8 to 10.
  EXPECT_NE(o.parca("xl/drawings/vmlDrawing1.vml")->find("1, 15, 7, 2, 3, 15, 10, 4"), std::string::npos);
  // The table's range and the filter inside it have to grow together, or they would disagree about
  // the table's extent.
  EXPECT_NE(o.parca("xl/tables/table1.xml")->find("ref=\"A1:A4\"><autoFilter ref=\"A1:A4\"/>"), std::string::npos);
  EXPECT_NE(o.parca("xl/comments1.xml")->find("ref=\"A8\""), std::string::npos);
  // The other sheet's formula follows; its cached result goes.
  EXPECT_EQ(o.hucre("A1", 2).f, "SUM('Veri'!A2:A4)+Veri!A8");
  // The stored 0 belonged to the old range, so keeping it could show a stale result.
  EXPECT_EQ(o.hucre("A1", 2).v, "");
  // Parts nothing points from are the template's bytes.
  EXPECT_EQ(*o.parca("xl/media/image1.png"), *once.oku("xl/media/image1.png"));
}

}  // namespace
}  // namespace drv
