#include "app/sablon/blok_yaz.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "tests/sablon/libreoffice.hpp"
#include "tests/sablon/sablon_yardim.hpp"

namespace drv {
namespace {

using namespace sablon_yardim;

std::string metinHucresi(const std::string& r, const std::string& metin) {
  return "<c r=\"" + r + "\" s=\"1\" t=\"inlineStr\"><is><t>" + metin + "</t></is></c>";
}

// A pre-filled question form: a merged title, "OKUL ADI:" on row 2, the
// header on row 3 and 12 printed item rows 4..15 whose last one totals
// the items above; column E is one shared formula over the items. A
// signature on row 17 refers to another sheet and quotes a cell name.
std::string soruFormu(bool toplamFormullu) {
  std::string x = "<dimension ref=\"A1:E17\"/><sheetData>";
  x += "<row r=\"1\">" + metinHucresi("A1", "İLÇE SORU FORMU") + "</row>";
  x += "<row r=\"2\">" + metinHucresi("A2", "OKUL ADI:") + "<c r=\"C2\"><f>SUM(C4:C15)</f><v>1</v></c></row>";
  x += "<row r=\"3\">" + metinHucresi("A3", "S.NO") + metinHucresi("B3", "SORU") + metinHucresi("C3", "EVET") +
       metinHucresi("D3", "HAYIR") + metinHucresi("E3", "TOPLAM") + "</row>";
  for (int i = 1; i <= 11; ++i) {
    const std::string r = std::to_string(3 + i);
    x += "<row r=\"" + r + "\" spans=\"1:5\"><c r=\"A" + r + "\" s=\"2\"><v>" + std::to_string(i) + "</v></c>" +
         metinHucresi("B" + r, "Soru " + std::to_string(i)) + "<c r=\"C" + r + "\" s=\"2\"/><c r=\"D" + r +
         "\" s=\"2\"/><c r=\"E" + r + "\" s=\"2\">" +
         (i == 1 ? "<f t=\"shared\" ref=\"E4:E14\" si=\"0\">C4+D4</f>" : "<f t=\"shared\" si=\"0\"/>") +
         "<v>7</v></c>" +
         (i == 1 ? "<c r=\"F4\"><f t=\"shared\" ref=\"F4:F17\" si=\"1\">ROW(C1)</f><v>1</v></c>" : "") + "</row>";
  }
  x += "<row r=\"15\"><c r=\"A15\" s=\"2\"><v>12</v></c>" + metinHucresi("B15", "TOPLAM");
  x += toplamFormullu ? "<c r=\"C15\" s=\"3\"><f>SUM(C4:C14)</f><v>0</v></c><c r=\"D15\" s=\"3\"><f>SUM(D4:D14)</f>"
                        "<v>0</v></c>"
                      : "<c r=\"C15\" s=\"3\"/><c r=\"D15\" s=\"3\"/>";
  x += "</row><row r=\"17\">" + metinHucresi("A17", "Okul Müdürü") +
       "<c r=\"C17\" t=\"str\"><f>IF(Notlar!C20&gt;0,\"C20\",C18)</f><v>x</v></c>"
       "<c r=\"F17\"><f t=\"shared\" si=\"1\"/><v>14</v></c></row>";
  x += "</sheetData><mergeCells count=\"2\"><mergeCell ref=\"A1:E1\"/><mergeCell ref=\"A17:B17\"/></mergeCells>";
  x += "<conditionalFormatting sqref=\"E4:E15\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" "
       "operator=\"lessThan\"><formula>0</formula></cfRule></conditionalFormatting>";
  x += "<dataValidations count=\"1\"><dataValidation type=\"whole\" sqref=\"C4:D15\"><formula1>0</formula1>"
       "<formula2>$E$17</formula2></dataValidation></dataValidations>";
  x += "<extLst><ext uri=\"{CCE6A557-97BC-4b89-ADB6-D9C93CAAB3DF}\" "
       "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\"><x14:dataValidations count=\"1\" "
       "xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\"><x14:dataValidation type=\"list\">"
       "<x14:formula1><xm:f>Notlar!$A$1:$A$2</xm:f></x14:formula1><xm:sqref>B4:B15</xm:sqref></x14:dataValidation>"
       "</x14:dataValidations></ext></extLst>";
  return x;
}

std::vector<std::uint8_t> formPaketi(bool toplamFormullu = true) {
  Sablon s;
  s.sayfalar = {{"Form", soruFormu(toplamFormullu)},
                {"Notlar", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Evet</t></is></c></row>"
                           "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Hayır</t></is></c></row></sheetData>"}};
  s.tanimliAdlar = "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Form!$A$1:$E$17</definedName>"
                   "<definedName name=\"Liste\">Notlar!$A$1:$A$20</definedName>";
  return paket(s);
}

// Sender s answers item i with s·10 + i yes and 1 no; the total row's
// own values never overwrite its formulas.
struct Yanitlar {
  std::vector<SatirNesnesi> veri;
  BlokPlani plan;
  SablonYazma yazma;

  explicit Yanitlar(std::uint32_t gonderen) {
    for (std::uint32_t s = 0; s < gonderen; ++s) {
      for (int i = 0; i < 12; ++i) {
        veri.push_back({{{0, Deger(i + 1)}, {2, Deger(i == 11 ? 999.0 : s * 10.0 + i)}, {3, Deger(1)}}});
      }
      plan.okulAd.push_back("Okul " + std::to_string(s + 1));
      // Row 1 (grid 0) column B lies under the merged title: never written.
      plan.ustBlok.push_back({{1, 0, "OKUL ADI: Okul " + std::to_string(s + 1)}, {0, 1, "gizli"}});
    }
    plan.T = 12;
    plan.n = gonderen;
    plan.start = 3;
    yazma.basSatir = 4;
    yazma.veri = veri;
    yazma.siraSut = {0};
    yazma.blok = &plan;
  }
};

std::string ad(const char* sutun, int satir) { return std::string(sutun).append(std::to_string(satir)); }

TEST(BlokYaz, EachSenderGetsACopyOfTheBlockWithItsAnswers) {
  const Yanitlar y(3);
  Okunan o(sablonaYaz(formPaketi(), y.yazma));
  // Blocks at rows 1, 16 and 31, each 15 rows high.
  for (int b = 0; b < 3; ++b) {
    const int o0 = b * 15;
    SCOPED_TRACE(b);
    EXPECT_EQ(o.hucre(ad("A", 1 + o0)).metin, "İLÇE SORU FORMU");
    EXPECT_EQ(o.hucre(ad("A", 2 + o0)).metin, "OKUL ADI: Okul " + std::to_string(b + 1));
    EXPECT_FALSE(o.hucre(ad("B", 1 + o0)).var);
    EXPECT_EQ(o.hucre(ad("C", 3 + o0)).metin, "EVET");
    EXPECT_EQ(o.hucre(ad("B", 9 + o0)).metin, "Soru 6");
    EXPECT_EQ(o.hucre(ad("C", 9 + o0)).v, std::to_string(b * 10 + 5));
    EXPECT_EQ(o.hucre(ad("C", 9 + o0)).s, "2");
    EXPECT_EQ(o.hucre(ad("D", 14 + o0)).v, "1");
    // The total row keeps its formula, pointing into its own block.
    EXPECT_EQ(o.hucre(ad("C", 15 + o0)).f, "SUM(" + ad("C", 4 + o0) + ":" + ad("C", 14 + o0) + ")");
    EXPECT_EQ(o.hucre(ad("C", 15 + o0)).v, "");
    EXPECT_EQ(o.satir(4 + o0, "spans"), "");
    // A formula over the whole block stays within its own block.
    EXPECT_EQ(o.hucre(ad("C", 2 + o0)).f, "SUM(" + ad("C", 4 + o0) + ":" + ad("C", 15 + o0) + ")");
  }
  // The shared formula stays in the first block and is spelled out in the
  // copies for each cell, with no stale result.
  std::string paylasilan;
  xo::herBiri(o.belge(1), "f", [&](pugi::xml_node f) {
    if (f.attribute("t")) paylasilan += f.parent().attribute("r").value() + std::string(" ");
  });
  EXPECT_EQ(paylasilan, "E4 F4 E5 E6 E7 E8 E9 E10 E11 E12 E13 E14 ");
  EXPECT_EQ(o.hucre("E19").f, "C19+D19");
  EXPECT_EQ(o.hucre("E25").f, "C25+D25");
  EXPECT_EQ(o.hucre("E44").f, "C44+D44");
  EXPECT_EQ(o.hucre("E44").v, "");

  std::string mergeler;
  xo::herBiri(o.belge(1), "mergeCell", [&](pugi::xml_node m) { mergeler += std::string(m.attribute("ref").value()) + " "; });
  EXPECT_EQ(mergeler, "A1:E1 A47:B47 A16:E16 A31:E31 ");
  EXPECT_EQ(o.ilk("mergeCells", "count"), "4");
  // Drop-downs and colour rules exist in every block.
  EXPECT_EQ(o.ilk("dataValidation", "sqref"), "C4:D15 C19:D30 C34:D45");
  EXPECT_EQ(o.ilk("conditionalFormatting", "sqref"), "E4:E15 E19:E30 E34:E45");
  std::string x14;
  xo::herBiri(o.belge(1), "sqref", [&](pugi::xml_node m) { x14 += m.text().get(); });
  EXPECT_EQ(x14, "B4:B15 B19:B30 B34:B45");
  EXPECT_EQ(o.ilk("dimension", "ref"), "A1:E47");
}

TEST(BlokYaz, WhatLayBelowMovesUnderTheLastBlockAndTheTotalSumsTheBlocks) {
  const Yanitlar y(3);
  Okunan o(sablonaYaz(formPaketi(), y.yazma));
  EXPECT_EQ(o.hucre("A47").metin, "Okul Müdürü");
  // Other sheets and quoted text never move; this sheet's rows do.
  EXPECT_EQ(o.hucre("C47").f, "IF(Notlar!C20>0,\"C20\",C48)");
  EXPECT_EQ(o.hucre("C47").t, "");
  // A shared formula reaching from the block into the moved rows keeps
  // pointing where it did (C14 stayed), spelled out.
  EXPECT_EQ(o.hucre("F47").f, "ROW(C14)");
  std::string sinir;
  xo::herBiri(o.belge(1), "formula2", [&](pugi::xml_node m) { sinir = m.text().get(); });
  EXPECT_EQ(sinir, "$E$47");
  EXPECT_EQ(o.hucre("A46").metin, "GENEL TOPLAM");
  EXPECT_EQ(o.hucre("C46").f, "SUM(C15,C30,C45)");
  EXPECT_EQ(o.hucre("D46").f, "SUM(D15,D30,D45)");
  EXPECT_FALSE(o.hucre("E46").var);
  const std::string kitap = *o.parca("xl/workbook.xml");
  EXPECT_NE(kitap.find("Form!$A$1:$E$47"), std::string::npos) << kitap;
  EXPECT_NE(kitap.find("Notlar!$A$1:$A$20"), std::string::npos) << kitap;
  EXPECT_NE(kitap.find("fullCalcOnLoad=\"1\""), std::string::npos);
}

TEST(BlokYaz, NoGeneralTotalWithoutAFormulaInTheLastItemRowOrWithOneSender) {
  {
    const Yanitlar y(3);
    Okunan o(sablonaYaz(formPaketi(false), y.yazma));
    EXPECT_FALSE(o.hucre("A46").var);
    EXPECT_EQ(o.hucre("C45").v, "999");  // an ordinary cell takes the answer
  }
  {
    const Yanitlar y(1);
    Okunan o(sablonaYaz(formPaketi(), y.yazma));
    EXPECT_EQ(o.hucre("C9").v, "5");
    EXPECT_EQ(o.hucre("A2").metin, "OKUL ADI: Okul 1");
    EXPECT_EQ(o.hucre("A17").metin, "Okul Müdürü");
    EXPECT_FALSE(o.hucre("A16").var);
  }
}

// Each function's arguments and the formula's length stay within what
// spreadsheet programs accept, however many senders there are.
TEST(BlokYaz, TheGeneralTotalOfSixHundredBlocksStaysWithinFormulaLimits) {
  const Yanitlar y(600);
  Okunan o(sablonaYaz(formPaketi(), y.yazma));
  const int toplam = 4 + 599 * 15 + 12;
  EXPECT_EQ(o.hucre(ad("A", toplam)).metin, "GENEL TOPLAM");
  const std::string f = o.hucre(ad("C", toplam)).f;
  ASSERT_FALSE(f.empty());
  EXPECT_LT(f.size() + 1, 8192u);
  std::vector<int> argumanlar;
  int enCok = 0, toplamArguman = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '(') argumanlar.push_back(1);
    if (f[i] == ',') ++argumanlar.back();
    if (f[i] == ')') {
      enCok = std::max(enCok, argumanlar.back());
      argumanlar.pop_back();
    }
    if (f[i] == 'C') ++toplamArguman;
  }
  EXPECT_LE(enCok, 255);
  EXPECT_EQ(toplamArguman, 600);
  EXPECT_EQ(f.rfind("SUM(SUM(C15,C30,", 0), 0u) << f.substr(0, 40);
  EXPECT_EQ(o.hucre(ad("A", toplam + 1)).metin, "Okul Müdürü");
}

TEST(BlokYaz, AMacroWorkbookIsReportedSoItKeepsItsName) {
  KitapPaketi p(formPaketi());
  std::string turler = *p.oku("[Content_Types].xml");
  const std::string duz = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
  turler.replace(turler.find(duz), duz.size(), "application/vnd.ms-excel.sheet.macroEnabled.main+xml");
  p.yaz("[Content_Types].xml", turler);
  const Yanitlar y(2);
  SablonYazmaRaporu rapor;
  sablonaYaz(p.paketle(), y.yazma, &rapor);
  EXPECT_TRUE(rapor.makrolu);
  EXPECT_EQ(rapor.eklenen, 15u);
}

TEST(BlokYaz, AnImpossiblePlanFails) {
  Yanitlar y(3);
  y.plan.T = 0;
  EXPECT_THROW(sablonaYaz(formPaketi(), y.yazma), lib::Error);
  y.plan.T = 12;
  y.plan.n = 80000;  // 80,000 blocks of 15 rows pass the sheet's last row
  EXPECT_THROW(sablonaYaz(formPaketi(), y.yazma), lib::Error);
}

// LibreOffice opens the result and computes the total: run it when it is
// installed.
TEST(BlokYaz, LibreOfficeComputesTheBlocksAndTheGeneralTotal) {
  const Yanitlar y(3);
  const std::vector<std::uint8_t> cikti = sablonaYaz(formPaketi(), y.yazma);
  const auto csv = libreoffice::csvSayfalari(cikti);
  if (!csv) GTEST_SKIP() << "soffice is not installed";
  std::vector<std::string> satirlar;
  std::istringstream metin(csv->count("Form") ? csv->at("Form") : std::string());
  for (std::string s; std::getline(metin, s);) satirlar.push_back(s);
  ASSERT_GE(satirlar.size(), 47u);
  // Block 2, item 1: 11 yes + 1 no by the spelled-out shared formula.
  EXPECT_EQ(satirlar[19 - 1], "1,Soru 1,10,1,11,16");
  EXPECT_EQ(satirlar[30 - 1], "12,TOPLAM,165,11,,");
  // Yes answers: 55 + 165 + 275; no answers: 3 × 11.
  EXPECT_EQ(satirlar[46 - 1], "GENEL TOPLAM,,495,33,,");
  EXPECT_EQ(satirlar[47 - 1], "Okul Müdürü,,0,,,14");
}

}  // namespace
}  // namespace drv
