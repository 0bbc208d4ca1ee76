#include "app/sablon/sablon_xlsx.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/okuma/kaynak.hpp"
#include "app/sablon/sablona_yaz.hpp"
#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/xml/xml.hpp"
#include "tests/cikti/cikti_yardim.hpp"
#include "tests/sablon/libreoffice.hpp"
#include "tests/lib/workbook/test_text.hpp"


namespace drv {
namespace {

namespace wb = lib::workbook;
using Bayt = std::vector<std::uint8_t>;
using lib::workbook::test_text::dump_values;

Bayt fikstur(const std::string& ad) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/sablon/legacy/" + ad, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + ad);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

lib::Bytes b(const Bayt& v) { return {v.data(), v.size()}; }

// The look of one cell of a written package, as its styles part gives it:
// "" when the cell is not in the sheet part at all.
struct HucreGorunumu {
  bool var = false;
  std::string dolgu;     // fgColor rgb of its fill, "" for none
  std::string altCizgi;  // style of its bottom border, "" for none
  std::string solCizgi;
  bool kalin = false;
};

class Paket {
 public:
  explicit Paket(const Bayt& paket)
      : stiller_(lib::xml::parse(test::parca(paket, "xl/styles.xml"))), paket_(paket) {}

  HucreGorunumu hucre(const std::string& sayfaParcasi, const std::string& adres) const {
    HucreGorunumu g;
    const pugi::xml_document sayfa = lib::xml::parse(test::parca(paket_, sayfaParcasi));
    const pugi::xml_node c =
        sayfa.select_node(("//*[local-name()='c'][@r='" + adres + "']").c_str()).node();
    if (!c) return g;
    g.var = true;
    const auto kok = stiller_.document_element();
    const pugi::xml_node xf = nth(kok.child("cellXfs"), c.attribute("s").as_uint());
    const pugi::xml_node fill = nth(kok.child("fills"), xf.attribute("fillId").as_uint());
    if (std::string(fill.child("patternFill").attribute("patternType").value()) == "solid") {
      g.dolgu = fill.child("patternFill").child("fgColor").attribute("rgb").value();
    }
    const pugi::xml_node border = nth(kok.child("borders"), xf.attribute("borderId").as_uint());
    g.altCizgi = border.child("bottom").attribute("style").value();
    g.solCizgi = border.child("left").attribute("style").value();
    g.kalin = static_cast<bool>(nth(kok.child("fonts"), xf.attribute("fontId").as_uint()).child("b"));
    return g;
  }

 private:
  static pugi::xml_node nth(const pugi::xml_node& liste, unsigned i) {
    unsigned n = 0;
    for (pugi::xml_node x = liste.first_child(); x; x = x.next_sibling()) {
      if (n++ == i) return x;
    }
    return {};
  }
  pugi::xml_document stiller_;
  const Bayt& paket_;
};

class EskiSablon : public ::testing::TestWithParam<const char*> {};

// The LibreOffice template: an empty first sheet, then "Liste" whose used
// range starts at B2 (title B2:E2 merged, header row 3, five bordered empty
// data rows, TOTAL row 9 with a thick bottom, a signature in E11).
TEST_P(EskiSablon, CellsStayAtTheirAddressesWithTheirFillsAndBorders) {
  const Bayt bytes = fikstur(GetParam());
  const Kaynak kaynak = dosyaOku(b(bytes), GetParam());
  ASSERT_EQ(kaynak.sayfalar.size(), 2u);  // the empty sheet is not a source
  const SayfaKaynak& liste = kaynak.sayfalar[0];
  ASSERT_EQ(liste.ad, "Liste");
  EXPECT_EQ(liste.kokSatir, 1u);
  EXPECT_EQ(liste.kokSutun, 1u);
  const Analiz analiz = analyze(liste.aoa, kaynak.metinler, liste.merges);
  ASSERT_EQ(analiz.h, 1u);
  ASSERT_EQ(analiz.start, 2u);

  const SablonSayfasi istek[] = {{0, &analiz}, {1, nullptr}};
  const XlsxSablon x = sablonXlsx(b(bytes), GetParam(), istek);
  EXPECT_EQ(x.konum, (std::vector<std::size_t>{1, 2}));
  EXPECT_GT(test::hepsiGecerli(x.paket), 0u);

  // Read back: the same sheets, values, origin and merges.
  const wb::Workbook geri = wb::read_xlsx(b(x.paket));
  ASSERT_EQ(geri.sheets.size(), 3u);
  EXPECT_EQ(geri.sheets[0].name, "Bos");
  const wb::Sheet& s = geri.sheets[1];
  EXPECT_EQ(s.name, "Liste");
  EXPECT_EQ(s.origin_row, liste.kokSatir);
  EXPECT_EQ(s.origin_column, liste.kokSutun);
  EXPECT_EQ(dump_values(geri, s),
            "OKUL ÖĞRENCİ SAYILARI|S.No,Okul Adı,Kız,Erkek||||||TOPLAM||,,,Okul Müdürü");
  ASSERT_EQ(s.merges.size(), 2u);
  EXPECT_EQ(s.merges[0].first_row, liste.merges[0].first_row);
  EXPECT_EQ(s.merges[0].last_column, liste.merges[0].last_column);
  EXPECT_EQ(dump_values(geri, geri.sheets[2]), "Not");
  // Widths: the school name column stays the wide one.
  ASSERT_GE(s.column_widths.size(), 4u);
  ASSERT_TRUE(s.column_widths[1] && s.column_widths[2]);
  EXPECT_GT(*s.column_widths[1], 25);
  EXPECT_LT(*s.column_widths[2], 15);

  // The first data row the analysis chose is sheet row kokSatir + start + 1
  // = 4; it and the other empty data rows exist with their borders.
  const Paket p(x.paket);
  const std::string sayfa = "xl/worksheets/sheet2.xml";
  for (const char* adres : {"B4", "C4", "D6", "B8"}) {
    const HucreGorunumu g = p.hucre(sayfa, adres);
    EXPECT_TRUE(g.var) << adres;
    EXPECT_EQ(g.solCizgi, "thin") << adres;
    EXPECT_EQ(g.dolgu, "") << adres;
  }
  EXPECT_EQ(p.hucre(sayfa, "E5").dolgu, "FFCCFFCC");
  const HucreGorunumu baslik = p.hucre(sayfa, "C3");
  EXPECT_EQ(baslik.dolgu, "FFFFFF00");
  EXPECT_TRUE(baslik.kalin);
  const HucreGorunumu toplam = p.hucre(sayfa, "E9");
  EXPECT_TRUE(toplam.var);
  EXPECT_EQ(toplam.dolgu, "FFC0C0C0");
  EXPECT_EQ(toplam.altCizgi, "thick");
  EXPECT_TRUE(p.hucre(sayfa, "B2").kalin);
  // Outside the table and its styles nothing is added.
  EXPECT_FALSE(p.hucre(sayfa, "A4").var);
  EXPECT_FALSE(p.hucre(sayfa, "F4").var);
  EXPECT_FALSE(p.hucre(sayfa, "B10").var);
}

// Written into by the template writer: the rows land on the analysis' data
// rows inside the template's borders, and the TOTAL row sums them.
TEST_P(EskiSablon, TheWriterFillsTheConvertedTemplateInPlace) {
  const Bayt bytes = fikstur(GetParam());
  const Kaynak kaynak = dosyaOku(b(bytes), GetParam());
  const SayfaKaynak& liste = kaynak.sayfalar[0];
  const Analiz analiz = analyze(liste.aoa, kaynak.metinler, liste.merges);
  const SablonSayfasi istek[] = {{0, &analiz}};
  const XlsxSablon x = sablonXlsx(b(bytes), GetParam(), istek);

  const std::vector<SatirNesnesi> veri = {
      {{{0, 1}, {1, "Atatürk İlkokulu"}, {2, 120}, {3, 110}}},
      {{{0, 2}, {1, "Cumhuriyet Ortaokulu"}, {2, 80}, {3, 95}}},
  };
  SablonYazma yazma;
  yazma.sayfa = x.konum[0];
  yazma.basSatir = static_cast<std::uint32_t>(liste.kokSatir + analiz.start + 1);
  yazma.ilkSut = liste.kokSutun;
  yazma.veri = veri;
  yazma.siraSut = {0};
  const Bayt yazilmis = sablonaYaz(x.paket, yazma);

  const wb::Workbook geri = wb::read_xlsx(b(yazilmis));
  EXPECT_EQ(dump_values(geri, geri.sheets[1]),
            "OKUL ÖĞRENCİ SAYILARI|S.No,Okul Adı,Kız,Erkek|1,Atatürk İlkokulu,120,110|"
            "2,Cumhuriyet Ortaokulu,80,95||||TOPLAM,,200,205||,,,Okul Müdürü");
  const Paket p(yazilmis);
  EXPECT_EQ(p.hucre("xl/worksheets/sheet2.xml", "D5").solCizgi, "thin");
  EXPECT_EQ(p.hucre("xl/worksheets/sheet2.xml", "E4").dolgu, "FFCCFFCC");
  EXPECT_EQ(p.hucre("xl/worksheets/sheet2.xml", "E9").altCizgi, "thick");

  // Seven rows for five empty ones: two rows go in above the TOTAL row,
  // which moves down with its merge and sums all seven.
  std::vector<SatirNesnesi> yedi;
  for (int i = 1; i <= 7; ++i) yedi.push_back({{{0, i}, {1, "Okul"}, {2, 10 * i}, {3, i + 1}}});
  yazma.veri = yedi;
  const Bayt uzun = sablonaYaz(x.paket, yazma);
  const wb::Workbook g7 = wb::read_xlsx(b(uzun));
  const wb::Sheet& s7 = g7.sheets[1];
  EXPECT_EQ(g7.text(s7.grid.at(9, 0)), "TOPLAM");
  EXPECT_EQ(s7.grid.at(9, 2).number, 280);
  EXPECT_EQ(s7.grid.at(9, 3).number, 35);
  ASSERT_EQ(s7.merges.size(), 2u);
  EXPECT_EQ(s7.merges[1].first_row, 9u);
  EXPECT_EQ(Paket(uzun).hucre("xl/worksheets/sheet2.xml", "D10").solCizgi, "thin");
}

INSTANTIATE_TEST_SUITE_P(Sablon, EskiSablon, ::testing::Values("sablon.xls", "sablon.ods"));

// Without styles of its own (here a workbook our writer made), the table
// gets the default look: header and data rows boxed, every table cell kept.
TEST(SablonXlsx, WithoutOwnStylesTheTableGetsTheDefaultLook) {
  const Bayt xlsx = test::kitap(
      {{"Liste"}, {"S.No", "Ad", "Sayı"}, {1, "A", 5}, {nullptr, "B", 3}, {2, "C"}, {}, {"İmza"}});
  const Kaynak kaynak = dosyaOku(b(xlsx), "a.xlsx");
  const SayfaKaynak& k = kaynak.sayfalar[0];
  const Analiz analiz = analyze(k.aoa, kaynak.metinler, k.merges);
  ASSERT_EQ(analiz.h, 1u);
  const SablonSayfasi istek[] = {{0, &analiz}};
  const XlsxSablon x = sablonXlsx(b(xlsx), "a.xlsx", istek);
  const Paket p(x.paket);
  const std::string sayfa = "xl/worksheets/sheet1.xml";
  EXPECT_TRUE(p.hucre(sayfa, "B2").kalin);
  for (const char* adres : {"A3", "C3", "A4", "C5"}) {
    EXPECT_EQ(p.hucre(sayfa, adres).solCizgi, "thin") << adres;
  }
  // Row 6 has no cells: the data rows ended at row 5.
  EXPECT_FALSE(p.hucre(sayfa, "B6").var);
  EXPECT_EQ(p.hucre(sayfa, "A7").solCizgi, "");
}

TEST(SablonXlsx, BadInputFailsWithAMessage) {
  const Bayt cop(600, 0x41);
  const SablonSayfasi ilk[] = {{0, nullptr}};
  try {
    sablonXlsx(b(cop), "sablon.xls", ilk);
    FAIL();
  } catch (const lib::Error& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Şablon (sablon.xls) .xlsx biçimine çevrilemedi: dosya"))
        << e.what();
  }
  const Bayt ods = fikstur("sablon.ods");
  const SablonSayfasi yok[] = {{2, nullptr}};
  EXPECT_THROW(sablonXlsx(b(ods), "sablon.ods", yok), lib::Error);
  // A cell far down makes the grid too large to rebuild.
  lib::workbook::OutputWorkbook k;
  auto& s = k.sheets.emplace_back();
  s.name = "S";
  s.rows.resize(1'048'576);
  s.rows.front() = {wb::OutputCell::of_text("a")};
  s.rows.back() = {wb::OutputCell::of_text("b"), wb::OutputCell::of_text("c")};
  const Bayt buyuk = wb::write_xlsx(k);
  try {
    sablonXlsx(b(buyuk), "b.xlsx", ilk);
    FAIL();
  } catch (const lib::Error& e) {
    EXPECT_NE(std::string(e.what()).find("çok büyük"), std::string::npos) << e.what();
  }
}

// LibreOffice opens the converted template: run it when it is installed.
TEST(SablonXlsx, LibreOfficeOpensTheResult) {
  const Bayt bytes = fikstur("sablon.xls");
  const Kaynak kaynak = dosyaOku(b(bytes), "sablon.xls");
  const Analiz analiz = analyze(kaynak.sayfalar[0].aoa, kaynak.metinler, kaynak.sayfalar[0].merges);
  const SablonSayfasi istek[] = {{0, &analiz}};
  const XlsxSablon x = sablonXlsx(b(bytes), "sablon.xls", istek);

  const auto csv = libreoffice::csvSayfalari(x.paket);
  if (!csv) GTEST_SKIP() << "soffice is not installed";
  const std::string metin = csv->count("Liste") ? csv->at("Liste") : std::string();
  EXPECT_NE(metin.find(",OKUL ÖĞRENCİ SAYILARI"), std::string::npos) << metin;
  EXPECT_NE(metin.find(",TOPLAM,"), std::string::npos) << metin;
}

}  // namespace
}  // namespace drv
