#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"
#include "test_text.hpp"
#include "lib/zip/writer.hpp"

namespace lib::workbook {
namespace {

std::vector<std::uint8_t> fixture(const std::string& name) {
  return test_text::fixture_bytes("ods/" + name);
}

const auto dump = test_text::dump_cells;
const auto merges = test_text::merges_text;

// A flat document around the given body of office:spreadsheet.
std::string fods(const std::string& styles, const std::string& tables) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3">
<office:automatic-styles>)" +
         styles + "</office:automatic-styles><office:body><office:spreadsheet>" + tables +
         "</office:spreadsheet></office:body></office:document>";
}

std::string as_text_copy(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> ods_package(const std::string& content) {
  zip::Writer writer(zip::dos_date_time(2024, 1, 1, 0, 0, 0));
  writer.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  writer.add("content.xml", content);
  return writer.finish();
}

class OdsReaderFixture : public testing::TestWithParam<const char*> {};

TEST_P(OdsReaderFixture, ReadsWhatLibreOfficeSaved) {
  const std::string name = GetParam();
  const auto bytes = fixture(name);
  const Workbook wb = name.ends_with(".ods") ? read_ods(bytes) : read_fods(as_text(bytes));
  ASSERT_EQ(wb.sheets.size(), 2u);
  const Sheet& form = wb.sheets[0];
  EXPECT_EQ(form.name, "Form");
  EXPECT_EQ(form.visibility, Visibility::visible);
  EXPECT_EQ(form.origin_row, 0u);
  EXPECT_EQ(form.origin_column, 0u);
  // The title merged over three columns leaves "Sağdaki" in column 3; the
  // spaces and line break of the Turkish text survive; the formula gives its
  // cached 246; the vertical merge keeps 2.5 in its column.
  EXPECT_EQ(dump(wb, form),
            "'Başlık',.,.,'Sağdaki',123|"
            "'  Öğrenci\nAdı  ',45356d,45356.4375dt,0.3440972222t,0.25%|"
            "246,1,'iki  boşluk\tsekme',.,'son'|"
            "|"
            "'Dikey',1|"
            ".,2.5");
  EXPECT_EQ(merges(form), "0:0-0:2 4:0-5:0 ");
  // Column A 1.9445in, B hidden, C 1.1665in, the rest LibreOffice's default.
  ASSERT_EQ(form.column_widths.size(), 5u);
  EXPECT_NEAR(*form.column_widths[0], 1.9445 * 96 / 7, 1e-9);
  EXPECT_FALSE(form.column_widths[1].has_value());
  EXPECT_NEAR(*form.column_widths[2], 1.1665 * 96 / 7, 1e-9);
  EXPECT_NEAR(*form.column_widths[4], 0.8299 * 96 / 7, 1e-9);

  const Sheet& hidden = wb.sheets[1];
  EXPECT_EQ(hidden.name, "Gizli");
  EXPECT_EQ(hidden.visibility, Visibility::hidden);
  EXPECT_EQ(hidden.origin_row, 1u);
  EXPECT_EQ(hidden.origin_column, 1u);
  EXPECT_EQ(dump(wb, hidden), "'gizli değer'");
}

INSTANTIATE_TEST_SUITE_P(OdsReader, OdsReaderFixture,
                         testing::Values("libreoffice-features.ods", "libreoffice-features.fods"));

TEST(OdsReader, ReadWorkbookFindsBothForms) {
  for (const char* name : {"libreoffice-features.ods", "libreoffice-features.fods"}) {
    const Workbook wb = read_workbook(fixture(name));
    ASSERT_EQ(wb.sheets.size(), 2u) << name;
    EXPECT_EQ(wb.sheets[1].visibility, Visibility::hidden);
  }
}

TEST(OdsReader, ReadsValueTypesAndCellText) {
  const std::string table = R"(<table:table table:name="T"><table:table-row>)"
      R"(<table:table-cell office:value-type="boolean" office:boolean-value="true"/>)"
      R"(<table:table-cell office:value-type="currency" office:currency="TRY" office:value="-1.5E3"/>)"
      R"(<table:table-cell office:value-type="date" office:date-value="1900-01-01"/>)"
      R"(<table:table-cell office:value-type="date" office:date-value="1899-12-29T12:00:00"/>)"
      R"(<table:table-cell office:value-type="time" office:time-value="-P1DT12H"/>)"
      R"(<table:table-cell office:value-type="string" office:string-value="A&amp;B"/>)"
      R"(<table:table-cell office:value-type="string" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="string"><text:p><text:s text:c="2"/>a<text:span>b</text:span>)"
      R"(<text:a>c</text:a><text:line-break/>d<office:annotation><text:p>not</text:p></office:annotation></text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="float" office:value="x"><text:p>yazı</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="string"/>)"
      R"(<table:table-cell><text:p>türsüz</text:p></table:table-cell>)"
      R"(</table:table-row></table:table>)";
  const Workbook wb = read_fods(fods("", table));
  ASSERT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(dump(wb, wb.sheets[0]),
            "TRUE,-1500o,1d,-0.5dt,-1.5t,'A&B',.,'  abc\nd','yazı',.,'türsüz'");
}

TEST(OdsReader, CoveredCellsRepeatsAndSpansKeepColumns) {
  // A merged cell over three columns written with one repeated covered cell,
  // a value repeated over columns and rows, and an empty spanned cell.
  const std::string table = R"(<table:table table:name="T">)"
      R"(<table:table-row><table:table-cell table:number-columns-spanned="3" office:value-type="float" office:value="1"/>)"
      R"(<table:covered-table-cell table:number-columns-repeated="2"/>)"
      R"(<table:table-cell office:value-type="float" office:value="2"/></table:table-row>)"
      R"(<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="2"/>)"
      R"(<table:table-cell table:number-columns-repeated="2" office:value-type="float" office:value="3"/></table:table-row>)"
      R"(<table:table-row table:number-rows-repeated="3"/>)"
      R"(<table:table-row><table:table-cell table:number-rows-spanned="2" table:number-columns-spanned="2"/>)"
      R"(<table:covered-table-cell><text:p>gizli</text:p></table:covered-table-cell></table:table-row>)"
      R"(</table:table>)";
  const Workbook wb = read_fods(fods("", table));
  const Sheet& s = wb.sheets[0];
  EXPECT_EQ(dump(wb, s), "1,.,.,2|.,.,3,3|.,.,3,3||||.,'gizli'");
  EXPECT_EQ(merges(s), "0:0-0:2 6:0-7:1 ");
}

TEST(OdsReader, HugeRepeatsAreCheapAndKeepPositions) {
  // Empty rows and cells repeated a billion times, as every sheet's padding
  // but larger: they only move the position on, up to the sheet's edge, so
  // the value behind them lies off the sheet. A text repeated down a billion
  // rows stops at the sheet's last row.
  const std::string crafted = as_text_copy(fixture("crafted-billion-repeats.fods"));
  const ReadLimits limits;
  for (const Workbook& wb : {read_fods(crafted, limits), read_ods(ods_package(crafted), limits)}) {
    ASSERT_EQ(wb.sheets.size(), 2u);
    EXPECT_EQ(wb.sheets[0].grid.row_count(), 0u);
    const Sheet& tall = wb.sheets[1];
    EXPECT_EQ(tall.grid.row_count(), 1'048'576u);
    EXPECT_EQ(wb.texts.size(), 1u);  // one text, shared by every row
  }

  // A value repeated a billion times over columns and rows stops at the
  // largest sheet, and the rows then exceed the cell limit: an error, fast.
  const std::string filled = R"(<table:table table:name="T">)"
      R"(<table:table-row table:number-rows-repeated="1000000000">)"
      R"(<table:table-cell table:number-columns-repeated="1000000000" office:value-type="float" office:value="1"/>)"
      R"(</table:table-row></table:table>)";
  EXPECT_THROW(read_ods(ods_package(fods("", filled)), limits), Error);

  // Data below and right of long empty gaps stays where the sheet has it.
  const std::string gaps = R"(<table:table table:name="T">)"
      R"(<table:table-row table:number-rows-repeated="5000"><table:table-cell/></table:table-row>)"
      R"(<table:table-row><table:table-cell table:number-columns-repeated="2000"/>)"
      R"(<table:table-cell office:value-type="float" office:value="7"/></table:table-row>)"
      R"(</table:table>)";
  const Workbook wb = read_fods(fods("", gaps), limits);
  EXPECT_EQ(wb.sheets[0].origin_row, 5000u);
  EXPECT_EQ(wb.sheets[0].origin_column, 2000u);
  EXPECT_EQ(dump(wb, wb.sheets[0]), "7");
}

TEST(OdsReader, ColumnStylesGiveWidthsAndHiddenTables) {
  const std::string styles =
      R"(<style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="2.54cm"/></style:style>)"
      R"(<style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="72pt"/></style:style>)"
      R"(<style:style style:name="ta1" style:family="table"><style:table-properties table:display="false"/></style:style>)";
  const std::string table = R"(<table:table table:name="G" table:style-name="ta1">)"
      R"(<table:table-column table:style-name="co1"/>)"
      R"(<table:table-column table:style-name="co2" table:number-columns-repeated="2"/>)"
      R"(<table:table-column table:style-name="co2" table:visibility="collapse"/>)"
      R"(<table:table-row><table:table-cell/><table:table-cell table:number-columns-repeated="4" office:value-type="float" office:value="1"/></table:table-row>)"
      R"(</table:table>)";
  const Workbook wb = read_fods(fods(styles, table));
  const Sheet& s = wb.sheets[0];
  EXPECT_EQ(s.visibility, Visibility::hidden);
  ASSERT_EQ(s.column_widths.size(), 4u);  // grid columns B:E
  EXPECT_NEAR(*s.column_widths[0], 96.0 / 7, 1e-9);
  EXPECT_NEAR(*s.column_widths[1], 96.0 / 7, 1e-9);
  EXPECT_FALSE(s.column_widths[2].has_value());  // hidden
  EXPECT_FALSE(s.column_widths[3].has_value());  // not declared
}

TEST(OdsReader, BadInputFailsWithTurkishMessages) {
  const std::vector<std::string> bad = {
      "",
      "<office:document><office:body><office:spreadsheet><table:table>",
      "<!DOCTYPE x [<!ENTITY a 'b'>]><office:document/>",
      "<a><b></a></b>",
      "<office:document><x y=1/></office:document>",
      "<office:document/>",  // no spreadsheet
      std::string(300, '<') ,
      std::string(5000, ' ') + "<a>" + std::string(1000, 'x'),
  };
  for (const std::string& xml : bad) {
    EXPECT_THROW(read_fods(xml), Error) << xml.substr(0, 60);
  }
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  EXPECT_THROW(read_fods(fods("", "<table:table>" + deep)), Error);

  const std::vector<std::uint8_t> not_zip = {'P', 'K', 3, 4, 0, 0};
  EXPECT_THROW(read_ods(not_zip), Error);
  zip::Writer writer(zip::dos_date_time(2024, 1, 1, 0, 0, 0));
  writer.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  const auto no_content = writer.finish();
  try {
    read_ods(no_content);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "ODS dosyası bozuk: content.xml yok.");
  }
}

}  // namespace
}  // namespace lib::workbook
