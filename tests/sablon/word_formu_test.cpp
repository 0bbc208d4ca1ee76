/*
 * Fills tables of a Word document and appends detail pages through docxSablonaYaz, then checks the
 * result from two sides. The document reader must find the new values at the same table, row and
 * column that the request named, and the raw XML must keep the formatting, sections and nesting of
 * the original. The small builders below assemble document markup from paragraphs, cells, rows and
 * tables.
 */
#include "app/sablon/word_formu.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/word/docx_tables.hpp"
#include "lib/zip/reader.hpp"
#include "lib/zip/writer.hpp"

namespace drv {
namespace {

using Row = std::vector<std::optional<std::string>>;

// kok is the prefix bound to the WordprocessingML namespace; empty makes it the default namespace.
// The body is inserted as it is, so the fragments must use the same prefix, and a test can also
// pass broken markup. Another part name gives a package without the usual main document.
std::vector<std::uint8_t> belgeli(const std::string& govde, const std::string& kok = "w",
                                  const std::string& belgeAdi = "word/document.xml") {
  const std::string bildirim = kok.empty() ? "xmlns" : "xmlns:" + kok;
  const std::string p = kok.empty() ? "" : kok + ":";
  lib::zip::Writer z({});
  z.add("[Content_Types].xml", std::string_view("<Types/>"));
  z.add(belgeAdi, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><" + p + "document " + bildirim +
                      "=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><" +
                      p + "body>" + govde + "</" + p + "body></" + p + "document>");
  return z.finish();
}

std::string belgeMetni(const std::vector<std::uint8_t>& docx) {
  // The result of find is dereferenced unchecked, so the package must contain word/document.xml.
  lib::zip::Archive a(docx, {});
  return a.read_text(*a.find("word/document.xml"));
}

std::string p(const std::string& t) { return "<w:p><w:r><w:t>" + t + "</w:t></w:r></w:p>"; }
// A cell without content still gets an empty paragraph, because WordprocessingML requires a cell
// to end with one. The extra properties, such as a span or a merge, are placed inside tcPr after
// the width.
std::string tc(const std::string& ic, const std::string& ozellik = "") {
  return "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/>" + ozellik + "</w:tcPr>" + (ic.empty() ? "<w:p/>" : ic) +
         "</w:tc>";
}
std::string tr(const std::string& hucreler, const std::string& ozellik = "") {
  return "<w:tr>" + (ozellik.empty() ? "" : "<w:trPr>" + ozellik + "</w:trPr>") + hucreler + "</w:tr>";
}
std::string tbl(const std::string& satirlar) { return "<w:tbl><w:tblPr/><w:tblGrid/>" + satirlar + "</w:tbl>"; }

// A value holds either a number or a text: here the text stays empty, and in metin the number is
// absent. Row and column are zero-based, and the column counts grid columns, not the cells of the
// row.
FormHucresi sayi(std::uint32_t r, std::uint32_t c, double v) { return {r, c, {v, {}}}; }
FormHucresi metin(std::uint32_t r, std::uint32_t c, std::string v) { return {r, c, {std::nullopt, std::move(v)}}; }

// Moves on by one character after each hit, so overlapping matches would be counted too.
std::size_t say(const std::string& s, const std::string& parca) {
  std::size_t n = 0;
  for (std::size_t i = s.find(parca); i != std::string::npos; i = s.find(parca, i + 1)) ++n;
  return n;
}

TEST(WordFormu, CellsKeepTheirLookAndReadBackWhereTheReaderFindsThem) {
  // A printed form: a cell whose first run is bold and centred (with a
  // tracked insertion mark), an empty cell whose paragraph mark is italic,
  // a cell spanning columns 2-3, and a row that skips its first column.
  const std::string govde =
      p("Başlık") +
      tbl(tr(tc(p("Sınıf")) + tc(p("Erkek")) + tc(p("Kız"), "<w:gridSpan w:val=\"2\"/>")) +
          tr(tc(p("5. Sınıf")) +
             tc("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:ins w:id=\"1\" w:author=\"x\"/><w:b/>"
                "<w:rPrChange w:id=\"2\" w:author=\"x\"><w:rPr/></w:rPrChange></w:rPr><w:t>eski</w:t></w:r></w:p>"
                "<w:p><w:r><w:t>ikinci</w:t></w:r></w:p>") +
             tc("<w:p><w:pPr><w:rPr><w:i/></w:rPr></w:pPr></w:p>", "<w:gridSpan w:val=\"2\"/>")) +
          tr(tc(p("6"), "<w:vMerge w:val=\"restart\"/>") + tc(p("")) + tc(p("")) + tc(p(""))) +
          tr(tc(p("")) + tc(p(""), "<w:vMerge/>"), "<w:gridBefore w:val=\"1\"/>")) +
      "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr>";
  // Some of the values have no cell to go to and must vanish silently: (1, 3) is the second half
  // of a span, (3, 0) is skipped by gridBefore, (3, 2) continues a vertical merge, and (3, 3) lies
  // past the end of its row.
  const std::vector<WordDoldurma> istek{{0,
                                         {sayi(1, 1, 12), sayi(1, 2, 7), sayi(1, 3, 99), metin(2, 1, "a & <b>\nc"),
                                          sayi(3, 0, 5), sayi(3, 1, 4.5), sayi(3, 2, 9), metin(3, 3, "x")}}};
  const auto yeni = docxSablonaYaz(belgeli(govde), istek, {});
  const std::string xml = belgeMetni(yeni);

  const auto tablolar = lib::word::read_docx_tables(yeni);
  ASSERT_EQ(tablolar.size(), 1u);
  // The reader repeats the text of a spanning cell in each column it covers, so the single 7
  // appears twice; the 99 does not appear.
  EXPECT_EQ(tablolar[0].rows, (std::vector<Row>{{"Sınıf", "Erkek", "Kız", "Kız"},
                                                 {"5. Sınıf", "12", "7", "7"},  // column 3 lies inside the span
                                                 {"6", "a & <b>\nc", std::nullopt, std::nullopt},
                                                 // a skipped column and a merge continuation take nothing
                                                 {std::nullopt, "4.5", std::nullopt}}));
  // Alignment and the first run's look stay; revision marks go; the old
  // paragraphs are replaced by one.
  EXPECT_NE(xml.find("<w:pPr><w:spacing w:after=\"0\"/><w:jc w:val=\"center\"/><w:rPr><w:b/></w:rPr></w:pPr>"
                     "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">12</w:t>"),
            std::string::npos)
      << xml;
  // Both old paragraphs of the filled cell must be gone, not just the first.
  EXPECT_EQ(xml.find("eski"), std::string::npos);
  EXPECT_EQ(xml.find("ikinci"), std::string::npos);
  EXPECT_EQ(xml.find("w:ins"), std::string::npos);
  EXPECT_EQ(xml.find("rPrChange"), std::string::npos);
  // An empty cell takes its paragraph mark's look; its span stays.
  EXPECT_NE(xml.find("<w:gridSpan w:val=\"2\"/></w:tcPr><w:p><w:pPr><w:spacing w:after=\"0\"/><w:rPr><w:i/></w:rPr>"
                     "</w:pPr><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">7</w:t>"),
            std::string::npos);
  // Markup characters are escaped, and the line break in the value becomes a w:br between two text
  // elements of one run.
  EXPECT_NE(xml.find("a &amp; &lt;b&gt;</w:t><w:br/><w:t xml:space=\"preserve\">c</w:t>"), std::string::npos);
  EXPECT_EQ(say(xml, "<w:sectPr>"), 1u);
}

TEST(WordFormu, TablesAreCountedAsTheReaderCountsThem) {
  // An empty table, a table in a content control, one in custom XML, one in
  // a text box written twice (drawing and VML) and one with another prefix
  // are tables 0-4; a nested table belongs to its cell.
  const std::string kutu = tbl(tr(tc(p("kutu"))));
  const std::string govde =
      tbl("") + "<w:sdt><w:sdtContent>" + tbl(tr(tc(p("sdt")) + tc(p("")))) + "</w:sdtContent></w:sdt>" +
      "<w:customXml w:element=\"x\">" + tbl(tr(tc(p("özel")) + tc(tbl(tr(tc(p("iç")))) + "<w:p/>"))) +
      "</w:customXml>" +
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><w:txbxContent>" + kutu +
      "</w:txbxContent></w:drawing></mc:Choice><mc:Fallback><w:pict><w:txbxContent>" + kutu +
      "</w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>" +
      "<o:tbl xmlns:o=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><o:tr><o:tc><o:p/></o:tc>"
      "<o:tc><o:p/></o:tc></o:tr></o:tbl>";
  const auto bos = belgeli(govde);
  const auto okunan = lib::word::read_docx_tables(bos);
  // Five tables are numbered but only four returned: the one without rows uses up index 0 and is
  // left out. The text box counts once although its table is written twice.
  ASSERT_EQ(okunan.size(), 4u);
  EXPECT_EQ(okunan[0].index, 1u);
  EXPECT_EQ(okunan[1].index, 2u);
  EXPECT_EQ(okunan[2].index, 3u);
  EXPECT_EQ(okunan[3].index, 4u);
  EXPECT_EQ(okunan[1].rows, (std::vector<Row>{{"özel", "iç"}}));

  // These indexes are those the reader reported, not positions in its result, which begins at
  // table 1. In table 2 the target cell holds the nested table, so the value replaces "iç".
  const std::vector<WordDoldurma> istek{{1, {sayi(0, 1, 1)}}, {2, {sayi(0, 1, 2)}}, {4, {sayi(0, 1, 4)}}};
  const auto yeni = docxSablonaYaz(bos, istek, {});
  const auto tablolar = lib::word::read_docx_tables(yeni);
  ASSERT_EQ(tablolar.size(), 4u);
  EXPECT_EQ(tablolar[0].rows, (std::vector<Row>{{"sdt", "1"}}));
  EXPECT_EQ(tablolar[1].rows, (std::vector<Row>{{"özel", "2"}}));
  EXPECT_EQ(tablolar[2].rows, (std::vector<Row>{{"kutu"}}));
  EXPECT_EQ(tablolar[3].rows, (std::vector<Row>{{std::nullopt, "4"}}));
  // The cell uses the prefix o and the new content w. Both are bound to the same namespace, so the
  // mixture is valid and reads back.
  EXPECT_NE(belgeMetni(yeni).find("<w:t xml:space=\"preserve\">4</w:t></w:r></w:p></o:tc>"), std::string::npos);

  // Table indexes start at 0, but the message counts from 1, so asking for 5 reports the sixth
  // table.
  const std::vector<WordDoldurma> yok{{5, {sayi(0, 0, 1)}}};
  try {
    docxSablonaYaz(bos, yok, {});
    ADD_FAILURE();
  } catch (const lib::Error& e) {
    EXPECT_STREQ(e.what(), "Word belgesinde 6. tablo yok");
  }
}

TEST(WordFormu, DetailPagesGoBeforeTheFinalSectionAndInnerBreaksStay) {
  // A portrait cover ends its section in a paragraph; the table's section
  // is landscape.
  const std::string kapak =
      "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr><w:r><w:t>Kapak</w:t></w:r></w:p>";
  // The space between the margins is 16838 - 1000 - 838 = 15000, chosen so that the two columns of
  // a detail table come out at 7500 each below.
  const std::string son = "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
                          "<w:pgMar w:left=\"1000\" w:right=\"838\"/></w:sectPr>";
  const auto bos = belgeli(kapak + tbl(tr(tc(p("A")) + tc(p("")))) + son);
  // Each extra page has a title and the rows of one table. The TOPLAM row has one cell where the
  // others have two, so it needs filling up.
  const std::vector<WordEkSayfa> ekler{
      {"Atatürk İlkokulu", {{{std::nullopt, "Sınıf"}, {std::nullopt, "Sayı"}}, {{std::nullopt, "5"}, {3.0, {}}},
                            {{std::nullopt, "TOPLAM"}}}},
      {"Diğer okullar", {{{std::nullopt, "Not"}}}}};
  const std::string xml = belgeMetni(docxSablonaYaz(bos, {}, ekler));
  // The cover's section and the final one, and no third: the detail pages join the last section
  // and take over its landscape layout.
  EXPECT_EQ(say(xml, "<w:sectPr>"), 2u);
  EXPECT_NE(xml.find(kapak), std::string::npos);
  const std::size_t ek = xml.find("Atatürk İlkokulu");
  EXPECT_LT(xml.find("<w:t>A</w:t>"), ek);
  EXPECT_LT(ek, xml.find(son));
  // The section properties of the body must remain its last child, so the new pages are inserted
  // ahead of them and not at the end.
  EXPECT_TRUE(xml.ends_with(son + "</w:body></w:document>")) << xml;
  // One for each extra page. The break belongs to a paragraph's properties, so no new section is
  // needed to start a page.
  EXPECT_EQ(say(xml, "<w:pageBreakBefore/>"), 2u);
  EXPECT_NE(xml.find("<w:gridCol w:w=\"7500\"/><w:gridCol w:w=\"7500\"/></w:tblGrid>"), std::string::npos);

  const auto tablolar = lib::word::read_docx_tables(docxSablonaYaz(bos, {}, ekler));
  ASSERT_EQ(tablolar.size(), 3u);
  // The missing cell of the TOPLAM row reads back as empty, so the row was widened to two columns.
  EXPECT_EQ(tablolar[1].rows, (std::vector<Row>{{"Sınıf", "Sayı"}, {"5", "3"}, {"TOPLAM", std::nullopt}}));
  EXPECT_EQ(tablolar[2].rows, (std::vector<Row>{{"Not"}}));
  // Bold: the header row and the TOTAL row, not the values.
  EXPECT_EQ(say(xml, "<w:b/>"), 2u + 2u + 2u + 1u);
}

TEST(WordFormu, ADocumentWithoutSectionPropertiesGetsAnA4Page) {
  const std::string xml =
      belgeMetni(docxSablonaYaz(belgeli(tbl(tr(tc(p("A"))))), {}, std::vector<WordEkSayfa>{{"X", {}}}));
  // The lengths are in twentieths of a point: 11906 by 16838 is A4 upright, and 1134 is a margin
  // of 2 cm.
  EXPECT_TRUE(xml.ends_with("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" "
                            "w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"708\" w:footer=\"708\" "
                            "w:gutter=\"0\"/></w:sectPr></w:body></w:document>"))
      << xml;
  EXPECT_TRUE(docxSectPr("<w:document><w:body><w:p/></w:body></w:document>").starts_with("<w:sectPr><w:pgSz w:w=\"11906\""));

  // WordprocessingML as the default namespace: what we add binds a prefix.
  const auto yeni = docxSablonaYaz(belgeli("<tbl><tr><tc><p/></tc></tr></tbl>", ""),
                                   std::vector<WordDoldurma>{{0, {sayi(0, 0, 8)}}},
                                   std::vector<WordEkSayfa>{{"X", {{{std::nullopt, "a"}}}}});
  // The first table shows a fill inside unprefixed markup, the second a whole table added to it.
  // Both must be found by the reader, which they would not be if the new elements had an unbound
  // prefix.
  const auto tablolar = lib::word::read_docx_tables(yeni);
  ASSERT_EQ(tablolar.size(), 2u);
  EXPECT_EQ(tablolar[0].rows, (std::vector<Row>{{"8"}}));
  EXPECT_EQ(tablolar[1].rows, (std::vector<Row>{{"a"}}));
}

TEST(WordFormu, Refusals) {
  // Returns the message of the error, or an empty string if the document was accepted. The second
  // check below relies on that, since it only asks for some message.
  const auto hata = [](const std::vector<std::uint8_t>& b) {
    try {
      docxSablonaYaz(b, std::vector<WordDoldurma>{{0, {sayi(0, 0, 1)}}}, {});
    } catch (const lib::Error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  // The package is a valid archive, but its only document part has a name that is not looked for.
  EXPECT_EQ(hata(belgeli(tbl(tr(tc(p("A")))), "w", "word/other.xml")), "Word belgesi yok");
  // Markup that would not read back is not written.
  EXPECT_FALSE(hata(belgeli(tbl(tr(tc(p("A")))) + "<w:p>")).empty());
}

}  // namespace
}  // namespace drv
