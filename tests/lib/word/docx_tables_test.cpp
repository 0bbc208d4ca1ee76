/*
 * Checks how tables are read out of a Word document and how bad or oversized input fails. Most
 * tests assemble markup with small string builders, pack it into an in-memory archive and pass the
 * bytes to read_docx_tables; two use stored fixture documents. Assertions compare each table's
 * rows, where merged cells repeat their text, and the paragraphs listed above and below it. The
 * failure tests compare message text, so a reworded message or a changed limit must be matched
 * here.
 */
#include "lib/word/docx_tables.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../fixtures.hpp"
#include "lib/error.hpp"
#include "lib/zip/writer.hpp"

namespace {

using lib::word::read_docx_tables;
using lib::word::ReadLimits;
using lib::word::Table;
using Row = std::vector<std::optional<std::string>>;

// Lets expected rows spell a cell without text as null, which is distinct from an empty string.
constexpr std::nullopt_t null = std::nullopt;

std::vector<std::uint8_t> fixture(const std::string& name) {
  return fixtures::bytes("../word/" + name);
}

// The document string is packed as given, so tests can pass unclosed markup or text outside the
// body. The part name can be replaced to test how the part is looked up.
std::vector<std::uint8_t> zip_document(const std::string& document,
                                       const std::string& name = "word/document.xml") {
  lib::zip::Writer writer({});
  // This stub declares no parts, so the document can only be found by its entry name.
  writer.add("[Content_Types].xml", std::string_view("<Types/>"));
  writer.add(name, std::string_view(document));
  return writer.finish();
}

// A document whose body is `body`, as Word writes it: no white space between tags.
std::vector<std::uint8_t> docx(const std::string& body) {
  return zip_document(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<w:body>" +
      body + "</w:body></w:document>");
}

// The text is inserted unescaped, which lets cases pass entities, broken references and raw bytes;
// a literal < or & has to be escaped by the caller.
std::string p(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }
// Extra properties such as gridSpan or vMerge land inside w:tcPr, after a width element whose name
// also begins with w:tc.
std::string tc(const std::string& inner, const std::string& props = "") {
  return "<w:tc><w:tcPr><w:tcW w:w=\"100\" w:type=\"dxa\"/>" + props + "</w:tcPr>" + inner +
         "</w:tc>";
}
std::string tr(const std::string& cells) { return "<w:tr><w:trPr/>" + cells + "</w:tr>"; }
// The w:tblPr, w:tblW and w:tblGrid elements share the prefix of w:tbl, so every table built here
// also checks that tag names are matched whole. With empty rows this gives an opened and closed
// table, which the reader treats differently from a self-closing one.
std::string tbl(const std::string& rows) {
  return "<w:tbl><w:tblPr><w:tblW w:w=\"0\"/></w:tblPr><w:tblGrid><w:gridCol/></w:tblGrid>" +
         rows + "</w:tbl>";
}

std::vector<std::string> texts(const std::vector<lib::word::Paragraph>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.text);
  return out;
}

// The one cell of a one-cell table made of `inner` (the cell's content).
std::optional<std::string> cell_of(const std::string& inner) {
  const auto tables = read_docx_tables(docx(tbl(tr(tc(inner)))));
  // Checked before indexing, since a wrong table, row or cell count would otherwise read out of
  // range.
  if (tables.size() != 1 || tables[0].rows.size() != 1 || tables[0].rows[0].size() != 1) {
    ADD_FAILURE() << "expected one cell for " << inner;
    // A visible placeholder instead of nullopt, so a missing cell cannot pass as one that is
    // expected to be null.
    return "<no cell>";
  }
  return tables[0].rows[0][0];
}

std::string error_of(const std::vector<std::uint8_t>& bytes, const ReadLimits& limits = {}) {
  return fixtures::error_of([&] { read_docx_tables(bytes, limits); });
}

// --- Real producers ----------------------------------------------------------

TEST(DocxTables, PythonDocxFormsWithMergesAndParagraphs) {
  const auto tables = read_docx_tables(fixture("python_docx_forms.docx"));
  // ASSERT rather than EXPECT, because the lines below index both tables.
  ASSERT_EQ(tables.size(), 2u);

  EXPECT_EQ(tables[0].rows,
            (std::vector<Row>{
                {"Okul Bilgileri", "Okul Bilgileri", "Okul Bilgileri"},
                {"Okul", "Kız", "Erkek"},
                {"Atatürk İlkokulu", "12", "15"},
                {"Atatürk İlkokulu", "7", "9"},
                {"Toplam\n(tüm şubeler)", "19\nkişi", "24 kişi"},
            }));
  // The second cell of the last row has no text and comes back as null, yet it still holds its
  // column.
  EXPECT_EQ(tables[1].rows, (std::vector<Row>{{"Ad", "Görev"}, {"Ayşe Yılmaz", null}}));

  // Empty paragraphs are items too; white space collapses in `text` only.
  EXPECT_EQ(texts(tables[0].above),
            (std::vector<std::string>{"T.C. Örnek İlçe Milli Eğitim Müdürlüğü", "",
                                      "Öğrenci sayıları"}));
  EXPECT_EQ(tables[0].above[1].xml, "<w:p/>");
  // The xml field keeps the three spaces of the source, while the text field above has one.
  EXPECT_EQ(tables[0].above[2].xml, "<w:p><w:r><w:t>Öğrenci   sayıları</w:t></w:r></w:p>");
  // The paragraph between the tables is below the first and above the second.
  ASSERT_EQ(tables[0].below.size(), 1u);
  EXPECT_EQ(tables[0].below[0].text, "Açıklamalar & notlar <ek>");
  // Entities stay encoded in xml and are decoded in text, so xml can be compared with the source
  // markup character for character.
  EXPECT_EQ(tables[0].below[0].xml,
            "<w:p><w:r><w:t>Açıklamalar &amp; notlar &lt;ek&gt;</w:t></w:r></w:p>");
  EXPECT_EQ(texts(tables[1].above), texts(tables[0].below));
  EXPECT_EQ(texts(tables[1].below), (std::vector<std::string>{"Müdür"}));
}

TEST(DocxTables, LibreOfficeFromHtmlWithNestedTable) {
  const auto tables = read_docx_tables(fixture("libreoffice_html.docx"));
  // Two rather than three: the nested table is not reported on its own. Its cell also shows that
  // trimming works on the joined text, not on single lines, as "iç tablo: " keeps its trailing
  // space before the line break.
  ASSERT_EQ(tables.size(), 2u);
  // The nested table adds no rows; its paragraphs join the enclosing cell.
  EXPECT_EQ(tables[0].rows,
            (std::vector<Row>{
                {"Şube Listesi", "Şube Listesi", "Şube Listesi"},
                {"Sınıf", "Öğretmen", "Mevcut"},
                {"9-A", "Ali Can", "30"},
                {"9-A", "Veli Kaya", "31"},
                {"Not\nikinci satır", "iç tablo: \nx1\nx2\ny1\ny2", "<yok>"},
            }));
  EXPECT_EQ(tables[1].rows, (std::vector<Row>{{"A", "B"}, {"1", "2"}}));
  EXPECT_EQ(texts(tables[0].above), (std::vector<std::string>{"Üst yazı"}));
  EXPECT_EQ(texts(tables[0].below), (std::vector<std::string>{"Ara paragraf"}));
  EXPECT_EQ(texts(tables[1].above), (std::vector<std::string>{"Ara paragraf"}));
  EXPECT_EQ(texts(tables[1].below), (std::vector<std::string>{"Son paragraf"}));
}

// --- Cell text ---------------------------------------------------------------

TEST(DocxTables, CellText) {
  // Each case is the content of a single cell. Paragraphs are joined with line breaks, the result
  // is trimmed, and an empty result becomes null: " x " followed by an empty paragraph joins to "
  // x \n" and ends as "x". Breaks inside a run become line breaks and a tab becomes a space.
  // References that name no valid character stay as written instead of being dropped.
  const struct {
    std::string inner;
    std::optional<std::string> expected;
  } cases[] = {
      {p("a") + p("") + p("b"), "a\n\nb"},  // empty paragraphs keep their place
      {p("") + "<w:p/>" + p(" "), null},     // no paragraph with text
      {"", null},                            // no paragraph at all
      {p(" x ") + "<w:p/>", "x"},            // trimmed after joining
      {"<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t><w:cr/><w:t>c</w:t><w:tab/><w:t>d</w:t></w:r></w:p>",
       "a\nb\nc d"},
      // Tab stops are layout, not text; a run's w:tab is.
      {"<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>"
       "<w:r><w:t>a</w:t></w:r><w:r><w:tab/><w:t>b</w:t></w:r></w:p>",
       "a b"},
      // Exact tag names: w:pPr, w:proofErr, w:permStart are not paragraphs.
      {"<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:proofErr w:type=\"spellStart\"/>"
       "<w:permStart w:id=\"1\"/><w:r><w:t>Kız</w:t></w:r><w:proofErr w:type=\"spellEnd\"/></w:p>",
       "Kız"},
      {p("&lt;&gt;&quot;&apos;&amp;"), "<>\"'&"},
      {p("&amp;lt;&amp;amp;"), "&lt;&amp;"},  // ampersand decoded last
      {p("&#60;&#x3E;&#xe7;&#252;&#x1F600;"), "<>çü\U0001F600"},
      {p("&#0;&#xD800;&#x110000;&bogus;&#12a;a & b"), "&#0;&#xD800;&#x110000;&bogus;&#12a;a & b"},
      {p("a&#13;\r\nb&#xD;"), "a\nb"},  // carriage returns go, also as references
      {p("\xC2\xA0 x\xE3\x80\x80"), "x"},  // no-break and ideographic spaces trim
      {"<w:p><w:r><w:t><![CDATA[a&amp;<b>]]></w:t></w:r><!-- <w:p>c</w:p> --></w:p>", "a&amp;<b>"},
      // Field instructions and deleted revisions are not shown text.
      {"<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
       " FORMTEXT </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
       "<w:r><w:t>42</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
       "<w:del><w:r><w:delText>41</w:delText></w:r></w:del></w:p>",
       "42"},
      {p("a\xFF" "b"), "a\xEF\xBF\xBD" "b"},  // malformed UTF-8 as a browser decodes it
      {"<w:p>" + std::string("<w:r><w:t>a</w:t></w:r>") + "<w:p><w:r><w:t>box</w:t></w:r></w:p></w:p>",
       "abox"},  // a text-box paragraph inside a paragraph stays part of it
  };
  // The markup is printed with a failure because all cases share this one line, and EXPECT lets
  // the remaining cases run.
  for (const auto& c : cases) EXPECT_EQ(cell_of(c.inner), c.expected) << c.inner;
}

// --- Grid --------------------------------------------------------------------

TEST(DocxTables, SpansAndVerticalMerges) {
  const std::string span2 = "<w:gridSpan w:val=\"2\"/>";
  const std::string restart = "<w:vMerge w:val=\"restart\"/>";
  const std::string cont = "<w:vMerge/>";
  // Continuation can be written out or implied by a bare w:vMerge, and attributes may use single
  // quotes; this form covers both variations.
  const std::string cont2 = "<w:vMerge w:val='continue'/>";
  // Merges are followed by grid column, not by position in the row. In the third row the first
  // cell covers column 0 only, so the second sits in column 1 and continues A, and the third
  // continues C in column 2. A continuing cell takes the text from above and drops its own, as
  // with "ignored". Spans of "abc" and "0" count as one column. A self-closing row gives an empty
  // row, and a self-closing cell gives null.
  const auto tables = read_docx_tables(docx(
      tbl(tr(tc(p("A"), span2 + restart) + tc(p("B"))) +  //
          tr(tc(p("ignored"), span2 + cont) + tc(p("C"), restart)) +
          tr(tc("<w:p/>") + tc(p("D"), cont2) + tc("", cont)) +  // span columns remembered
          tr(tc(p("x"), "<w:gridSpan w:val=\"abc\"/>") + tc(p("y"), "<w:gridSpan w:val=\"0\"/>")) +
          "<w:tr/>" + tr("<w:tc/>" + tc(p("z")))) +
      // Vertical merges do not reach across tables.
      tbl(tr(tc(p("E"), cont)))));
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].rows, (std::vector<Row>{
                                {"A", "A", "B"},
                                {"A", "A", "C"},
                                {null, "A", "C"},
                                {"x", "y"},
                                {},
                                {null, "z"},
                            }));
  // With no merge started above it in the same table, a continuing cell is null, and its own text
  // E is not used.
  EXPECT_EQ(tables[1].rows, (std::vector<Row>{{null}}));
}

TEST(DocxTables, NestedTablesStayInsideTheirCell) {
  // The inner table carries a span of five and a vertical merge with nothing above it. Neither may
  // widen the outer row or hide text: n2 still reaches the outer cell because nested cells
  // contribute only their paragraphs.
  const std::string inner =
      tbl(tr(tc(p("n1"), "<w:gridSpan w:val=\"5\"/>") + tc(p("n2"), "<w:vMerge/>")) +
          tr(tc(tbl(tr(tc(p("deep")))))));
  const auto tables = read_docx_tables(docx(
      p("before") + tbl(tr(tc(p("a") + inner + "<w:p/>") + tc(p("b"))) +
                        tr(tc(p("c"), "<w:vMerge/>") + tc(p("d")))) +
      p("after")));
  ASSERT_EQ(tables.size(), 1u);
  // The second row continues the merge in column 0 and so repeats the whole joined text, nested
  // paragraphs included. The empty paragraph after the nested table leaves no trace once the text
  // is trimmed.
  EXPECT_EQ(tables[0].rows,
            (std::vector<Row>{{"a\nn1\nn2\ndeep", "b"}, {"a\nn1\nn2\ndeep", "d"}}));
  EXPECT_EQ(texts(tables[0].above), (std::vector<std::string>{"before"}));
  EXPECT_EQ(texts(tables[0].below), (std::vector<std::string>{"after"}));
}

TEST(DocxTables, TablesWithoutRowsAreDroppedButStillSplitParagraphs) {
  const std::string rows = tr(tc(p("1")));
  const auto tables = read_docx_tables(
      docx(p("A") + tbl(rows) + p("B") + tbl("") + p("C") + "<w:tbl/>" + p("D") + tbl(rows) + p("E")));
  // Of the four table tags only the first and last have rows, and only those are returned.
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(texts(tables[0].above), (std::vector<std::string>{"A"}));
  // C is missing here because the empty table, though dropped, ended the stretch after B.
  EXPECT_EQ(texts(tables[0].below), (std::vector<std::string>{"B"}));
  // "<w:tbl/>" opens nothing, so C and D share one stretch.
  EXPECT_EQ(texts(tables[1].above), (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(texts(tables[1].below), (std::vector<std::string>{"E"}));

  // Paragraphs are reported only through a table, so a document without a table that has rows
  // gives an empty result, not an error.
  EXPECT_TRUE(read_docx_tables(docx(p("only text") + tbl(""))).empty());
}

TEST(DocxTables, MarkupThatOnlyLooksLikeTables) {
  // Comments, similar tag names and text never open a table.
  const auto tables = read_docx_tables(
      docx("<!-- <w:tbl> --><w:tblPr/><w:tblGrid/>" + p("&lt;w:tbl&gt;") +
           tbl(tr(tc(p("a"))) + "<w:trPr/><w:tcPr/>" + tr(tc(p("b")) + "<w:tcW/>"))));
  ASSERT_EQ(tables.size(), 1u);
  // The stray w:trPr, w:tcPr and w:tcW elements sit where a row or cell could start; matching by
  // prefix would add entries to this grid.
  EXPECT_EQ(tables[0].rows, (std::vector<Row>{{"a"}, {"b"}}));
  EXPECT_EQ(texts(tables[0].above), (std::vector<std::string>{"<w:tbl>"}));
}

TEST(DocxTables, UnclosedTableRunsToTheEnd) {
  // Built with zip_document because docx would append closing tags. The paragraph, cell, row and
  // table still open at the end of input must be finished there, or the text a would be lost.
  const auto tables = read_docx_tables(zip_document(
      "<w:document><w:body>" + p("x") + "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t>"));
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].rows, (std::vector<Row>{{"a"}}));
  EXPECT_EQ(texts(tables[0].above), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(tables[0].below.empty());
}

TEST(DocxTables, DeepNestingNeedsNoRecursion) {
  std::string deep;
  // Each level adds 24 characters, about 2.4 million in total, which the default limits must
  // accept. A reader that called itself for each level could run out of stack here.
  for (int i = 0; i < 100000; ++i) deep += "<w:tbl><w:tr><w:tc><w:p>";
  const auto tables = read_docx_tables(docx(deep));
  ASSERT_EQ(tables.size(), 1u);
  // Only the outermost table counts, and its single cell is null because no level contains text.
  EXPECT_EQ(tables[0].rows, (std::vector<Row>{{null}}));
}

// --- Paragraph items ---------------------------------------------------------

TEST(DocxTables, ParagraphItems) {
  // The picture, section, text box, link and object paragraphs are all left out of the items, even
  // where they hold text: neither "kutu" nor "bağlantı" may appear.
  const std::string picture =
      "<w:p><w:r><w:drawing><wp:inline><a:blip r:embed=\"rId4\"/></wp:inline></w:drawing></w:r></w:p>";
  const std::string section =
      "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr></w:pPr></w:p>";
  const std::string text_box =
      "<w:p><w:r><w:pict><v:textbox><w:txbxContent>" + p("kutu") +
      "</w:txbxContent></v:textbox></w:pict></w:r></w:p>";
  const std::string link =
      "<w:p><w:hyperlink r:id=\"rId9\"><w:r><w:t>bağlantı</w:t></w:r></w:hyperlink></w:p>";
  const std::string object = "<w:p><w:r><w:object w:dxaOrig=\"1\"/></w:r></w:p>";
  const std::string lines =
      "<w:p w14:paraId=\"1\"><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\">"
      " Sayı : </w:t><w:tab/><w:t>12</w:t><w:br/><w:t>Konu</w:t><w:cr/><w:t>x</w:t></w:r></w:p>";
  const auto tables = read_docx_tables(
      docx(lines + picture + "<w:p/>" + section + text_box + link + object +
           "<w:sdt><w:sdtContent>" + p("içerik") + "</w:sdtContent></w:sdt>" + tbl(tr(tc(p("a")))) +
           section + "<w:sectPr><w:pgSz/></w:sectPr>"));
  ASSERT_EQ(tables.size(), 1u);
  const auto& above = tables[0].above;
  // Eight paragraphs stand before the table at the top level or in the content control; the plain
  // one, the empty one and the one in the content control remain.
  ASSERT_EQ(above.size(), 3u);
  // Attributes and paragraph properties are part of xml, so the item equals its source exactly.
  EXPECT_EQ(above[0].xml, lines);
  // Line breaks become spaces here, unlike in cell text, where they stay line breaks.
  EXPECT_EQ(above[0].text, "Sayı : 12 Konu x");
  EXPECT_EQ(above[1].xml, "<w:p/>");
  EXPECT_EQ(above[1].text, "");
  EXPECT_EQ(above[2].text, "içerik");  // paragraphs inside content controls count
  // The section paragraph and the section properties that end the body both follow the table, and
  // neither becomes an item.
  EXPECT_TRUE(tables[0].below.empty());
}

TEST(DocxTables, ParagraphsOutsideTheBodyAreNotItems) {
  // The same kind of paragraph stands before, inside and after w:body; only those inside may be
  // listed.
  const auto tables = read_docx_tables(zip_document(
      "<w:document>" + p("head") + "<w:body>" + p("in") + tbl(tr(tc(p("a")))) + p("tail") +
      "</w:body>" + p("out") + "</w:document>"));
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(texts(tables[0].above), (std::vector<std::string>{"in"}));
  EXPECT_EQ(texts(tables[0].below), (std::vector<std::string>{"tail"}));
}

// --- Failures and limits -----------------------------------------------------

TEST(DocxTables, Failures) {
  // The archive itself is valid, so this message is about the missing document part and not about
  // the ZIP.
  EXPECT_EQ(error_of(zip_document(p("x"), "word/other.xml")), "Word dosyasında belge bulunamadı");
  // The part name is found ignoring case and a leading slash.
  EXPECT_EQ(read_docx_tables(zip_document(tbl(tr(tc(p("a")))), "/Word/Document.xml")).size(), 1u);
  // Not an archive at all: the ZIP reader's own message.
  EXPECT_NE(error_of(std::vector<std::uint8_t>{'P', 'K', 3, 4}), "");

  ReadLimits small;
  // Far below a megabyte, yet the message still says 1 MB rather than 0.
  small.max_document_bytes = 1000;
  EXPECT_EQ(error_of(docx(std::string(2000, ' ')), small), "Word belgesi çok büyük (en çok 1 MB).");
}

TEST(DocxTables, LimitsBoundWhatTheGridHolds) {
  // A huge span fails before anything the size of the span is allocated.
  EXPECT_EQ(error_of(docx(tbl(tr(tc(p("a"), "<w:gridSpan w:val=\"1000000000\"/>"))))),
            "Word tablosunda çok fazla sütun var (en çok 16384).");
  // Too large for a 64-bit integer. It must fail like any huge span, not wrap to a small number or
  // fall back to one column as "abc" does.
  EXPECT_EQ(error_of(docx(tbl(tr(tc(p("a"), "<w:gridSpan w:val=\"99999999999999999999999\"/>"))))),
            "Word tablosunda çok fazla sütun var (en çok 16384).");

  ReadLimits limits;
  limits.max_tables = 2;
  const std::string one = tbl(tr(tc(p("a"))));
  // The limit is inclusive: two tables pass with a maximum of two, and the third fails.
  EXPECT_NO_THROW(read_docx_tables(docx(one + one), limits));
  EXPECT_EQ(error_of(docx(one + one + one), limits), "Word belgesinde çok fazla tablo var (en çok 2).");

  // Back to the defaults, so the table limit set above cannot cause the next failures.
  limits = {};
  limits.max_cells = 10;
  const std::string too_many = "Word belgesi çok büyük: en çok 10 hücre ve paragraf okunuyor.";
  // One w:tc spanning 20 columns counts as 20 cells, because the grid holds an entry for each
  // column.
  EXPECT_EQ(error_of(docx(tbl(tr(tc(p("a"), "<w:gridSpan w:val=\"20\"/>")))), limits), too_many);
  std::string rows;
  for (int i = 0; i < 11; ++i) rows += "<w:tr/>";
  EXPECT_EQ(error_of(docx(tbl(rows)), limits), too_many);  // empty rows cost memory too
  std::string paragraphs;
  for (int i = 0; i < 11; ++i) paragraphs += "<w:p/>";
  // Paragraphs outside tables draw on the same budget as cells, so eleven empty ones already
  // exceed ten.
  EXPECT_EQ(error_of(docx(paragraphs + one), limits), too_many);

  // One long text copied down a merge and across a span is bounded too.
  limits = {};
  // The same setting bounds the expanded cell text as well as the document. The markup holds the
  // long text once, a little over 100,000 bytes, and passes the first check.
  limits.max_document_bytes = 1u << 20;
  const std::string text(100000, 'x');
  std::string merged = tr(tc(p(text), "<w:gridSpan w:val=\"4\"/><w:vMerge w:val=\"restart\"/>"));
  // These cells are empty and only repeat the text above. Six rows of four columns make 24 copies,
  // 2,400,000 bytes against a limit of 1,048,576.
  for (int i = 0; i < 5; ++i) merged += tr(tc("", "<w:gridSpan w:val=\"4\"/><w:vMerge/>"));
  EXPECT_EQ(error_of(docx(tbl(merged)), limits),
            "Word belgesindeki tablo metinleri çok büyük (en çok 1 MB).");
}

}  // namespace
