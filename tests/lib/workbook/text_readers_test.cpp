#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/text/encoding.hpp"
#include "lib/workbook/workbook.hpp"
#include "test_text.hpp"

namespace lib::workbook {
namespace {

std::string fixture(const std::string& name) {
  const auto bytes = test_text::fixture_bytes("text/" + name);
  return std::string(bytes.begin(), bytes.end());
}

const auto dump = test_text::dump_cells;
const auto merges = test_text::merges_text;

std::string only_sheet(const std::string& text) {
  const Workbook wb = read_delimited(text);
  EXPECT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(wb.sheets[0].name, "Sheet1");
  return dump(wb, wb.sheets[0]);
}

TEST(DelimitedReader, ChoosesTheSeparator) {
  std::string wide;  // 600 characters in 1200 bytes
  for (int i = 0; i < 600; ++i) wide += "\xC3\xA9";
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"a,b;c;d", "'a,b','c','d'"},
      {"a,b\tc", "'a','b\tc'"},          // ties go to comma,
      {"a\tb;c", "'a','b;c'"},           // then tab,
      {"a;b|c", "'a','b|c'"},            // then semicolon
      {"a|b|c,d", "'a','b','c,d'"},
      {"abc def", "'abc def'"},          // none: comma
      {"\"a;b;c\",d", "'a;b;c','d'"},    // quoted separators do not count
      {"sep=;\na,b;c", "'a,b','c'"},     // the explicit line wins and is dropped
      {"sep=\t\r\na\tb", "'a','b'"},
      {"sep=ab\nx,y", "'sep=ab'|'x','y'"},  // not one character: an ordinary line
      // Characters, not bytes, make the window: these semicolons are in it.
      {"a,b" + wide + ";;", "'a,b" + wide + "'"},
      // Beyond the first 1024 characters nothing counts.
      {"a,b" + std::string(1100, 'x') + ";;;", "'a','b" + std::string(1100, 'x') + ";;;'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(only_sheet(c.text), c.expected) << c.text.substr(0, 40);
  }
}

TEST(DelimitedReader, QuotesLineEndsAndEmptyFields) {
  EXPECT_EQ(only_sheet("\"a\"\"b\",\"x,y\nz\",\r\n\"\",c\rlast\n\n"),
            "'a\"b','x,y\nz'|.,'c'|'last'");
  // Blank lines stay rows (the grid starts at the first filled one);
  // characters after a closing quote are kept.
  EXPECT_EQ(only_sheet("\n1,2\n\n\"q\"r, s \n"), "'1','2'||'qr',' s '");
  EXPECT_EQ(read_delimited("\n\n,x").sheets[0].origin_row, 2u);
  // An unclosed quote runs to the end.
  EXPECT_EQ(only_sheet("a,\"b\nc"), "'a','b\nc'");
  EXPECT_EQ(only_sheet(""), "");
  EXPECT_EQ(only_sheet("\xEF\xBB\xBFx"), "'x'");
}

TEST(DelimitedReader, ReadsLibreOfficeCsvInBothEncodings) {
  const std::string utf8 = fixture("libreoffice-utf8.csv");
  const std::string cp1254 =
      text::decode(fixture("libreoffice-windows1254.csv"), text::Encoding::windows1254);
  const std::string expected =
      "'Okul Adı','İlçe','Öğrenci Sayısı','Not'|"
      "'Şehit Öğretmen İlkokulu','Çankaya','1.234,50','Tırnaklı \"ad\", virgüllü'|"
      "'Gazi Ortaokulu','Keçiören','980,00','İki\nsatır'|"
      "'Işık Lisesi','Ağrı; Doğubayazıt','15,25'";
  EXPECT_EQ(only_sheet(utf8), expected);
  EXPECT_EQ(only_sheet(cp1254), expected);
  // Undecoded windows-1254 bytes are read as that code page, not as garbage.
  EXPECT_EQ(only_sheet(fixture("libreoffice-windows1254.csv")), expected);

  EXPECT_EQ(only_sheet(fixture("libreoffice-semicolon-decimal-comma.csv")), expected);
  EXPECT_EQ(only_sheet(fixture("python-sep-bar.csv")),
            "'Ad','Tutar','Açıklama'|'Ayşe','1,5','a;b,c'|'Fatma',.,'bar | içinde'");
}

TEST(HtmlReader, ReadsTagSoupWithSpans) {
  const Workbook wb = read_html(fixture("hand-written-tag-soup.html"));
  ASSERT_EQ(wb.sheets.size(), 2u);
  const Sheet& s = wb.sheets[0];
  EXPECT_EQ(s.name, "Sheet1");
  EXPECT_EQ(dump(wb, s),
            "'Okul','Öğrenci Sayısı',.,'Not'|"
            ".,'Kız','Erkek'|"
            "'Işık & Güneş Okulu','1.234','0012','iki\nsatır'|"
            "'Gazi','5','6','çok boşluk'|"
            ".,'7','8','İş<>\"&bilinmeyen; &'|"
            "'alt toplam',.,.,'iç tablo\nikinci'");
  EXPECT_EQ(merges(s), "0:0-1:0 0:1-0:2 0:3-1:3 3:0-4:0 5:0-5:2 ");
  ASSERT_EQ(s.column_widths.size(), 4u);
  EXPECT_DOUBLE_EQ(*s.column_widths[0], 120.0 / 7);
  EXPECT_DOUBLE_EQ(*s.column_widths[2], 10);
  EXPECT_FALSE(s.column_widths[3].has_value());
  EXPECT_EQ(wb.sheets[1].name, "Sheet2");
  EXPECT_EQ(dump(wb, wb.sheets[1]), "'ikinci tablo'");
}

TEST(HtmlReader, ReadsLibreOfficeExport) {
  const Workbook wb = read_html(fixture("libreoffice-features.html"));
  ASSERT_EQ(wb.sheets.size(), 1u);  // LibreOffice leaves hidden sheets and columns out
  const Sheet& s = wb.sheets[0];
  EXPECT_EQ(dump(wb, s),
            "'Başlık',.,.,'Sağdaki','123'|"
            "'Öğrenci\nAdı','05.03.2024 10:30','08:15:30','25%'|"
            "'246','iki boşluksekme',.,'son'|"
            "|"
            "'Dikey'");
  EXPECT_EQ(merges(s), "0:0-0:2 4:0-5:0 ");
  ASSERT_EQ(s.column_widths.size(), 5u);
  EXPECT_DOUBLE_EQ(*s.column_widths[0], 187.0 / 7);
  EXPECT_DOUBLE_EQ(*s.column_widths[3], 80.0 / 7);
  EXPECT_FALSE(s.column_widths[4].has_value());
}

TEST(HtmlReader, OddInputNeverFails) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"<td>no table</td>", ""},
      {"<table><td>a<td>b<tr>c<td>d", "'a','b'|'d'"},   // cells without rows
      {"<table><tr><td>x</td></tr>", "'x'"},             // never closed
      {"<table><tr><td a=\"1>2\" b='<' c=d/e>y << z</table>", "'y << z'"},
      {"<table><tr><td colspan=99999 rowspan=0>w", "'w'"},
      {"<table><tr><td>\xC7\xFD\xFE\xF0</td>", "'Çışğ'"},  // windows-1254 bytes
      {"<tab", ""},
      {"<table><tr><td><!-- x", ""},
      {"<table><tr><td><p>a</p><p>b</p><div>c<br><br>d</div></td>", "'a\nb\nc\n\nd'"},
      // Numeric references read as XML reads them, then as browsers do:
      // U+00A0 a space, the C1 range windows-1252; bad ones U+FFFD.
      {"<table><tr><td>&#x41;&#X42;&#67&#160;&#150;&#xD800;&#0;&#x110000;&#;&amp&nbsp;x</td>",
       "'ABC \u2013\uFFFD\uFFFD\uFFFD&#;& x'"},
  };
  for (const auto& [html, expected] : cases) {
    const Workbook wb = read_html(html);
    EXPECT_EQ(wb.sheets.empty() ? "" : dump(wb, wb.sheets[0]), expected) << html;
  }
  // Rowspans held over columns never make a row walk endless.
  std::string wide = "<table><tr><td rowspan=65534 colspan=1000>a";
  for (int i = 0; i < 2000; ++i) wide += "<tr><td>b";
  const Workbook wb = read_html(wide);
  EXPECT_EQ(wb.sheets[0].grid.row_count(), 2001u);
  EXPECT_EQ(wb.sheets[0].grid.row(1).size(), 1001u);
}

TEST(Xml2003Reader, ReadsLibreOfficeExport) {
  const Workbook wb = read_xml2003(fixture("libreoffice-features-2003.xml"));
  ASSERT_EQ(wb.sheets.size(), 2u);
  const Sheet& s = wb.sheets[0];
  EXPECT_EQ(s.name, "Form");
  // Cells under the vertical merge are written without an index: 2.5 moves
  // past the covered column, as in the sheet that was saved.
  EXPECT_EQ(dump(wb, s),
            "'Başlık',.,.,'Sağdaki',123|"
            "'  Öğrenci\nAdı  ',45356d,45356.4375dt,0.3440972222t,0.25%|"
            "246,TRUE,'iki  boşluksekme',.,'son'|"
            "|"
            "'Dikey',1|"
            ".,2.5");
  EXPECT_EQ(merges(s), "0:0-0:2 4:0-5:0 ");
  ASSERT_EQ(s.column_widths.size(), 5u);
  EXPECT_NEAR(*s.column_widths[0], 140.004 * 96 / 72 / 7, 1e-9);
  EXPECT_FALSE(s.column_widths[1].has_value());  // hidden
  EXPECT_NEAR(*s.column_widths[3], 59.7528 * 96 / 72 / 7, 1e-9);
  EXPECT_FALSE(s.column_widths[4].has_value());
  EXPECT_EQ(wb.sheets[1].name, "Gizli");
  EXPECT_EQ(dump(wb, wb.sheets[1]), "'gizli değer'");
}

TEST(Xml2003Reader, ReadsIndexesTypesAndOptions) {
  const std::string xml = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet" xmlns:x="urn:schemas-microsoft-com:office:excel">
 <Styles><Style ss:ID="p"><NumberFormat ss:Format="0.0%"/></Style>
  <Style ss:ID="d"><NumberFormat ss:Format="dd/mm/yyyy"/></Style></Styles>
 <ss:Worksheet ss:Name="Gizli Sayfa">
  <Table><Column ss:Index="3" ss:Width="75" ss:Span="1"/>
   <Row ss:Index="2"><Cell ss:Index="3"><Data ss:Type="Number">1.5E2</Data></Cell>
    <Cell ss:StyleID="p"><Data ss:Type="Number">0.5</Data></Cell>
    <Cell ss:StyleID="d"><Data ss:Type="DateTime">1900-03-01T00:00:00.000</Data></Cell>
    <Cell><Data ss:Type="Error">#N/A</Data></Cell>
    <Cell ss:MergeAcross="1" ss:MergeDown="1"><ss:Data ss:Type="String" xmlns="http://www.w3.org/TR/REC-html40"><B>kalın</B> metin&#10;satır</ss:Data></Cell>
    <Cell><Data ss:Type="Boolean">0</Data></Cell></Row>
   <Row><Cell ss:Index="6"><Data ss:Type="String">sol</Data></Cell><Cell><Data ss:Type="Number">x</Data></Cell></Row>
  </Table>
  <WorksheetOptions xmlns="urn:schemas-microsoft-com:office:excel"><Visible>SheetHidden</Visible></WorksheetOptions>
 </ss:Worksheet>
</Workbook>)";
  const Workbook wb = read_xml2003(xml);
  ASSERT_EQ(wb.sheets.size(), 1u);
  const Sheet& s = wb.sheets[0];
  EXPECT_EQ(s.name, "Gizli Sayfa");
  EXPECT_EQ(s.visibility, Visibility::hidden);
  EXPECT_EQ(s.origin_row, 1u);
  EXPECT_EQ(s.origin_column, 2u);
  // In the next row, the cell after F skips G:H, which the merge holds.
  EXPECT_EQ(dump(wb, s), "150,0.5%,61d,.,'kalın metin\nsatır',.,FALSE|.,.,.,'sol',.,.,'x'");
  EXPECT_EQ(merges(s), "0:4-1:5 ");
  EXPECT_EQ(wb.number_formats.size(), 3u);  // General and the two codes
  EXPECT_EQ(wb.number_formats[s.grid.at(0, 2).format], "dd/mm/yyyy");
  ASSERT_GE(s.column_widths.size(), 2u);
  EXPECT_DOUBLE_EQ(*s.column_widths[0], 100.0 / 7);
  EXPECT_DOUBLE_EQ(*s.column_widths[1], 100.0 / 7);
}

TEST(HtmlReader, ReadWorkbookTellsTheTextFormatsApart) {
  // Markup by its root's namespace, anything else as delimited text.
  const std::string xml2003 = fixture("libreoffice-features-2003.xml");
  const std::string html = fixture("libreoffice-features.html");
  const std::string csv = fixture("python-sep-bar.csv");
  EXPECT_EQ(read_workbook(as_bytes(xml2003)).sheets.at(0).name, "Form");
  EXPECT_EQ(read_workbook(as_bytes(html)).sheets.at(0).name, "Sheet1");
  const Workbook wb = read_workbook(as_bytes(csv));
  EXPECT_EQ(dump(wb, wb.sheets.at(0)).substr(0, 11), "'Ad','Tutar");
}

TEST(Xml2003Reader, BadInputFailsWithTurkishMessages) {
  for (const std::string xml : {"", "<Workbook>", "<html/>",
                                "<!DOCTYPE a [<!ENTITY b 'c'>]><Workbook/>"}) {
    EXPECT_THROW(read_xml2003(xml), Error) << xml;
  }
}

}  // namespace
}  // namespace lib::workbook
