#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/cikti/excel_sayfa.hpp"
#include "app/cikti/gorunum.hpp"
#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/workbook/workbook.hpp"
#include "tests/cikti/cikti_yardim.hpp"

namespace drv {
namespace {

namespace wb = lib::workbook;
using test::tablo;

wb::Range aralik(std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2) {
  return {r1, c1, r2, c2};
}

std::string adresler(const std::vector<wb::Range>& ms) {
  std::string s;
  for (const auto& m : ms) {
    if (!s.empty()) s += ' ';
    s += lib::text::range_address({{static_cast<int>(m.first_row), static_cast<int>(m.first_column)},
                                   {static_cast<int>(m.last_row), static_cast<int>(m.last_column)}});
  }
  return s;
}

std::string satirMetni(const std::vector<Deger>& satir) {
  std::string s;
  for (std::size_t i = 0; i < satir.size(); ++i) {
    if (i) s += '|';
    s += gorunenMetin(satir[i]);
  }
  return s;
}

// A blank form as users make them: a title merged over two rows, a subtitle
// merged over three columns, a blank line, a five-column header, an empty
// data row, and a signature block two rows further down.
std::vector<std::uint8_t> bosForm() {
  return test::kitap({{"ÖĞRENCİ SAYILARI"},
                      {},
                      {"2025-2026 Eğitim Öğretim Yılı"},
                      {},
                      {"Okul Kodu", "Okul Adı", "Kız", "Erkek", "Toplam"},
                      {},
                      {},
                      {"Hazırlayan: Ali Veli"},
                      {nullptr, nullptr, nullptr, "Okul Müdürü"}},
                     {aralik(0, 0, 1, 4), aralik(2, 0, 2, 2), aralik(7, 0, 7, 1)}, {12, 30, 8.4, 8, 10});
}

// The combined table of that form: a source column in front, a column the
// layout added, two data rows and the TOTAL row.
Tablo birlesikTablo() {
  return tablo({{"Okul", "Okul Kodu", "Okul Adı", "Kız", "Erkek", "Toplam", "Not"},
                {"A Okulu", "123456", "A Okulu", 10, 12, 22, "ilk satır\r\nikinci"},
                {"B Okulu", "654321", "B Okulu", 5, nullptr, 5},
                {"TOPLAM", nullptr, nullptr, 15, 12, 27}});
}

// The form's widths by its column names; a repeated name takes the first.
GenislikBul formGenislikleri(const SablonParca& p) {
  return genislikBul({{"Okul Kodu", p.gen.at(0)},
                      {"Okul Adı", p.gen.at(1)},
                      {"Kız", p.gen.at(2)},
                      {"Erkek", p.gen.at(3)},
                      {"Toplam", p.gen.at(4)},
                      {"Kız", 40},
                      {"Not", std::nullopt}});
}

TEST(CiktiSablonParca, TakesTitleAndSignatureRowsWithTheirMerges) {
  const test::Form f(bosForm(), "form.xlsx");
  const SablonParca& p = f.parca;
  EXPECT_FALSE(p.word);
  EXPECT_EQ(p.W, 5u);
  ASSERT_EQ(p.gen.size(), 5u);
  EXPECT_NEAR(*p.gen[2], 8.4, 0.01);

  // The blank line under the title goes; the row the title's merge covers stays.
  ASSERT_EQ(p.ust.satirlar.size(), 3u);
  EXPECT_EQ(satirMetni(p.ust.satirlar[0]), "ÖĞRENCİ SAYILARI");
  EXPECT_EQ(satirMetni(p.ust.satirlar[2]), "2025-2026 Eğitim Öğretim Yılı");
  EXPECT_EQ(adresler(p.ustM), "A1:E2 A3:C3");

  // The empty data rows belong to neither; the block starts at its first value.
  ASSERT_EQ(p.alt.satirlar.size(), 2u);
  EXPECT_EQ(satirMetni(p.alt.satirlar[0]), "Hazırlayan: Ali Veli");
  EXPECT_EQ(satirMetni(p.alt.satirlar[1]), "|||Okul Müdürü");
  EXPECT_EQ(adresler(p.altM), "A1:B1");
}

TEST(CiktiSablonParca, RowsWithTwoValuesBelongToTheTable) {
  // A filled example row far down is still the table; the lone line after
  // it is the bottom block, and a value outside the form's columns counts
  // for nothing.
  const test::Form f(test::kitap({{"Ad", "Soyad", "Sınıf"},
                                  {"Ali", "Kaya", nullptr},
                                  {},
                                  {"Ayşe", nullptr, "5-A", "not"},
                                  {nullptr, nullptr, nullptr, "x", "y"},
                                  {"Müdür"}}),
                     "f.xlsx");
  EXPECT_TRUE(f.parca.ust.satirlar.empty());
  ASSERT_EQ(f.parca.alt.satirlar.size(), 2u);
  EXPECT_EQ(satirMetni(f.parca.alt.satirlar[0]), "|||x|y");
  EXPECT_EQ(satirMetni(f.parca.alt.satirlar[1]), "Müdür");
}

TEST(CiktiSablonParca, WordFormTakesItsParagraphs) {
  const test::Form f(test::wordBelgesi("<w:p/><w:p><w:r><w:t>T.C.</w:t></w:r></w:p>"
                                       "<w:p><w:r><w:t>Okul Listesi</w:t></w:r></w:p><w:p/>"
                                       "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Ad</w:t></w:r></w:p></w:tc>"
                                       "<w:tc><w:p><w:r><w:t>Soyad</w:t></w:r></w:p></w:tc>"
                                       "<w:tc><w:p><w:r><w:t>Sınıf</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                                       "<w:p/><w:p><w:r><w:t>Müdür</w:t></w:r></w:p>"),
                     "f.docx");
  const SablonParca& p = f.parca;
  EXPECT_TRUE(p.word);
  EXPECT_EQ(p.W, 3u);
  ASSERT_EQ(p.ustP.size(), 2u);  // the empty paragraphs at the block's ends go
  EXPECT_EQ(p.ustP[1].text, "Okul Listesi");
  ASSERT_EQ(p.altP.size(), 1u);
  ASSERT_EQ(p.ust.satirlar.size(), 2u);
  EXPECT_EQ(satirMetni(p.ust.satirlar[0]), "T.C.");
  ASSERT_EQ(p.alt.satirlar.size(), 1u);
  EXPECT_TRUE(p.ustM.empty());
}

TEST(CiktiMetinGen, LongestLineAsShownWithinBounds) {
  const Tablo t = tablo({{"ab", "Ad Soyad", std::string_view("x"), "çok\nuzun bir ikinci satır", nullptr},
                         {nullptr, test::tarih(45945), std::string(60, 'a').c_str(), "kısa", 3.25},
                         {"ğüşiöç"}});
  const Tablo kalici = [&] {
    Tablo k = t;
    k.satirlar[1][2] = k.metin(std::string(60, 'a'));
    return k;
  }();
  EXPECT_EQ(metinGen(kalici, 0), 8);   // Turkish letters count one each: 6 + 2
  EXPECT_EQ(metinGen(kalici, 1), 12);  // the date as "15.10.2025"
  EXPECT_EQ(metinGen(kalici, 2), 45);  // capped
  EXPECT_EQ(metinGen(kalici, 3), 23);  // the longer line of a multi-line text
  EXPECT_EQ(metinGen(kalici, 4), 8);   // at least 6
  EXPECT_EQ(metinGen(kalici, 9), 8);   // no column at all
}

TEST(CiktiExcelSayfa, FramesTheTableWithTheFormsRows) {
  const test::Form f(bosForm(), "form.xlsx");
  const SayfaDuzeni d = excelSayfa(birlesikTablo(), &f.parca, ExcelModu::sablon, formGenislikleri(f.parca));
  const auto& aoa = d.aoa.satirlar;
  ASSERT_EQ(aoa.size(), 3u + 4u + 1u + 2u);
  EXPECT_EQ(d.meta.baslik, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(d.meta.ust, 3u);
  EXPECT_EQ(d.meta.veri, (std::vector<std::size_t>{4, 5}));
  EXPECT_EQ(d.meta.toplam, (std::vector<std::size_t>{6}));
  EXPECT_EQ(d.meta.W, 7u);
  ASSERT_TRUE(d.meta.alt);
  EXPECT_EQ(*d.meta.alt, std::make_pair(std::size_t{8}, std::size_t{9}));
  EXPECT_EQ(d.meta.altSatir, (std::vector<std::size_t>{8, 9}));

  // Table rows padded with empty texts; line breaks as line feeds.
  EXPECT_EQ(aoa[5].size(), 7u);
  EXPECT_TRUE(aoa[5][4].metin_mi());
  EXPECT_EQ(aoa[4][6].metin(), "ilk satır\nikinci");
  EXPECT_EQ(aoa[7].size(), 1u);  // the blank line before the signatures

  // The title merge reached the form's edge and now reaches the table's;
  // the subtitle's is kept; the signature's lone value spreads to the edge.
  EXPECT_EQ(adresler(d.merges), "A1:G2 A3:C3 A9:B9 D10:G10");

  // The form's widths by column name (rounded), text widths elsewhere.
  EXPECT_EQ(d.cols, (std::vector<double>{9, 12, 30, 8, 8, 10, 11}));

  // Heights only for frame rows with content outside multi-row merges:
  // 29 characters in 9 + 12 + 30 → one line; 20 in 9 + 12 → two.
  EXPECT_EQ(d.rows, (std::vector<std::pair<std::size_t, double>>{{2, 18}, {8, 33}, {9, 18}}));
}

TEST(CiktiExcelSayfa, TableModeAndNarrowTables) {
  const test::Form f(bosForm(), "form.xlsx");
  const SayfaDuzeni d = excelSayfa(birlesikTablo(), &f.parca, ExcelModu::tablo, formGenislikleri(f.parca));
  EXPECT_EQ(d.aoa.satirlar.size(), 4u);
  EXPECT_TRUE(d.merges.empty());
  EXPECT_TRUE(d.rows.empty());
  EXPECT_EQ(d.meta.ust, 0u);
  EXPECT_EQ(d.cols[3], 8);  // still the form's widths

  // A table narrower than the form: merges are cut at its edge, a range
  // left with one cell goes, and a long title wraps in the width it has.
  SablonParca p;
  p.W = 5;
  p.ust = tablo({{std::string_view("Uzun bir başlık metni; otuz karakteri geçer")}, {"a", "b"}});
  p.ustM = {aralik(0, 0, 0, 4), aralik(1, 1, 1, 3)};
  const SayfaDuzeni dar = excelSayfa(tablo({{"Ad", "Not"}, {"x", 1}}), &p, ExcelModu::sablon, {});
  EXPECT_EQ(adresler(dar.merges), "A1:B1");
  // 43 characters over 8 + 8 → ⌈47.3 / 16⌉ = 3 lines.
  EXPECT_EQ(dar.rows, (std::vector<std::pair<std::size_t, double>>{{0, 48}, {1, 18}}));
}

TEST(CiktiExcelSayfa, WordTitlesSpanTheTable) {
  SablonParca p;
  p.word = true;
  p.W = 2;
  p.ust = tablo({{"Başlık"}});
  p.alt = tablo({{"Müdür"}});
  const SayfaDuzeni d = excelSayfa(tablo({{"a", "b", "c"}}), &p, ExcelModu::sablon, {});
  EXPECT_EQ(adresler(d.merges), "A1:C1 A4:C4");
}

TEST(CiktiGorunum, DatesTimesAndPercentagesAsShown) {
  using K = wb::NumberKind;
  struct Durum {
    Deger deger;
    const char* metin;
    const char* bicim;
  };
  const Durum durumlar[] = {
      {test::tarih(45945), "15.10.2025", "dd.mm.yyyy"},
      {test::tarih(1), "01.01.1900", "dd.mm.yyyy"},
      {test::tarih(60), "29.02.1900", "dd.mm.yyyy"},
      {test::tarih(61), "01.03.1900", "dd.mm.yyyy"},
      {test::saat(0.395833333333), "09:30", "hh:mm"},
      {test::saat(0.39584490740), "09:30:01", "hh:mm:ss"},
      {test::saat(1.5), "36:00", "[h]:mm"},
      {Deger(45945.75, K::date_time), "15.10.2025 18:00", "dd.mm.yyyy hh:mm"},
      {test::yuzde(0.85), "85%", "0%"},
      {test::yuzde(0.07), "7%", "0%"},
      {test::yuzde(0.8555), "85.55%", "0.00%"},
      {test::tarih(-3), "-3", ""},  // not a date a workbook can show
      {Deger(1234.5), "1234.5", ""},
      {Deger("metin"), "metin", ""},
      {Deger(), "", ""},
  };
  for (const Durum& d : durumlar) {
    EXPECT_EQ(gorunenMetin(d.deger), d.metin);
    EXPECT_EQ(sayiBicimi(d.deger), d.bicim) << d.metin;
  }
}

TEST(CiktiKitap, TablesToWriteAndTheirNames) {
  const std::vector<GrupTablosu> gruplar = {
      {"ilkokul", tablo({{"Okul"}})},
      {"lise", tablo({{"Okul"}})},
      {std::string(TUM_GONDERENLER), tablo({{"Okul"}})}};
  const auto adlar = [](const std::vector<AdliTablo>& t) {
    std::string s;
    for (const auto& a : t) {
      if (!s.empty()) s += ',';
      s += a.ad;
    }
    return s;
  };
  EXPECT_EQ(adlar(yazilacakTablolar(gruplar, false, false, BirimTuru::okul, false)), "Birleşik Tablo");
  EXPECT_EQ(adlar(yazilacakTablolar(gruplar, false, false, BirimTuru::okul, true)), "İlçe Toplam");
  EXPECT_EQ(adlar(yazilacakTablolar(gruplar, false, true, BirimTuru::okul, false)), "ilkokul,lise,İlçe Toplam");
  EXPECT_EQ(adlar(yazilacakTablolar(gruplar, false, true, BirimTuru::il, false)), "ilkokul,lise,Genel Toplam");
  EXPECT_EQ(adlar(yazilacakTablolar({{"Personel", {}}, {"Araçlar", {}}}, true, false, BirimTuru::okul, false)),
            "Personel,Araçlar");

  EXPECT_EQ(kurumsuzDosyaMesaji(3), "3 dosyanın kurumu seçilmedi, birleştirmeye alınmadı.");

  Kaynak yanYana;
  yanYana.sayfalar.emplace_back().yanYana = true;
  EXPECT_EQ(excelModu("sablon", nullptr), ExcelModu::sablon);
  EXPECT_EQ(excelModu("", nullptr), ExcelModu::sablon);
  EXPECT_EQ(excelModu("tablo", nullptr), ExcelModu::tablo);
  EXPECT_EQ(excelModu("sablon", &yanYana), ExcelModu::tablo);
}

// Cell formats of a styled workbook, read back from its parts.
struct Okunan {
  std::vector<std::uint8_t> bytes;
  pugi::xml_document stiller, sayfa;
  explicit Okunan(std::vector<std::uint8_t> b, int sayfaNo = 1) : bytes(std::move(b)) {
    stiller = lib::xml::parse(test::parca(bytes, "xl/styles.xml"));
    sayfa = lib::xml::parse(test::parca(bytes, "xl/worksheets/sheet" + std::to_string(sayfaNo) + ".xml"));
  }
  pugi::xml_node bicim(const char* hucre) const {
    const auto c = sayfa.select_node((std::string("//c[@r='") + hucre + "']").c_str()).node();
    const auto xfs = stiller.child("styleSheet").child("cellXfs");
    int i = c.attribute("s").as_int();
    for (auto xf = xfs.first_child(); xf; xf = xf.next_sibling()) {
      if (i-- == 0) return xf;
    }
    return {};
  }
  std::string font(const pugi::xml_node& xf) const {
    int i = xf.attribute("fontId").as_int();
    for (auto f = stiller.child("styleSheet").child("fonts").first_child(); f; f = f.next_sibling()) {
      if (i-- == 0) return std::string(f.child("b") ? "b" : "") + f.child("sz").attribute("val").value();
    }
    return "?";
  }
};

TEST(CiktiKitap, WorkbookHasStyledSheetsAndTracking) {
  const test::Form f(bosForm(), "form.xlsx");
  Tablo t = birlesikTablo();
  t.satirlar[2].push_back(test::tarih(45945));
  t.satirlar[1].push_back(test::yuzde(0.85));  // an eighth column: landscape
  const Tablo takip = tablo({{"Kurum kodu", "Gönderen", "Tür", "Durum", "Cevap tarihi", "Gün"},
                             {"123456", "A Okulu", nullptr, "VERDİ", "2025-10-15", 2},
                             {},
                             {"Cevap oranı", "%", 50}});
  BirlesikKitapGirdisi g;
  g.tablolar = {{"ilkokul", tablo({{"Okul", "Kız"}, {"A", 1}})}, {"İlçe Toplam", t}};
  g.parca = &f.parca;
  g.genislik = formGenislikleri(f.parca);
  g.takip = &takip;
  const std::vector<std::uint8_t> bytes = birlesikKitap(g);
  EXPECT_EQ(test::hepsiGecerli(bytes), 9u);

  // The values read back, with the date and the percentage still what they were.
  const wb::Workbook k = wb::read_xlsx(lib::Bytes(bytes.data(), bytes.size()));
  ASSERT_EQ(k.sheets.size(), 3u);
  EXPECT_EQ(k.sheets[0].name, "ilkokul");
  EXPECT_EQ(k.sheets[1].name, "İlçe Toplam");
  EXPECT_EQ(k.sheets[2].name, "Takip");
  const wb::Sheet& s = k.sheets[1];
  EXPECT_EQ(k.text(s.grid.at(0, 0)), "ÖĞRENCİ SAYILARI");
  EXPECT_EQ(k.text(s.grid.at(3, 2)), "Okul Adı");
  EXPECT_EQ(s.grid.at(5, 6).number_kind, wb::NumberKind::date);
  EXPECT_EQ(s.grid.at(5, 6).number, 45945);
  EXPECT_EQ(s.grid.at(4, 7).number_kind, wb::NumberKind::percent);
  EXPECT_TRUE(s.grid.at(5, 4).is_empty());  // a blank, not an empty text
  EXPECT_EQ(k.text(s.grid.at(9, 3)), "Okul Müdürü");

  const Okunan o(bytes, 2);
  // Four formats appended in the table's order: data, header and TOTAL,
  // title, bottom.
  const auto stil = [&](const char* h) {
    return o.sayfa.select_node((std::string("//c[@r='") + h + "']").c_str()).node().attribute("s").as_int();
  };
  const int x = stil("E6");
  EXPECT_EQ(stil("C4"), x + 1);
  EXPECT_EQ(stil("A7"), x + 1);  // TOPLAM
  EXPECT_EQ(stil("A1"), x + 2);
  EXPECT_EQ(stil("D10"), x + 3);
  const auto kenarli = [&](const char* h) { return o.bicim(h).attribute("borderId").as_int() == 1; };
  const auto hizala = [&](const char* h, const char* yon) {
    return std::string(o.bicim(h).child("alignment").attribute(yon).value());
  };
  EXPECT_TRUE(kenarli("E6"));  // the blank cell of a data row is boxed too
  EXPECT_EQ(o.font(o.bicim("E6")), "11");
  EXPECT_EQ(hizala("E6", "vertical"), "top");
  EXPECT_TRUE(o.bicim("E6").child("alignment").attribute("wrapText").as_bool());
  EXPECT_TRUE(kenarli("C4"));
  EXPECT_EQ(o.font(o.bicim("C4")), "b12");
  EXPECT_EQ(hizala("C4", "horizontal") + hizala("C4", "vertical"), "centercenter");
  EXPECT_FALSE(kenarli("A1"));
  EXPECT_EQ(o.font(o.bicim("A1")), "b12");
  EXPECT_EQ(hizala("A1", "horizontal"), "center");
  EXPECT_FALSE(kenarli("D10"));
  EXPECT_EQ(o.font(o.bicim("D10")), "11");
  EXPECT_EQ(hizala("D10", "vertical"), "top");

  // A date keeps its format in its row's look.
  const auto bicimKodu = [&](const char* h) {
    const std::string id = o.bicim(h).attribute("numFmtId").value();
    return std::string(
        o.stiller.select_node(("//numFmt[@numFmtId='" + id + "']").c_str()).node().attribute("formatCode").value());
  };
  EXPECT_TRUE(kenarli("G6"));
  EXPECT_EQ(bicimKodu("G6"), "dd.mm.yyyy");
  EXPECT_EQ(bicimKodu("H5"), "0%");
  EXPECT_EQ(hizala("G6", "vertical"), "top");

  // Page: fit to one page wide, A4, landscape past six columns, margins.
  const auto ws = o.sayfa.child("worksheet");
  EXPECT_STREQ(ws.first_child().name(), "sheetPr");
  EXPECT_TRUE(ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool());
  const auto ps = ws.child("pageSetup");
  EXPECT_EQ(ps.attribute("paperSize").as_int(), 9);
  EXPECT_STREQ(ps.attribute("orientation").value(), "landscape");
  EXPECT_EQ(ps.attribute("fitToWidth").as_int(), 1);
  EXPECT_EQ(ps.attribute("fitToHeight").as_int(), 0);
  EXPECT_EQ(ws.child("pageMargins").attribute("left").as_double(), 0.4);
  EXPECT_EQ(ws.child("pageMargins").attribute("top").as_double(), 0.5);
  EXPECT_EQ(std::string(ws.child("mergeCells").first_child().attribute("ref").value()), "A1:H2");

  // A narrow sheet is portrait; the tracking sheet's blank line stays bare.
  EXPECT_STREQ(Okunan(bytes, 1).sayfa.child("worksheet").child("pageSetup").attribute("orientation").value(),
               "portrait");
  const Okunan tk(bytes, 3);
  EXPECT_EQ(tk.font(tk.bicim("A1")), "b12");
  EXPECT_EQ(tk.bicim("C2").attribute("borderId").as_int(), 1);
  EXPECT_EQ(tk.bicim("A4").attribute("borderId").as_int(), 1);
  EXPECT_FALSE(tk.sayfa.select_node("//row[@r='3']"));
}

TEST(CiktiKitap, NothingToWriteIsAClearError) {
  try {
    birlesikKitap({});
    FAIL();
  } catch (const lib::Error& e) {
    EXPECT_NE(std::string(e.what()).find("Takip"), std::string::npos);
  }
}

}  // namespace
}  // namespace drv
