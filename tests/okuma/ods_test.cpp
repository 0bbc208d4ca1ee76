/*
 * Exercises the handling of ODS packages: telling them from other ZIP files, repairing their
 * content.xml, and reading column widths and styled cells from them. The input is either a file
 * LibreOffice wrote or a small package that paket assembles in memory. Repairs are checked on a
 * whole package through odsDuzelt and on bare markup through odsIcerikDuzelt; for both, an empty
 * optional means there was nothing to repair and the caller keeps its input. odsBicim is checked
 * for its values, for its caps on repeated cells and for its error messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/okuma/ods_bicim.hpp"
#include "app/okuma/ods_duzelt.hpp"
#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/zip/reader.hpp"
#include "lib/zip/writer.hpp"

namespace {

using Bayt = std::vector<std::uint8_t>;

// The files under tests/fixtures/engine/ods, made by LibreOffice (see
// make-fixtures.sh there).
Bayt fikstur(const std::string& ad) {
  const std::string yol = std::string(LORVEK_FIXTURES_DIR) + "/" + ad;
  std::ifstream in(yol, std::ios::binary);
  // Empty bytes in place of a missing file could hide the loss: the xlsx case of OdsMu expects
  // false, which is also the answer for empty input.
  if (!in) throw std::runtime_error("missing fixture " + yol);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Entries are written in the order given, so callers list mimetype first, where ODF wants it. The
// fixed time stamp makes the package the same on each run.
Bayt paket(const std::vector<std::pair<std::string, std::string>>& girdiler) {
  lib::zip::Writer yazar(lib::zip::dos_date_time(2024, 5, 17, 10, 0, 0));
  for (const auto& [ad, veri] : girdiler) yazar.add(ad, std::string_view(veri));
  return yazar.finish();
}

const std::string odsMime = "application/vnd.oasis.opendocument.spreadsheet";

// A content.xml around the given automatic styles and spreadsheet body.
std::string icerik(const std::string& stiller, const std::string& govde) {
  // Binds the office, style, text and table prefixes; a fragment with another prefix needs its
  // declaration added here. Both arguments go in as raw markup, unescaped.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<office:document-content"
         " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
         " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
         " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
         " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">"
         "<office:automatic-styles>" + stiller + "</office:automatic-styles>"
         "<office:body><office:spreadsheet>" + govde + "</office:spreadsheet></office:body>"
         "</office:document-content>";
}

Bayt odsPaketi(const std::string& content) {
  return paket({{"mimetype", odsMime}, {"content.xml", content}});
}

// Returns "" when the call ends normally, so comparing with "" by EXPECT_NE is a check that a
// lib::Error was thrown. Other exceptions pass through.
std::string hataMetni(const std::function<void()>& is) {
  try {
    is();
  } catch (const lib::Error& e) {
    return e.what();
  }
  return "";
}

// Turns a cell into text that also shows its kind. The "#" keeps the number 7 apart from the text
// "7", and std::to_string writes six decimals, so 7 reads "#7.000000". A kind that is neither
// text, number nor empty comes out as "<?>" and so matches no expected value.
std::string hucreMetni(const lib::workbook::Workbook& wb, const lib::workbook::Sheet& s,
                       std::size_t r, std::size_t c) {
  const lib::workbook::Cell& h = s.grid.at(r, c);
  if (h.kind == lib::workbook::CellKind::text) return std::string(wb.text(h));
  if (h.kind == lib::workbook::CellKind::number) {
    std::string sayi = "#";
    sayi += std::to_string(h.number);
    return sayi;
  }
  return h.is_empty() ? "<bos>" : "<?>";
}

// ---------------------------------------------------------------------------

TEST(OdsMu, TellsSpreadsheetPackagesFromOthers) {
  // A mimetype entry settles the question when there is one, even without content.xml. When it is
  // absent, content.xml counts as a sign of ODS unless xl/workbook.xml is there too. Damaged or
  // empty bytes give false, not an error.
  const struct {
    const char* ne;
    Bayt bayt;
    bool beklenen;
  } durumlar[] = {
      {"LibreOffice .ods", fikstur("engine/ods/birlesik.ods"), true},
      {"xlsx", fikstur("workbook/xlsx/openpyxl_merges_hidden_dates_1900.xlsx"), false},
      {"text document", paket({{"mimetype", "application/vnd.oasis.opendocument.text"},
                               {"content.xml", "<x/>"}}), false},
      {"no mimetype, content.xml", paket({{"content.xml", "<x/>"}}), true},
      {"no mimetype, also xl/workbook.xml",
       paket({{"content.xml", "<x/>"}, {"xl/workbook.xml", "<x/>"}}), false},
      {"mimetype without content.xml", paket({{"mimetype", odsMime}}), true},
      {"PK then garbage", Bayt{'P', 'K', 3, 4, 0, 0, 1}, false},
      {"empty", Bayt{}, false},
  };
  for (const auto& d : durumlar) EXPECT_EQ(drv::odsMu(d.bayt), d.beklenen) << d.ne;
}

TEST(OdsDuzelt, RepairedLibreOfficeFileReadsWithMergesAndSpacesInPlace) {
  const Bayt asil = fikstur("engine/ods/birlesik.ods");
  const std::optional<Bayt> onarilan = drv::odsDuzelt(asil);
  ASSERT_TRUE(onarilan.has_value());
  ASSERT_TRUE(drv::odsMu(*onarilan));

  const lib::workbook::Workbook wb = lib::workbook::read_ods(*onarilan);
  ASSERT_EQ(wb.sheets.size(), 2u);
  const lib::workbook::Sheet& s = wb.sheets[0];
  EXPECT_EQ(s.name, "Form");
  // The blanks at the ends of "Ad " and "Soyad   " must survive. "Sağ" stands in column D and
  // "Sonra" in column C, which shows that the cells covered by the merges before them still take
  // up their columns.
  const std::vector<std::vector<std::string>> beklenen = {
      {"Başlık", "<bos>", "<bos>", "Sağ", "#7.000000"},
      {"Ad ", "Soyad   ", "  ", "<bos>", "<bos>"},
      {"<bos>", "<bos>", "Sonra", "<bos>", "<bos>"},
      {"#42.000000", "düz", "<bos>", "<bos>", "<bos>"},
  };
  ASSERT_EQ(s.grid.row_count(), beklenen.size());
  for (std::size_t r = 0; r < beklenen.size(); ++r) {
    for (std::size_t c = 0; c < beklenen[r].size(); ++c) {
      EXPECT_EQ(hucreMetni(wb, s, r, c), beklenen[r][c]) << "row " << r << " column " << c;
    }
  }
  ASSERT_EQ(s.merges.size(), 2u);
  EXPECT_EQ(s.merges[0].last_column, 2u);  // A1:C1
  EXPECT_EQ(s.merges[1].first_row, 2u);    // A3:B3, the empty one
  EXPECT_EQ(s.merges[1].last_column, 1u);

  // The three repairs are in the text, and nothing else moved.
  lib::zip::Archive once(asil), sonra(*onarilan);
  const std::string xml = sonra.read_text(*sonra.find("content.xml"));
  EXPECT_EQ(xml.find("<table:covered-table-cell table:number-columns-repeated"), std::string::npos);
  // A1:C1 covers two cells, so two single covered cells must stand between the merged cell and the
  // next one.
  EXPECT_NE(xml.find("</table:table-cell><table:covered-table-cell/><table:covered-table-cell/>"
                     "<table:table-cell"),
            std::string::npos);
  // The empty merged cell of A3:B3 was self-closing and now has a separate end tag.
  EXPECT_NE(xml.find("table:number-rows-spanned=\"1\"></table:table-cell>"), std::string::npos);
  // ODF readers may collapse plain blanks at the end of a paragraph, so the one after "Ad" is
  // written as a counted text:s element.
  EXPECT_NE(xml.find("<text:p>Ad<text:s text:c=\"1\"/></text:p>"), std::string::npos);
  ASSERT_EQ(once.entries().size(), sonra.entries().size());
  // ODF expects the mimetype entry at the start of the package and uncompressed, so that the type
  // can be read without unpacking.
  EXPECT_EQ(sonra.entries().front().name, "mimetype");
  EXPECT_EQ(sonra.read_text(sonra.entries().front()), odsMime);
  for (std::size_t i = 0; i < once.entries().size(); ++i) {
    const lib::zip::Entry& a = once.entries()[i];
    const lib::zip::Entry& b = sonra.entries()[i];
    EXPECT_EQ(a.name, b.name);
    // Method 0 means stored: the rewritten package leaves its entries uncompressed.
    EXPECT_EQ(b.method, 0) << b.name;
    // Compared with the first source entry, not with the entry of the same name, because the whole
    // output carries that one date.
    EXPECT_EQ(b.dos_date, once.entries().front().dos_date);
    if (a.name != "content.xml") {
      EXPECT_EQ(once.read(a), sonra.read(b)) << a.name;
    }
  }

  // A repaired file needs no second repair.
  EXPECT_FALSE(drv::odsDuzelt(*onarilan).has_value());
}

TEST(OdsDuzelt, FileNeedingNoRepairComesBackUnchanged) {
  EXPECT_FALSE(drv::odsDuzelt(fikstur("engine/ods/duz.ods")).has_value());
  // Encrypted content is not text to repair, whatever its bytes look like.
  EXPECT_FALSE(drv::odsDuzelt(paket({{"mimetype", odsMime},
                                     {"content.xml", "<text:p>a </text:p>"},
                                     {"META-INF/manifest.xml", "<manifest:encryption-data/>"}}))
                   .has_value());
}

TEST(OdsDuzelt, DamagedPackageFailsWithMessage) {
  // The bytes start like a ZIP entry and then break off. odsMu answers false to such input, but
  // odsDuzelt has to throw.
  const Bayt bozuk{'P', 'K', 3, 4, 1, 2, 3};
  EXPECT_NE(hataMetni([&] { drv::odsDuzelt(bozuk); }), "");
}

TEST(OdsIcerikDuzelt, TextRepairs) {
  // One cell after expansion: the style stays, and the repeat attribute goes together with the
  // blank before it.
  const std::string c3 = "<table:covered-table-cell table:style-name=\"ce1\"/>";
  // Covered cells are expanded only when they are self-closing and the count is a plain number
  // from 1 to 1024, so 1025, 0 and 2x stay. A self-closing table-cell is opened up only if it
  // spans rows or columns. Trailing blanks become text:s only directly after a paragraph's own
  // text: not after a child element, not in a paragraph of blanks alone, and not in a heading. A
  // "/>" inside an attribute value ends no tag, and comments and CDATA are left as they are.
  const struct {
    const char* girdi;
    std::string beklenen;  // empty: unchanged
  } durumlar[] = {
      {"<table:covered-table-cell table:style-name=\"ce1\" table:number-columns-repeated=\"3\"/>",
       c3 + c3 + c3},
      {"<table:covered-table-cell table:number-columns-repeated='2' />",
       "<table:covered-table-cell />""<table:covered-table-cell />"},
      {"<table:covered-table-cell table:number-columns-repeated=\"1025\"/>", ""},
      {"<table:covered-table-cell table:number-columns-repeated=\"0\"/>", ""},
      {"<table:covered-table-cell table:number-columns-repeated=\"2x\"/>", ""},
      {"<table:covered-table-cell table:number-columns-repeated=\"2\"><text:p>a</text:p>"
       "</table:covered-table-cell>", ""},
      {"<table:table-cell table:number-rows-spanned=\"2\"/>",
       "<table:table-cell table:number-rows-spanned=\"2\"></table:table-cell>"},
      {"<table:table-cell office:string-value=\"a/> </text:p>\""
       " table:number-columns-spanned=\"2\"/>",
       "<table:table-cell office:string-value=\"a/> </text:p>\" table:number-columns-spanned=\"2\">"
       "</table:table-cell>"},
      {"<table:table-cell table:number-columns-repeated=\"4\"/>", ""},
      {"<text:p>Ad   </text:p>", "<text:p>Ad<text:s text:c=\"3\"/></text:p>"},
      {"<text:p>a &amp; </text:p >", "<text:p>a &amp;<text:s text:c=\"1\"/></text:p >"},
      {"<text:p>x > </text:p>", ""},
      {"<text:p>   </text:p>", ""},
      {"<text:p><text:span>a</text:span> </text:p>", ""},
      {"<text:p>a\t</text:p><text:h>b </text:h>", ""},
      {"<!-- <table:covered-table-cell table:number-columns-repeated=\"2\"/> a </text:p> -->", ""},
      {"<text:p><![CDATA[a ]]></text:p>", ""},
      // Markup that never ends stays as it is; what came before is repaired.
      {"<text:p>a </text:p><table:covered-table-cell table:number-columns-repeated=\"2\"",
       "<text:p>a<text:s text:c=\"1\"/></text:p>"
       "<table:covered-table-cell table:number-columns-repeated=\"2\""},
  };
  for (const auto& d : durumlar) {
    const std::optional<std::string> sonuc = drv::odsIcerikDuzelt(d.girdi);
    if (d.beklenen.empty()) {
      EXPECT_FALSE(sonuc.has_value()) << d.girdi << " -> " << sonuc.value_or("");
    } else {
      // No case expects "<unchanged>", so a repair that did not happen fails and says so.
      EXPECT_EQ(sonuc.value_or("<unchanged>"), d.beklenen) << d.girdi;
    }
  }
}

TEST(OdsIcerikDuzelt, ExpandsUpTo1024AndBoundsTheGrowth) {
  const std::string tek = "<table:covered-table-cell table:number-columns-repeated=\"1024\"/>";
  const std::optional<std::string> sonuc = drv::odsIcerikDuzelt("<r>" + tek + "</r>");
  ASSERT_TRUE(sonuc.has_value());
  // The 7 bytes are the <r> and </r> around the cells. Each of the 1024 cells takes 27 bytes,
  // 27655 in all.
  EXPECT_EQ(sonuc->size(), 7 + 1024 * std::string("<table:covered-table-cell/>").size());

  // Each tag of 60-odd bytes would become 27 KiB: a thousand of them pass the bound.
  std::string cok = "<r>";
  for (int i = 0; i < 1000; ++i) cok += tek;
  cok += "</r>";
  const std::string hata = hataMetni([&] { drv::odsIcerikDuzelt(cok); });
  // rfind with position 0 tests only how the message begins and leaves the rest of its wording
  // free.
  EXPECT_EQ(hata.rfind("ODS dosyası okunamıyor: birleştirilmiş hücreler açılınca", 0), 0u)
      << hata;
}

// ---------------------------------------------------------------------------

TEST(OdsBicim, LibreOfficeWidthsAndStyledCells) {
  const std::vector<drv::OdsBicimTablo> tablolar =
      drv::odsBicim(fikstur("engine/ods/birlesik.ods"));
  ASSERT_EQ(tablolar.size(), 2u);
  const drv::OdsBicimTablo& form = tablolar[0];
  EXPECT_EQ(form.ad, "Form");
  // LibreOffice writes every width in inches: 2in, 3cm, 25mm, 36pt, 36pt.
  const double beklenen[] = {192, 1.1811 * 96, 0.9839 * 96, 48, 48};
  ASSERT_EQ(form.genislikler.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    ASSERT_TRUE(form.genislikler[i].has_value()) << i;
    EXPECT_NEAR(*form.genislikler[i], beklenen[i], 1e-9) << i;
  }
  using Hucre = std::pair<std::uint32_t, std::uint32_t>;
  EXPECT_EQ(form.bicimliHucreler, (std::vector<Hucre>{{3, 0}}));  // the bold 42 in A4
  EXPECT_EQ(tablolar[1].ad, "Bos");
  EXPECT_EQ(tablolar[1].genislikler.size(), 1u);
  EXPECT_TRUE(tablolar[1].bicimliHucreler.empty());
}

TEST(OdsBicim, UnitsRepeatsAndTheirCaps) {
  const std::string stiller =
      "<style:style style:name=\"in\" style:family=\"table-column\">"
      "<style:table-column-properties style:column-width=\"1.5in\"/></style:style>"
      "<style:style style:name=\"cm\" style:family=\"table-column\">"
      "<style:table-column-properties style:column-width=\"2cm\"/></style:style>"
      "<style:style style:name=\"mm\" style:family=\"table-column\">"
      "<style:table-column-properties style:column-width=\"10mm\"/></style:style>"
      "<style:style style:name=\"pt\" style:family=\"table-column\">"
      "<style:table-column-properties style:column-width=\"72pt\"/></style:style>"
      "<style:style style:name=\"px\" style:family=\"table-column\">"
      "<style:table-column-properties style:column-width=\"50px\"/></style:style>"
      "<style:style style:name=\"yok\" style:family=\"table-column\">"
      "<style:table-column-properties/></style:style>"
      // Same name in another family: not a column width.
      "<style:style style:name=\"ce1\" style:family=\"table-cell\"/>";
  // Eight single columns come first, two of them inside a table-columns group, then one repeated
  // 300 times. The rows cover 0 (inside table-header-rows), 1 to 2, 3 to 1003 and 1004 to 2003.
  // Their repeat counts lie on both sides of the caps, which are 256 columns and 1000 rows.
  const std::string govde =
      "<table:table table:name=\"T\">"
      "<table:table-column table:style-name=\"in\"/>"
      "<table:table-columns>"
      "<table:table-column table:style-name=\"cm\"/><table:table-column table:style-name=\"mm\"/>"
      "</table:table-columns>"
      "<table:table-column table:style-name=\"pt\"/><table:table-column table:style-name=\"px\"/>"
      "<table:table-column table:style-name=\"yok\"/>"
      "<table:table-column table:style-name=\"eksik\"/>"
      "<table:table-column/>"
      "<table:table-column table:style-name=\"in\" table:number-columns-repeated=\"300\"/>"
      "<table:table-header-rows><table:table-row>"
      "<table:table-cell table:style-name=\"ce1\"><text:p>a</text:p></table:table-cell>"
      "<table:covered-table-cell table:style-name=\"ce1\" table:number-columns-repeated=\"2\"/>"
      "<table:table-cell table:style-name=\"Default\"/>"
      "<table:table-cell/>"
      "<table:table-cell table:style-name=\"ce1\"/>"
      "</table:table-row></table:table-header-rows>"
      "<table:table-row table:number-rows-repeated=\"2\">"
      "<table:table-cell table:number-columns-repeated=\"257\" table:style-name=\"ce1\"/>"
      "<table:table-cell table:style-name=\"ce1\"/>"
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1001\">"
      "<table:table-cell table:style-name=\"ce1\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1000\">"
      "<table:table-cell table:number-columns-repeated=\"3\"/>"
      "<table:table-cell table:style-name=\"ce1\" table:number-columns-repeated=\"256\"/>"
      "</table:table-row>"
      "</table:table>";
  const std::vector<drv::OdsBicimTablo> t = drv::odsBicim(odsPaketi(icerik(stiller, govde)));
  ASSERT_EQ(t.size(), 1u);

  // A centimetre counts as 37.8 pixels, so 2cm gives 75.6, and 72pt is one inch or 96. The nulls
  // stand for a width in px, a style without a width, a style name that is not defined, and a
  // column with no style.
  const std::optional<double> beklenen[] = {144, 75.6, 37.8, 96, std::nullopt,
                                            std::nullopt, std::nullopt, std::nullopt};
  // The 300 repeated columns are cut to 256 widths. Cells behave differently: the run of 257 in
  // row 1 marks nothing at all, yet the next cell still lands in column 257.
  ASSERT_EQ(t[0].genislikler.size(), 8u + 256u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(t[0].genislikler[i].has_value(), beklenen[i].has_value()) << i;
    if (beklenen[i]) {
      EXPECT_NEAR(t[0].genislikler[i].value_or(-1), *beklenen[i], 1e-9) << i;
    }
  }
  EXPECT_EQ(t[0].genislikler.back(), std::optional<double>(144));

  using Hucre = std::pair<std::uint32_t, std::uint32_t>;
  const std::vector<Hucre>& h = t[0].bicimliHucreler;
  // Row 0: A, the two covered cells, then F after "Default" and an unstyled cell.
  const std::vector<Hucre> ilk = {{0, 0}, {0, 1}, {0, 2}, {0, 5}, {1, 257}, {2, 257}};
  ASSERT_GE(h.size(), ilk.size());
  EXPECT_EQ(std::vector<Hucre>(h.begin(), h.begin() + 6), ilk);
  // The 1001-row repeat marks nothing but moves on: the last block starts at row 1004.
  ASSERT_EQ(h.size(), 6u + 1000u * 256u);
  EXPECT_EQ(h[6], (Hucre{1004, 3}));
  // The block is 1000 rows by 256 columns, listed row by row, so it ends in row 1004 + 999 and
  // column 3 + 255.
  EXPECT_EQ(h.back(), (Hucre{2003, 258}));
}

TEST(OdsBicim, FailuresAndBounds) {
  EXPECT_EQ(hataMetni([] { drv::odsBicim(paket({{"mimetype", odsMime}})); }),
            "ODS dosyası bozuk: content.xml yok.");
  // The table element is never closed, so the XML itself does not parse; that failure has to
  // arrive under the ODS prefix.
  const std::string bozuk = hataMetni(
      [] { drv::odsBicim(odsPaketi("<a><table:table></a>")); });
  EXPECT_EQ(bozuk.rfind("ODS dosyası bozuk: ", 0), 0u) << bozuk;
  EXPECT_NE(hataMetni([] { drv::odsBicim(Bayt{'P', 'K', 0, 0}); }), "");

  // 256 columns by 1000 rows per element stays cheap, but not without end.
  std::string satirlar = "<table:table table:name=\"T\">";
  // Eight such rows ask for 8 x 256,000 = 2,048,000 marked cells, each element within its own cap,
  // so it is the total that is refused. The style ce1 is not defined in this package: naming it is
  // enough to mark a cell.
  for (int i = 0; i < 8; ++i) {
    satirlar += "<table:table-row table:number-rows-repeated=\"1000\">"
                "<table:table-cell table:style-name=\"ce1\" table:number-columns-repeated=\"256\"/>"
                "</table:table-row>";
  }
  satirlar += "</table:table>";
  const std::string cok = hataMetni([&] { drv::odsBicim(odsPaketi(icerik("", satirlar))); });
  EXPECT_EQ(cok.rfind("ODS dosyasında çok fazla biçimli hücre var", 0), 0u) << cok;
}

}  // namespace
