/*
 * Checks the Word output by building .docx files in memory and looking at them from two sides.
 * Some tests read the file back with docxTables and compare cells, others search the raw text of
 * word/document.xml for exact markup. The second kind depends on the writer's attribute order and
 * spelling, so a harmless change of markup there also needs new expectations here. Later cases
 * cover the frame taken from a blank form, paragraphs copied from Word, and the names and number
 * of the files produced.
 */
#include "app/cikti/docx_yaz.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cikti/docx_paragraf.hpp"
#include "app/okuma/kaynak.hpp"
#include "tests/cikti/cikti_yardim.hpp"

namespace drv {
namespace {

using test::tablo;

std::string belge(const std::vector<std::uint8_t>& docx) { return test::parca(docx, "word/document.xml"); }

std::size_t say(const std::string& metin, std::string_view parca) {
  std::size_t n = 0;
  // The search goes on one character after each hit, so overlapping hits would count too. The tags
  // searched for here cannot overlap themselves.
  for (auto i = metin.find(parca); i != std::string::npos; i = metin.find(parca, i + 1)) ++n;
  return n;
}

// Every prefix in the document is one it declares: w (and xml).
void onekleriDenetle(const pugi::xml_node& n) {
  // pugixml does not check namespaces: a prefix that nobody declares still parses. That is why the
  // names are walked by hand, down through all child elements.
  for (auto a : n.attributes()) {
    const std::string_view ad = a.name();
    if (ad.rfind("xmlns", 0) == 0) continue;
    EXPECT_TRUE(ad.rfind("w:", 0) == 0 || ad.rfind("xml:", 0) == 0) << ad;
  }
  for (auto c : n.children()) {
    if (c.type() != pugi::node_element) continue;
    EXPECT_EQ(std::string_view(c.name()).substr(0, 2), "w:") << c.name();
    onekleriDenetle(c);
  }
}

// A header row, a row with the numbers 0 to W - 1, and a TOPLAM row that has two cells whatever W
// is.
Tablo genisTablo(std::size_t W) {
  Tablo t;
  t.satirlar.resize(3);
  for (std::size_t c = 0; c < W; ++c) {
    t.satirlar[0].push_back(t.metin("Sütun " + std::to_string(c + 1)));
    t.satirlar[1].push_back(Deger(static_cast<double>(c)));
  }
  t.satirlar[2] = {"TOPLAM", 1};
  return t;
}

TEST(CiktiDocx, ReadsBackAsTheSameTables) {
  // Day 45945 is 15.10.2025, and 0.395833 of a day is 9.5 hours, which reads back as 09:30. The
  // last row has four cells under five headers.
  const Tablo t = tablo({{"Okul", "Tarih", "Saat", "Oran", "Not"},
                         {"A & B Okulu", test::tarih(45945), test::saat(0.395833333333), test::yuzde(0.85),
                          "iki\nsatır"},
                         {"TOPLAM", nullptr, nullptr, test::yuzde(0.855)}});
  const std::vector<std::uint8_t> docx =
      docxBytes({{"İlçe Toplam", t, nullptr}, {"Takip", tablo({{"Kod"}}), nullptr}});
  // The count matters as well as the parsing: a part that was never written could not fail to
  // parse.
  EXPECT_EQ(test::hepsiGecerli(docx), 5u);
  const Kaynak k = docxTables(lib::Bytes(docx.data(), docx.size()));
  ASSERT_EQ(k.sayfalar.size(), 2u);
  const auto& aoa = k.sayfalar[0].aoa;
  const auto metin = [&](std::size_t r, std::size_t c) { return metne(k.deger(aoa.at(r, c))); };
  EXPECT_EQ(metin(1, 0), "A & B Okulu");
  EXPECT_EQ(metin(1, 1), "15.10.2025");
  EXPECT_EQ(metin(1, 2), "09:30");
  EXPECT_EQ(metin(1, 3), "85%");
  EXPECT_EQ(metin(1, 4), "iki\nsatır");
  EXPECT_EQ(metin(2, 3), "85.5%");
  EXPECT_TRUE(aoa.at(2, 4).is_empty());  // short rows padded
  // Each part after the first on a new page, under its name.
  EXPECT_EQ(k.sayfalar[1].ustP.size(), 2u);
  // The name is the last paragraph above the table, after one other paragraph.
  EXPECT_EQ(k.sayfalar[1].ustP.back().text, "Takip");

  const std::string x = belge(docx);
  // Two tables need one break between them. Each has one repeating header row, and the rows that
  // must not split are three in the first table and one in the second, four together.
  EXPECT_EQ(say(x, "<w:br w:type=\"page\"/>"), 1u);
  EXPECT_EQ(say(x, "<w:tblHeader/>"), 2u);
  EXPECT_EQ(say(x, "<w:cantSplit/>"), 4u);
}

TEST(CiktiDocx, ATableOfThousandsOfRowsReadsBackWhole) {
  // The document part goes into its entry row by row, in many pieces.
  Tablo t;
  t.satirlar.push_back({"Okul", "Sayı"});
  constexpr std::size_t satirSayisi = 3000;
  for (std::size_t i = 0; i < satirSayisi; ++i) {
    t.satirlar.push_back({t.metin("Okul " + std::to_string(i)), Deger(static_cast<double>(i))});
  }
  const std::vector<std::uint8_t> docx = docxBytes({{"İlçe Toplam", t, nullptr}});
  // Makes sure the text really spans more than eight pieces; a smaller document would not test the
  // seams between them.
  EXPECT_GT(belge(docx).size(), 8 * lib::zip::TextEntry::k_piece);
  const Kaynak k = docxTables(lib::Bytes(docx.data(), docx.size()));
  ASSERT_EQ(k.sayfalar.size(), 1u);
  const auto& aoa = k.sayfalar[0].aoa;
  ASSERT_EQ(aoa.row_count(), satirSayisi + 1);
  // The header takes row 0, so row r holds the number r - 1. Rows 1, 1500 and 3000 stand for the
  // start, the middle and the end.
  for (const std::size_t r : {std::size_t{1}, satirSayisi / 2, satirSayisi}) {
    EXPECT_EQ(metne(k.deger(aoa.at(r, 0))), "Okul " + std::to_string(r - 1));
    EXPECT_EQ(metne(k.deger(aoa.at(r, 1))), std::to_string(r - 1));
  }
}

TEST(CiktiDocx, PageAndTextSizeFollowTheWidestTable) {
  struct Durum {
    std::size_t W;
    bool yatay;
    const char* punto;
  };
  // w:sz counts half points, so "14" is 7 pt and "18" is 9 pt. The step from six to seven columns
  // turns the page but keeps the size; eight columns already need the smaller one.
  const Durum durumlar[] = {{12, true, "14"}, {10, true, "16"}, {8, true, "16"}, {7, true, "18"}, {6, false, "18"}};
  for (const Durum& d : durumlar) {
    // The narrow table comes first, so a writer that only looked at the first table would fail.
    const auto docx = docxBytes({{"a", genisTablo(3), nullptr}, {"b", genisTablo(d.W), nullptr}});
    const std::string x = belge(docx);
    const std::string stiller = test::parca(docx, "word/styles.xml");
    EXPECT_EQ(x.find("w:orient=\"landscape\"") != std::string::npos, d.yatay) << d.W;
    // Sizes are in twentieths of a point: 11906 by 16838 is A4. Landscape swaps width and height
    // in addition to setting the orientation.
    EXPECT_NE(x.find(d.yatay ? "<w:pgSz w:w=\"16838\" w:h=\"11906\"" : "<w:pgSz w:w=\"11906\" w:h=\"16838\""),
              std::string::npos);
    // At about 567 units to the centimetre, 850 is a margin of 1.5 cm and 1134 one of 2 cm.
    EXPECT_NE(x.find(d.yatay ? "w:top=\"850\"" : "w:top=\"1134\""), std::string::npos);
    // The table cells' paragraph style carries the size.
    EXPECT_NE(stiller.find(std::string("<w:sz w:val=\"") + d.punto + "\"/>"), std::string::npos) << d.W;
  }
  // Header and TOTAL rows are bold (their styles), data rows are not.
  const std::string x = belge(docxBytes({{"a", genisTablo(2), nullptr}}));
  // With two columns the header and the total row have two cells each. The two counts are added,
  // so a cell lost from one style shows in the sum.
  EXPECT_EQ(say(x, "<w:pStyle w:val=\"HucreBaslik\"/>") + say(x, "<w:pStyle w:val=\"HucreKoyu\"/>"), 2u + 2u);
  // The closing quote belongs to the pattern, otherwise HucreBaslik and HucreKoyu would be counted
  // as well.
  EXPECT_EQ(say(x, "<w:pStyle w:val=\"Hucre\"/>"), 2u);
}

TEST(CiktiDocx, SheetFormFramesEachPart) {
  SablonParca p;
  p.W = 3;
  // Cells of one row end up in one line, joined by three spaces. Empty cells add no gap of their
  // own: "Okul", null, "Listesi" becomes "Okul   Listesi".
  p.ust = tablo({{"T.C.", nullptr, "  "}, {"Okul", nullptr, "Listesi"}});
  p.alt = tablo({{"Müdür", "İmza"}});
  const std::string x = belge(docxBytes({{"Liste", tablo({{"Ad"}, {"Ali"}}), &p}}));
  const auto ilk = x.find("T.C.");
  const auto ikinci = x.find("Okul   Listesi");
  // The angle brackets keep this from matching inside "Listesi" in the title above.
  const auto ad = x.find(">Liste<");
  const auto tablo = x.find("<w:tbl>");
  // Searched from the table onwards, because the empty paragraph meant here is the one that
  // separates the table from the lines below it.
  const auto bos = x.find("<w:p/>", tablo);
  const auto imza = x.find("Müdür   İmza");
  EXPECT_TRUE(ilk < ikinci && ikinci < ad && ad < tablo && tablo < bos && bos < imza);
  EXPECT_EQ(say(x, "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/>"), 2u);  // titles centred and bold
}

// A paragraph as Word writes it with tracked changes on: revision marks,
// attributes of extension namespaces, a field, alternate content and a
// picture.
constexpr std::string_view k_izli_paragraf =
    "<w:p w14:paraId=\"1A2B3C4D\" w:rsidR=\"00AB12CD\"><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:b/></w:rPr></w:pPr>"
    "<w:r w:rsidRPr=\"001\"><w:rPr><w:b/><w:sz w:val=\"28\"/><w:color w:val=\"FF0000\"/></w:rPr>"
    "<w:t xml:space=\"preserve\">Atatürk </w:t></w:r>"
    "<w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>Ortaokulu</w:t></w:r></w:ins>"
    "<w:del w:id=\"2\" w:author=\"A\"><w:r><w:delText>İlkokulu</w:delText></w:r></w:del>"
    "<w:moveFrom w:id=\"3\"><w:r><w:t>taşınan</w:t></w:r></w:moveFrom>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> DATE \\@ \"dd.MM.yyyy\" </w:instrText></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>15.10.2025</w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
    "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><mc:Choice "
    "Requires=\"wps\"><w:r><w:t>kutu</w:t></w:r></mc:Choice></mc:AlternateContent>"
    "<w:r><w14:textOutline/><w:tab/><w:t>Müdürlüğü</w:t><w:br/><w:t>&lt;2025&gt;</w:t></w:r>"
    "<w:smartTag w:uri=\"x\"><w:r><w:t> akıllı</w:t></w:r></w:smartTag>"
    "<w:bookmarkStart w:id=\"0\" w:name=\"b\"/><w:commentRangeStart w:id=\"4\"/></w:p>";

// What the Word reader already leaves out, but a paragraph could still carry.
constexpr std::string_view k_baglantili_paragraf =
    "<w:p><w:hyperlink r:id=\"rId9\"><w:r><w:t>bağlantı</w:t></w:r></w:hyperlink>"
    "<w:r><w:drawing><wp:inline><a:blip r:embed=\"rId5\"/></wp:inline></w:drawing></w:r>"
    "<w:r><w:footnoteReference w:id=\"2\"/></w:r></w:p>";

TEST(CiktiDocx, CopiedParagraphsNeverBreakTheDocument) {
  const std::string p = guvenliParagraf({std::string(k_izli_paragraf), "Atatürk Ortaokulu"});
  // Inserted text, the field's result and the text inside the smart tag stay. Deleted and moved
  // text, the field's instruction, the alternate content, bookmarks and all extension attributes
  // go. Run properties come out in the order the schema asks for, colour before size, and szCs is
  // added beside sz.
  EXPECT_EQ(p,
            "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
            "<w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/><w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/></w:rPr>"
            "<w:t xml:space=\"preserve\">Atatürk </w:t></w:r>"
            "<w:r><w:t xml:space=\"preserve\">Ortaokulu</w:t></w:r>"
            "<w:r><w:t xml:space=\"preserve\">15.10.2025</w:t></w:r>"
            "<w:r><w:tab/><w:t xml:space=\"preserve\">Müdürlüğü</w:t><w:br/>"
            "<w:t xml:space=\"preserve\">&lt;2025&gt;</w:t></w:r>"
            "<w:r><w:t xml:space=\"preserve\"> akıllı</w:t></w:r></w:p>");
  // The link's text survives without its r:id. The picture and the footnote reference go entirely,
  // since their ids point at things in the source package that the new document does not have.
  EXPECT_EQ(guvenliParagraf({std::string(k_baglantili_paragraf), "bağlantı"}),
            "<w:p><w:r><w:t xml:space=\"preserve\">bağlantı</w:t></w:r></w:p>");

  // Unreadable markup falls back to the plain text.
  EXPECT_EQ(guvenliParagraf({"<w:p><w:r>", "Başlık & alt"}),
            "<w:p><w:r><w:t xml:space=\"preserve\">Başlık &amp; alt</w:t></w:r></w:p>");

  // The whole way: a Word blank form's paragraphs framing the output.
  const test::Form f(test::wordBelgesi(std::string(k_izli_paragraf) +
                                       "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Ad</w:t></w:r></w:p></w:tc>"
                                       "<w:tc><w:p><w:r><w:t>Soyad</w:t></w:r></w:p></w:tc>"
                                       "<w:tc><w:p><w:r><w:t>Sınıf</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                                       "<w:p><w:r><w:t>İmza</w:t></w:r></w:p>"),
                     "form.docx");
  ASSERT_EQ(f.parca.ustP.size(), 1u);
  const std::vector<std::uint8_t> docx = docxBytes({{"Liste", tablo({{"Ad", "Soyad", "Sınıf"}}), &f.parca}});
  const pugi::xml_document d = lib::xml::parse(belge(docx));
  // The source paragraph carries w14 and mc names; none may reach the output, where they would be
  // undeclared.
  onekleriDenetle(d.document_element());
  const std::string x = belge(docx);
  EXPECT_EQ(x.find("İlkokulu"), std::string::npos);
  EXPECT_EQ(x.find("DATE"), std::string::npos);
  EXPECT_NE(x.find("İmza"), std::string::npos);
}

TEST(CiktiDocx, OneFileOrOnePerPart) {
  Tablo takip = tablo({{"Kod", "Durum"}, {"1", "VERDİ"}, {nullptr, ""}, {"Cevap oranı", "%", 50}});
  const WordParcasi tp = takipParcasi(takip);
  EXPECT_EQ(tp.ad, "Takip");
  // Four rows went in; the one with only a null and an empty text is left out.
  EXPECT_EQ(tp.tablo.satirlar.size(), 3u);

  const std::vector<WordParcasi> parcalar = {
      {"İlçe Toplam", tablo({{"a"}}), nullptr},
      tp,
      {std::string(GELENLER_GELMEYENLER), tablo({{"b"}}), nullptr}};
  const auto tek = wordDosyalari(parcalar, wordModu("tek"), "Öğrenci_Sayıları");
  ASSERT_EQ(tek.size(), 1u);
  // The subject keeps its Turkish letters up to here; the file name is turned into ASCII.
  EXPECT_EQ(tek[0].ad, "Birlesik_Ogrenci_Sayilari.docx");
  EXPECT_EQ(say(belge(tek[0].bytes), "<w:tbl>"), 3u);

  const auto ayri = wordDosyalari(parcalar, wordModu("ayri"), "Rapor");
  ASSERT_EQ(ayri.size(), 3u);
  // With one file per part, each part's name is added to the subject so the names stay apart.
  EXPECT_EQ(ayri[0].ad, "Birlesik_Rapor_Ilce_Toplam.docx");
  EXPECT_EQ(ayri[1].ad, "Birlesik_Rapor_Takip.docx");
  EXPECT_EQ(ayri[2].ad, "Birlesik_Rapor_Gelenler_Gelmeyenler.docx");
  EXPECT_EQ(say(belge(ayri[2].bytes), "<w:tbl>"), 1u);
  // An empty setting means a single file.
  EXPECT_EQ(wordModu(""), WordModu::tek);
  EXPECT_EQ(wordHazirMesaji(3), "3 Word dosyası hazırlandı.");
}

}  // namespace
}  // namespace drv
