/*
 * Checks what sablonaYaz() does to a template: where rows land, when rows are inserted, and how
 * styles, formulas and references follow. listeSayfasi() writes the XML of a school list,
 * okullar() makes the rows and yazma() the request; the result is read back through Okunan and
 * compared with expected cells and with the counts in SablonYazmaRaporu. The list has ten data
 * rows from row 5 and a TOTAL on row 15, so an eleventh school is the first to push the TOTAL
 * down. Tests that need another starting state patch the generated XML before writing.
 */
#include "app/sablon/sablona_yaz.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/error.hpp"
#include "tests/sablon/sablon_yardim.hpp"

namespace drv {
namespace {

using namespace sablon_yardim;

// Leaves the s attribute out when no style is given. The text is joined in unescaped, so it must
// already be valid XML.
std::string metinHucresi(const std::string& r, const std::string& metin, const std::string& s = "") {
  return "<c r=\"" + r + "\"" + (s.empty() ? "" : " s=\"" + s + "\"") + " t=\"inlineStr\"><is><t>" + metin +
         "</t></is></c>";
}

// Empty data rows 5..14 under a header on row 4, each with styled cells A..E
// (styles given per row), a TOTAL row on 15 and a signature on 17.
struct Liste {
  // Needs ten entries, as listeSayfasi() indexes it by data row: entry 0 is sheet row 5 and entry
  // 9 is row 14.
  std::vector<std::string> satirStili = std::vector<std::string>(10, "2");
  bool siraNumarali = false;
  std::string ekSatirlar;      // rows after 17
  std::string sonrasi;         // elements after sheetData
  // C15 has a SUM of its own while D15 is only styled, so one list covers both a total to keep and
  // a total to supply.
  std::string toplamC = "<c r=\"C15\" s=\"4\"><f>SUM(C5:C14)</f><v>0</v></c>";
};

// Merges, conditional format and validation name their rows directly, so a change to the row
// layout has to be carried into them and into the addresses the tests expect.
std::string listeSayfasi(const Liste& l) {
  std::string x = "<dimension ref=\"A1:E17\"/><sheetData>";
  x += "<row r=\"1\">" + metinHucresi("A1", "İLÇE MİLLİ EĞİTİM MÜDÜRLÜĞÜ") + "</row>";
  x += "<row r=\"4\">" + metinHucresi("A4", "S.NO", "1") + metinHucresi("B4", "OKUL ADI", "1") +
       metinHucresi("C4", "ÖĞRENCİ", "1") + metinHucresi("D4", "ÖĞRETMEN", "1") + metinHucresi("E4", "ORAN", "1") +
       "</row>";
  for (int i = 0; i < 10; ++i) {
    const std::string r = std::to_string(5 + i), s = l.satirStili[i];
    x += "<row r=\"" + r + "\" spans=\"1:5\">";
    // With siraNumarali the serial cell holds i + 1, so A5 has 1 and A14 has 10; otherwise it is
    // styled but empty, like B to E.
    x += "<c r=\"A" + r + "\" s=\"" + s + "\"" + (l.siraNumarali ? "><v>" + std::to_string(i + 1) + "</v></c>" : "/>");
    for (const char* c : {"B", "C", "D", "E"}) x += "<c r=\"" + std::string(c) + r + "\" s=\"" + s + "\"/>";
    x += "</row>";
  }
  x += "<row r=\"15\">" + metinHucresi("A15", "TOPLAM", "4") + "<c r=\"B15\" s=\"4\"/>" + l.toplamC +
       "<c r=\"D15\" s=\"4\"/></row>";
  x += "<row r=\"17\">" + metinHucresi("A17", "Okul Müdürü") + "</row>" + l.ekSatirlar;
  x += "</sheetData><mergeCells count=\"2\"><mergeCell ref=\"A1:E1\"/><mergeCell ref=\"A17:B17\"/></mergeCells>";
  // Two ranges share one sqref: on insertion the first has to grow with the table and the second
  // has to move with the signature row.
  x += "<conditionalFormatting sqref=\"C5:C14 A17\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" "
       "operator=\"lessThan\"><formula>0</formula></cfRule></conditionalFormatting>";
  x += "<dataValidations count=\"1\"><dataValidation type=\"whole\" sqref=\"D5:D14\"><formula1>0</formula1>"
       "</dataValidation></dataValidations>" + l.sonrasi;
  return x;
}

// Row i gets 10 * (i + 1) in column C and i + 2 in column D, so the first is "Okul 1", 10, 2.
// Columns A and E get no value. At most 40 rows can be asked for, the length of the name list.
std::vector<SatirNesnesi> okullar(int adet) {
  static const std::vector<std::string> adlar = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 40; ++i) v.push_back("Okul " + std::to_string(i + 1));
    return v;
  }();
  std::vector<SatirNesnesi> out;
  for (int i = 0; i < adet; ++i) out.push_back({{{1, Deger(adlar[i])}, {2, Deger(10.0 * (i + 1))}, {3, Deger(i + 2)}}});
  return out;
}

// The start row is counted as on the sheet, from 1, while columns are counted from 0, so siraSut
// names column A.
SablonYazma yazma(const std::vector<SatirNesnesi>& veri) {
  SablonYazma y;
  y.basSatir = 5;
  y.veri = veri;
  y.siraSut = {0};
  return y;
}

// Four schools fill rows 5 to 8 and leave 9 to 14 styled but blank. One total formula is reported
// because C15 already had its own and only D15 gains one.
TEST(SablonaYaz, FewerRowsThanEmptyOnesFillTheTopAndTotalTheTable) {
  const auto veri = okullar(4);
  SablonYazmaRaporu rapor;
  Okunan o(sablonaYaz(tekSayfa(listeSayfasi({})), yazma(veri), &rapor));
  EXPECT_EQ(rapor.eklenen, 0u);
  EXPECT_EQ(o.hucre("B5").metin, "Okul 1");
  EXPECT_EQ(o.hucre("B5").s, "2");
  EXPECT_EQ(o.hucre("C8").v, "40");
  // No t attribute means a number, the default cell type.
  EXPECT_EQ(o.hucre("C8").t, "");
  EXPECT_EQ(o.satir(5, "spans"), "");
  EXPECT_FALSE(o.hucre("B9").metin.size());
  EXPECT_EQ(o.hucre("B14").s, "2");
  // The TOTAL row: its own formula stays; the empty count cell gets one over
  // all ten rows, with the four values' sum cached.
  EXPECT_EQ(o.hucre("C15").f, "SUM(C5:C14)");
  EXPECT_EQ(o.hucre("D15").f, "SUM(D5:D14)");
  // The sum of 2, 3, 4 and 5 in D5 to D8.
  EXPECT_EQ(o.hucre("D15").v, "14");
  EXPECT_EQ(o.hucre("D15").s, "4");
  EXPECT_EQ(o.hucre("A15").metin, "TOPLAM");
  EXPECT_EQ(rapor.toplamFormul, 1u);
  EXPECT_EQ(o.ilk("calcPr", "fullCalcOnLoad"), "");  // workbook, not sheet
}

// Thirteen schools against ten empty rows insert three, so the data ends on row 17, the TOTAL
// moves from 15 to 18 and the signature from 17 to 20. Ranges over the data grow by three rows;
// those below it shift by three.
TEST(SablonaYaz, MoreRowsThanEmptyOnesInsertRowsAndMoveWhatLiesBelow) {
  Sablon s;
  s.sayfalar = {{"Sayfa1", listeSayfasi({})},
                {"Notlar", "<sheetData><row r=\"1\"><c r=\"A1\"><f>Sayfa1!C15*2</f><v>0</v></c>"
                           "<c r=\"B1\" t=\"str\"><f>\"C12\"&amp;Notlar!B12&amp;C12</f><v>x</v></c></row></sheetData>"}};
  s.tanimliAdlar = "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Sayfa1!$A$1:$E$17</definedName>"
                   "<definedName name=\"Baska\">Notlar!$A$1:$A$20</definedName>";
  s.kitapSonu = "<extLst><ext uri=\"{x}\"/></extLst>";
  // The chain names C15, which is no longer the total's address once rows have gone in.
  s.hesapZinciri = true;
  const auto veri = okullar(13);
  SablonYazmaRaporu rapor;
  Okunan o(sablonaYaz(paket(s), yazma(veri), &rapor));
  EXPECT_EQ(rapor.eklenen, 3u);
  EXPECT_TRUE(rapor.ekHata.empty()) << rapor.ekHata;
  EXPECT_EQ(o.hucre("B17").metin, "Okul 13");
  EXPECT_EQ(o.hucre("B17").s, "2");
  EXPECT_EQ(o.hucre("A18").metin, "TOPLAM");
  EXPECT_EQ(o.hucre("C18").f, "SUM(C5:C17)");
  EXPECT_EQ(o.hucre("D18").f, "SUM(D5:D17)");
  // Column D holds 2 to 14, which add up to 104.
  EXPECT_EQ(o.hucre("D18").v, "104");
  EXPECT_EQ(o.hucre("A20").metin, "Okul Müdürü");
  EXPECT_EQ(o.ilk("dimension", "ref"), "A1:E20");
  auto mergeler = std::string();
  xo::herBiri(o.belge(1), "mergeCell", [&](pugi::xml_node m) { mergeler += std::string(m.attribute("ref").value()) + " "; });
  EXPECT_EQ(mergeler, "A1:E1 A20:B20 ");
  EXPECT_EQ(o.ilk("conditionalFormatting", "sqref"), "C5:C17 A20");
  EXPECT_EQ(o.ilk("dataValidation", "sqref"), "D5:D17");
  // The other sheet follows this one; texts and its own references stay.
  EXPECT_EQ(o.hucre("A1", 2).f, "Sayfa1!C18*2");
  // The cached result goes because the reference changed; B1, whose formula stays the same, keeps
  // its "x".
  EXPECT_EQ(o.hucre("A1", 2).v, "");
  EXPECT_EQ(o.hucre("B1", 2).f, "\"C12\"&Notlar!B12&C12");
  EXPECT_EQ(o.hucre("B1", 2).v, "x");
  // The workbook: the print area grows, the other sheet's name stays, the
  // calculation chain goes and calcPr stands before extLst.
  const std::string kitap = *o.parca("xl/workbook.xml");
  EXPECT_NE(kitap.find("Sayfa1!$A$1:$E$20"), std::string::npos) << kitap;
  EXPECT_NE(kitap.find("Notlar!$A$1:$A$20"), std::string::npos);
  EXPECT_NE(kitap.find("<calcPr fullCalcOnLoad=\"1\"/><extLst>"), std::string::npos) << kitap;
  // The part, its relationship and its content type have to go together, or an entry would name a
  // part that is not there.
  EXPECT_FALSE(o.parca("xl/calcChain.xml"));
  EXPECT_EQ(o.parca("xl/_rels/workbook.xml.rels")->find("calcChain"), std::string::npos);
  EXPECT_EQ(o.parca("[Content_Types].xml")->find("calcChain"), std::string::npos);
}

// Twelve schools insert two rows. The package has no styles part, so only the pattern of style
// numbers can tell the writer about bands and closing rows. In the third case rows 14 and 15 take
// styles 3 and 2 to continue the bands, and the closing 6 ends up on row 16.
TEST(SablonaYaz, InsertedRowsKeepAClosingRowLastAndContinueBanding) {
  struct Durum {
    std::vector<std::string> stiller;
    std::vector<std::string> beklenen;  // styles of rows 5..16 after writing 12 rows
  };
  const std::vector<Durum> durumlar = {
      // The last empty row has a thick bottom border: new rows go above it.
      {{"2", "2", "2", "2", "2", "2", "2", "2", "2", "5"},
       {"2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "5"}},
      // Two alternating fills: the new rows go on alternating.
      {{"2", "3", "2", "3", "2", "3", "2", "3", "2", "3"},
       {"2", "3", "2", "3", "2", "3", "2", "3", "2", "3", "2", "3"}},
      // Banded with a closing row.
      {{"2", "3", "2", "3", "2", "3", "2", "3", "2", "6"},
       {"2", "3", "2", "3", "2", "3", "2", "3", "2", "3", "2", "6"}},
  };
  for (const Durum& d : durumlar) {
    Liste l;
    l.satirStili = d.stiller;
    const auto veri = okullar(12);
    Okunan o(sablonaYaz(tekSayfa(listeSayfasi(l)), yazma(veri)));
    std::vector<std::string> stiller;
    for (int r = 5; r <= 16; ++r) {
      std::string adres = "B";
      adres += std::to_string(r);  // not "B" + …: GCC 12 warns falsely on that
      stiller.push_back(o.hucre(adres).s);
    }
    // The last style differs from case to case (5, 3, 6), so printing it identifies the one that
    // failed.
    EXPECT_EQ(stiller, d.beklenen) << d.stiller.back();
    // The closing row takes data as well: the last school lands in it, directly above the TOTAL.
    EXPECT_EQ(o.hucre("B16").metin, "Okul 12");
    EXPECT_EQ(o.hucre("A17").metin, "TOPLAM");
  }
}

// Numbers in column A, which yazma() names in siraSut, must not make a row count as filled. Eight
// schools end on row 12, and rows 13 and 14 keep their 9 and 10 without a name beside them.
TEST(SablonaYaz, PreNumberedSerialRowsCountAsEmpty) {
  Liste l;
  l.siraNumarali = true;
  const auto veri = okullar(8);
  SablonYazmaRaporu rapor;
  Okunan o(sablonaYaz(tekSayfa(listeSayfasi(l)), yazma(veri), &rapor));
  EXPECT_EQ(rapor.eklenen, 0u);
  EXPECT_EQ(o.hucre("B12").metin, "Okul 8");
  EXPECT_EQ(o.hucre("A13").v, "9");
  EXPECT_EQ(o.hucre("A14").v, "10");
  EXPECT_EQ(o.hucre("B13").metin, "");
}

// Row 5 gets text that looks like a number, a real number and a value aimed at a formula cell; row
// 6 gets characters that are special in XML and a value of spaces.
TEST(SablonaYaz, ValuesKeepTheirKindAndFormulasStay) {
  Liste l;
  l.satirStili[0] = "2";
  std::string sayfa = listeSayfasi(l);
  // A ratio formula already in the first data row, and a value to clear.
  sayfa.replace(sayfa.find("<c r=\"E5\" s=\"2\"/>"), 17, "<c r=\"E5\" s=\"2\"><f>IF(D5&gt;0,C5/D5,\"\")</f></c>");
  // The 17 is the length of the cell text being replaced, which holds for a one-letter column with
  // a one-digit row.
  sayfa.replace(sayfa.find("<c r=\"D6\" s=\"2\"/>"), 17, "<c r=\"D6\" s=\"2\"><v>7</v></c>");
  const std::vector<SatirNesnesi> veri = {
      {{{1, Deger("0012")}, {2, Deger(12)}, {4, Deger(99)}}},
      {{{1, Deger("Çınar & <Öz>\x01")}, {3, Deger("  ")}}},
  };
  Okunan o(sablonaYaz(tekSayfa(sayfa), yazma(veri)));
  // Stored as text, so the leading zeros of "0012" survive.
  EXPECT_EQ(o.hucre("B5").t, "inlineStr");
  EXPECT_EQ(o.hucre("B5").metin, "0012");
  EXPECT_EQ(o.hucre("C5").v, "12");
  // The template's formula wins over the 99 sent for column E, and it carries no cached result.
  EXPECT_EQ(o.hucre("E5").f, "IF(D5>0,C5/D5,\"\")");
  EXPECT_EQ(o.hucre("E5").v, "");
  // XML 1.0 cannot hold the control character at the end, so it is dropped, while & and the angle
  // brackets come back intact.
  EXPECT_EQ(o.hucre("B6").metin, "Çınar & <Öz>");
  // A value of spaces clears the old 7 but leaves the cell in place, and with it the style.
  EXPECT_TRUE(o.hucre("D6").var);
  EXPECT_EQ(o.hucre("D6").v, "");
  EXPECT_EQ(o.hucre("D6").s, "2");
}

// With no row below the header, the header itself is the model for rows 2 and 3, in cell style and
// in row height.
TEST(SablonaYaz, ATemplateEndingWithItsHeaderGetsRowsFormattedLikeIt) {
  const std::string sayfa = "<sheetData><row r=\"1\" ht=\"30\" customHeight=\"1\" hidden=\"1\">" +
                            metinHucresi("A1", "Ad", "7") + metinHucresi("B1", "Sayı", "7") + "</row></sheetData>";
  const std::vector<SatirNesnesi> veri = {{{{0, Deger("Ali")}, {1, Deger(3)}}}, {{{0, Deger("Veli")}, {1, Deger(4)}}}};
  SablonYazma y;
  y.basSatir = 2;
  y.veri = veri;
  Okunan o(sablonaYaz(tekSayfa(sayfa), y));
  EXPECT_EQ(o.hucre("A2").metin, "Ali");
  EXPECT_EQ(o.hucre("A2").s, "7");
  EXPECT_EQ(o.hucre("B3").v, "4");
  EXPECT_EQ(o.satir(3, "ht"), "30");
  EXPECT_EQ(o.satir(3, "hidden"), "");  // a copied row never hides
  EXPECT_EQ(o.hucre("A1").metin, "Ad");
}

// Ratio formulas in the empty rows: the rows still count as empty, new rows
// carry the formula, and cached results go in either mode.
TEST(SablonaYaz, RowFormulasLeaveRowsEmptyAndGoIntoNewRows) {
  Liste l;
  std::string sayfa = listeSayfasi(l);
  for (int r = 5; r <= 14; ++r) {
    // From row 10 on the address is one character longer, so the length to replace comes from the
    // string itself.
    const std::string n = std::to_string(r), eski = "<c r=\"E" + n + "\" s=\"2\"/>";
    sayfa.replace(sayfa.find(eski), eski.size(),
                  "<c r=\"E" + n + "\" s=\"2\"><f>IF(D" + n + "&gt;0,C" + n + "/D" + n + ",\"\")</f><v>0</v></c>");
  }
  const auto veri = okullar(12);
  SablonYazma y = yazma(veri);
  y.secenek.tam = true;
  SablonYazmaRaporu rapor;
  Okunan o(sablonaYaz(tekSayfa(sayfa), y, &rapor));
  EXPECT_EQ(rapor.eklenen, 2u);
  // The two inserted rows, 15 and 16, each receive the ratio formula; the copy in row 16 has to
  // refer to D16 and C16, not to the row it came from.
  EXPECT_EQ(rapor.satirFormul, 2u);
  EXPECT_EQ(o.hucre("E16").f, "IF(D16>0,C16/D16,\"\")");
  EXPECT_EQ(o.hucre("E5").v, "");  // cached results dropped
  EXPECT_EQ(o.hucre("C17").f, "SUM(C5:C16)");
  y.secenek.tam = false;
  Okunan duz(sablonaYaz(tekSayfa(sayfa), y));
  EXPECT_EQ(duz.hucre("E16").f, "IF(D16>0,C16/D16,\"\")");
  EXPECT_EQ(duz.hucre("E5").v, "");
}

// The template is a filled sample, with 5 in C5 to C7 and a typed 15 in D15. Two schools overwrite
// rows 5 and 6, so only clearing removes the value in C7, and the typed total gives way to a
// formula.
TEST(SablonaYaz, TheSampleFileItselfIsEmptiedAndTotalled) {
  std::string sayfa = listeSayfasi({});
  for (int r = 5; r <= 7; ++r) {
    const std::string n = std::to_string(r), eski = "<c r=\"C" + n + "\" s=\"2\"/>";
    sayfa.replace(sayfa.find(eski), eski.size(), "<c r=\"C" + n + "\" s=\"2\"><v>5</v></c>");
  }
  sayfa.replace(sayfa.find("<c r=\"D15\" s=\"4\"/>"), 18, "<c r=\"D15\" s=\"4\"><v>15</v></c>");
  const auto veri = okullar(2);
  SablonYazma y = yazma(veri);
  y.secenek.temizle = true;
  SablonYazmaRaporu rapor;
  Okunan o(sablonaYaz(tekSayfa(sayfa), y, &rapor));
  EXPECT_EQ(rapor.temizlenen, 3u);
  EXPECT_EQ(o.hucre("C7").v, "");
  EXPECT_EQ(o.hucre("C7").s, "2");
  EXPECT_EQ(o.hucre("C6").v, "20");
  EXPECT_EQ(o.hucre("D15").f, "SUM(D5:D14)");

  // A blank separator row inside the sample's table: rows after it are
  // emptied too when the table's extent is known, so none appears twice.
  std::string ayrik = listeSayfasi({});
  for (const int r : {5, 7}) {
    const std::string n = std::to_string(r), eski = "<c r=\"C" + n + "\" s=\"2\"/>";
    ayrik.replace(ayrik.find(eski), eski.size(), "<c r=\"C" + n + "\" s=\"2\"><v>5</v></c>");
  }
  // Row 6 is blank between the filled rows 5 and 7. Naming 14 as the table's last row lets
  // clearing go past that gap; temizle is still set from the first part.
  y.veriSonu = 14;
  SablonYazmaRaporu ikinci;
  Okunan a(sablonaYaz(tekSayfa(ayrik), y, &ikinci));
  EXPECT_EQ(ikinci.temizlenen, 2u);
  EXPECT_EQ(a.hucre("C7").v, "");
}

// Only the workbook's content type is switched to the macro-enabled one and no macro part is
// added, so the report has to take makrolu from that type.
TEST(SablonaYaz, AMacroWorkbookSaysSo) {
  Sablon s;
  s.sayfalar = {{"Sayfa1", listeSayfasi({})}};
  std::vector<std::uint8_t> bayt = paket(s);
  {
    // The bytes are moved into the package, so bayt must not be read again until paketle() refills
    // it.
    KitapPaketi p{std::move(bayt)};
    std::string turler = *p.oku("[Content_Types].xml");
    const std::string duz = "spreadsheetml.sheet.main+xml";
    turler.replace(turler.find("application/vnd.openxmlformats-officedocument." + duz), 0, "");
    const auto yer = turler.find("application/vnd.openxmlformats-officedocument." + duz);
    turler.replace(yer, std::string("application/vnd.openxmlformats-officedocument." + duz).size(),
                   "application/vnd.ms-excel.sheet.macroEnabled.main+xml");
    p.yaz("[Content_Types].xml", turler);
    bayt = p.paketle();
  }
  const auto veri = okullar(1);
  SablonYazmaRaporu rapor;
  sablonaYaz(bayt, yazma(veri), &rapor);
  EXPECT_TRUE(rapor.makrolu);
}

// Failures have to surface as lib::Error whether the trouble lies in the archive, the workbook or
// the sheet XML.
TEST(SablonaYaz, BrokenPackagesFailWithAMessage) {
  const auto veri = okullar(1);
  const std::vector<std::vector<std::uint8_t>> bozuklar = {
      tekSayfa("<cols/>"),                       // no sheetData
      tekSayfa("<sheetData><row></sheetData>"),  // not well-formed
      zip_yardim::arsiv({{"a.txt", "x"}}),                    // no workbook
      std::vector<std::uint8_t>{'P', 'K', 1, 2},              // no archive
  };
  for (const auto& b : bozuklar) EXPECT_THROW(sablonaYaz(b, yazma(veri)), lib::Error);
  SablonYazma y = yazma(veri);
  // The package is well formed but has a single sheet, so the sheet index alone causes the
  // failure.
  y.sayfa = 3;
  EXPECT_THROW(sablonaYaz(tekSayfa(listeSayfasi({})), y), lib::Error);
}

// Letter case, outer spaces, a trailing colon, doubled inner spaces and the ending in "Toplamlar"
// are tolerated. GENEL may come first but only as a separate word, and a label such as "Ara
// toplam" must not pass for the table's total.
TEST(ToplamMetni, RecognisesTotalLabels) {
  for (const char* m : {"TOPLAM", "  Toplam:", "GENEL TOPLAM", "genel  toplam", "Toplamlar"}) {
    EXPECT_TRUE(toplamMetni(m)) << m;
  }
  for (const char* m : {"Ara toplam", "GENELTOPLAM", "", "Genel"}) EXPECT_FALSE(toplamMetni(m)) << m;
}

}  // namespace
}  // namespace drv
