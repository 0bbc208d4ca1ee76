/*
 * Checks reading OpenDocument spreadsheets, both zipped packages and flat XML, against files saved
 * by LibreOffice and documents built in the tests. Hand-written table markup is wrapped by fods(),
 * zipped by ods_package() where the package form matters, and read into a Workbook whose sheets
 * are compared as single strings. Those strings start at the sheet's origin, so tests with leading
 * gaps check the origin as well. Number formats are checked through each cell's format index,
 * which points into one list shared by the whole workbook.
 */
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

// Rows are joined by "|" and cells by ",", with "." for an empty cell and quotes around text. A
// number's suffix is its kind: d date, t time, dt both, % percentage, o other, and none for
// general.
const auto dump = test_text::dump_cells;
// Each merge reads first row:first column-last row:last column and ends with a space, counted from
// zero.
const auto merges = test_text::merges_text;

// A flat document around the given body of office:spreadsheet.
std::string fods(const std::string& styles, const std::string& tables) {
  // The calcext, number and fo prefixes used by some tests are not declared here, so the reader
  // has to accept names by their prefix as written.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3">
<office:automatic-styles>)" +
         styles + "</office:automatic-styles><office:body><office:spreadsheet>" + tables +
         "</office:spreadsheet></office:body></office:document>";
}

// The result owns its characters, so the bytes passed in may be a temporary.
std::string as_text_copy(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The package holds just these two entries, so reading it must not depend on a separate styles
// part. The fixed timestamp keeps the bytes the same on every run.
std::vector<std::uint8_t> ods_package(const std::string& content) {
  zip::Writer writer(zip::dos_date_time(2024, 1, 1, 0, 0, 0));
  writer.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  writer.add("content.xml", content);
  return writer.finish();
}

// The parameter is the fixture's file name, so one set of expectations covers the package and the
// flat form.
class OdsReaderFixture : public testing::TestWithParam<const char*> {};

TEST_P(OdsReaderFixture, ReadsWhatLibreOfficeSaved) {
  const std::string name = GetParam();
  const auto bytes = fixture(name);
  // Each form goes straight to its own reader here; telling the forms apart is left to the
  // read_workbook test.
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
  // Widths are in characters: inches times 96 pixels, divided by 7 pixels a character, so 1.9445in
  // gives about 26.67.
  EXPECT_NEAR(*form.column_widths[0], 1.9445 * 96 / 7, 1e-9);
  EXPECT_FALSE(form.column_widths[1].has_value());
  EXPECT_NEAR(*form.column_widths[2], 1.1665 * 96 / 7, 1e-9);
  EXPECT_NEAR(*form.column_widths[4], 0.8299 * 96 / 7, 1e-9);

  const Sheet& hidden = wb.sheets[1];
  EXPECT_EQ(hidden.name, "Gizli");
  EXPECT_EQ(hidden.visibility, Visibility::hidden);
  // The sheet's one value is in B2, so the grid is a single cell and its place survives only in
  // the origin.
  EXPECT_EQ(hidden.origin_row, 1u);
  EXPECT_EQ(hidden.origin_column, 1u);
  EXPECT_EQ(dump(wb, hidden), "'gizli değer'");
}

// The parameterised test runs only for the names listed here, so a new fixture has to be added to
// this list.
INSTANTIATE_TEST_SUITE_P(OdsReader, OdsReaderFixture,
                         testing::Values("libreoffice-features.ods", "libreoffice-features.fods"));

TEST(OdsReader, ReadWorkbookFindsBothForms) {
  for (const char* name : {"libreoffice-features.ods", "libreoffice-features.fods"}) {
    // Only bytes are passed, without a file name, so the form has to be recognised from the
    // content.
    const Workbook wb = read_workbook(fixture(name));
    ASSERT_EQ(wb.sheets.size(), 2u) << name;
    EXPECT_EQ(wb.sheets[1].visibility, Visibility::hidden);
  }
}

TEST(OdsReader, ReadsValueTypesAndCellText) {
  // One row takes one case per cell: typed values, an error, text with nested markup, a number
  // that does not parse, and cells lacking a value or a type. The dump below lists the results in
  // the same order.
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
  // Dates are day numbers: 1899-12-29 at noon is half a day before 1899-12-30, hence -0.5, while
  // 1900-01-01 gives 1 as in the 1900 date system, not the 2 that plain counting from that day
  // would give. Minus one day and twelve hours is -1.5. The error and the string without text are
  // empty, the unparsable float falls back to its text, and the annotation inside the paragraph is
  // left out.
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
  // Row 0 shows that the repeated covered cell takes up columns 1 and 2, which puts the 2 in
  // column 3. The three empty rows stay as rows 3 to 5, and a covered cell's own text is kept.
  EXPECT_EQ(dump(wb, s), "1,.,.,2|.,.,3,3|.,.,3,3||||.,'gizli'");
  // The second merge starts at row 6 and spans two rows, so it reaches row 7 although the grid's
  // last row is 6.
  EXPECT_EQ(merges(s), "0:0-0:2 6:0-7:1 ");
}

TEST(OdsReader, HugeRepeatsAreCheapAndKeepPositions) {
  // Empty rows and cells repeated a billion times, as every sheet's padding
  // but larger: they only move the position on, up to the sheet's edge, so
  // the value behind them lies off the sheet. A text repeated down a billion
  // rows stops at the sheet's last row.
  const std::string crafted = as_text_copy(fixture("crafted-billion-repeats.fods"));
  // The default limits must let the sheet of 1,048,576 rows through and still refuse the filled
  // sheet further down.
  const ReadLimits limits;
  // The same flat document also serves as content.xml, so both readers face identical repeats.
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
  // The 5000 empty rows take indexes 0 to 4999 and the 2000 empty cells columns 0 to 1999, so the
  // origin carries the whole gap and the grid holds one cell.
  EXPECT_EQ(wb.sheets[0].origin_row, 5000u);
  EXPECT_EQ(wb.sheets[0].origin_column, 2000u);
  EXPECT_EQ(dump(wb, wb.sheets[0]), "7");
}

TEST(OdsReader, ColumnStylesGiveWidthsAndHiddenTables) {
  // 2.54cm and 72pt are both one inch, so either width comes to 96 / 7 characters. The table
  // style's display="false" is what hides the sheet.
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
  // Column A has no value, so the grid starts at B and the width of A is left out. Widths follow
  // the grid's columns, not the order of the declarations.
  ASSERT_EQ(s.column_widths.size(), 4u);  // grid columns B:E
  EXPECT_NEAR(*s.column_widths[0], 96.0 / 7, 1e-9);
  EXPECT_NEAR(*s.column_widths[1], 96.0 / 7, 1e-9);
  EXPECT_FALSE(s.column_widths[2].has_value());  // hidden
  EXPECT_FALSE(s.column_widths[3].has_value());  // not declared
}

TEST(OdsReader, NumberFormatsComeBackAsTheCodesLibreOfficeWasGiven) {
  // Column A holds the code each value in column B was formatted with
  // before LibreOffice saved the file; its data styles translate back.
  for (const char* name : {"libreoffice-number-formats.ods", "libreoffice-number-formats.fods"}) {
    SCOPED_TRACE(name);
    const auto bytes = fixture(name);
    const Workbook wb = std::string(name).ends_with(".ods") ? read_ods(bytes) : read_fods(as_text(bytes));
    const Grid& grid = wb.sheets.at(0).grid;
    // Entry r is the kind expected in row r, so the array has to stay in the fixture's row order.
    // It covers rows 0 to 10; row 11 holds the text checked after the loop.
    const NumberKind kinds[] = {NumberKind::other, NumberKind::other, NumberKind::percent,
                                NumberKind::other, NumberKind::other, NumberKind::other,
                                NumberKind::date,  NumberKind::date,  NumberKind::time,
                                NumberKind::time,  NumberKind::date_time};
    for (std::size_t r = 0; r < std::size(kinds); ++r) {
      const Cell& cell = grid.at(r, 1);
      SCOPED_TRACE(wb.text(grid.at(r, 0)));
      // The kind comes first because the format checks below make sense for a number only.
      ASSERT_EQ(cell.kind, CellKind::number);
      EXPECT_EQ(wb.number_formats.at(cell.format), wb.text(grid.at(r, 0)));
      EXPECT_EQ(cell.number_kind, kinds[r]);
    }
    // A text carries no number format, even in a text style.
    EXPECT_EQ(grid.at(11, 1).kind, CellKind::text);
    // Index 0 stands for a cell without a format code of its own.
    EXPECT_EQ(grid.at(11, 1).format, 0u);
  }
  // Dates, times and percentages of the other fixture keep their kinds now
  // that their styles give them codes.
  const Workbook wb = read_ods(fixture("libreoffice-features.ods"));
  // Row 1 holds a date, a date with time, a time and a percentage in columns 1 to 4, the same
  // cells that the fixture test dumps as 45356d to 0.25%.
  const Grid& grid = wb.sheets[0].grid;
  EXPECT_EQ(wb.number_formats[grid.at(1, 1).format], "DD.MM.YYYY");
  EXPECT_EQ(wb.number_formats[grid.at(1, 2).format], "DD.MM.YYYY HH:MM");
  EXPECT_EQ(wb.number_formats[grid.at(1, 3).format], "HH:MM:SS");
  EXPECT_EQ(wb.number_formats[grid.at(1, 4).format], "0%");
}

TEST(OdsReader, DataStylesTranslateIntoFormatCodes) {
  // The styles are written without a name; the loop below gives each one a name made from its
  // index.
  struct Case {
    const char* style;  // the body of a data style element
    const char* code;
    NumberKind kind;
  };
  const Case cases[] = {
      {R"(<number:number-style><number:number number:decimal-places="0" number:min-integer-digits="5" number:grouping="true"/></number:number-style>)",
       "00,000", NumberKind::other},
      {R"(<number:number-style><number:number number:decimal-places="3" number:min-decimal-places="1" number:min-integer-digits="0" number:display-factor="1000"/><number:text>.5% "k"</number:text></number:number-style>)",
       "#.0##,\".5%\" \\\"\"k\"\\\"", NumberKind::other},
      {R"(<number:percentage-style><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text> %</number:text></number:percentage-style>)",
       "0.0 %", NumberKind::percent},
      {R"(<number:currency-style><number:currency-symbol>$</number:currency-symbol><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>)",
       "\"$\"#,##0.00", NumberKind::other},
      {R"(<number:date-style><number:year/><number:text>/</number:text><number:month number:textual="true"/><number:text>/</number:text><number:day/><number:text> (</number:text><number:day-of-week/><number:text>)</number:text></number:date-style>)",
       "YY/MMM/D \"(\"DDD\")\"", NumberKind::date},
      {R"(<number:time-style><number:hours/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long" number:decimal-places="2"/><number:text> </number:text><number:am-pm/></number:time-style>)",
       "H:MM:SS.00 AM/PM", NumberKind::time},
      {R"(<number:number-style><number:fraction number:min-numerator-digits="2" number:denominator-value="16"/></number:number-style>)",
       "?\?/16", NumberKind::other},
      {R"(<number:text-style><number:text>Not: </number:text><number:text-content/></number:text-style>)",
       "\"Not\": @", NumberKind::other},
      {R"(<number:boolean-style><number:boolean/></number:boolean-style>)",
       "\"TRUE\";\"TRUE\";\"FALSE\"", NumberKind::other},
      // Three conditional sections, the last with a condition of its own,
      // and the colour of the style's own (last) section.
      {R"(<number:number-style><style:text-properties fo:color="#0000FF"/><number:text>sıfır</number:text><style:map style:condition="value()&gt;0" style:apply-style-name="P"/><style:map style:condition="value()&lt;0" style:apply-style-name="Q"/><style:map style:condition="value()=5" style:apply-style-name="P"/></number:number-style>)",
       "0.0;(0.0);[=5]0.0;[BLUE]\"sıfır\"", NumberKind::other},
      // The general format, an unknown data style: the value type decides.
      {R"(<number:number-style><number:number number:min-integer-digits="1"/></number:number-style>)",
       "General", NumberKind::date},
  };
  // P and Q are the targets of the style:map elements in the conditional case. ceX names a data
  // style that does not exist.
  std::string styles =
      R"(<number:number-style style:name="P"><number:number number:decimal-places="1" number:min-integer-digits="1"/></number:number-style>)"
      R"(<number:number-style style:name="Q"><number:text>(</number:text><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>)</number:text></number:number-style>)"
      R"(<style:style style:name="ceX" style:family="table-cell" style:data-style-name="nope"/>)";
  std::string cells;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::string style = cases[i].style;
    const std::string n = std::to_string(i);
    // The first '>' closes the style's opening tag, so <number:number-style> becomes
    // <number:number-style style:name="N0">. This needs every case to begin with a tag that has no
    // '>' in an attribute.
    style.insert(style.find('>'), " style:name=\"N" + n + "\"");
    // Cell style ce0 points to data style N0, and so on, because a cell reaches its data style
    // only through a cell style.
    styles += style + R"(<style:style style:name="ce)" + n +
              R"(" style:family="table-cell" style:data-style-name="N)" + n + R"("/>)";
    // One cell per row puts case i at row i, column 0. Each value is typed as a date, so a result
    // such as other or percent shows that the format code overrides the value type.
    cells += R"(<table:table-row><table:table-cell table:style-name="ce)" + n +
             R"(" office:value-type="date" office:date-value="2024-01-02"/></table:table-row>)";
  }
  // This extra row follows the cases, so its index is std::size(cases).
  cells += R"(<table:table-row><table:table-cell table:style-name="ceX" office:value-type="percentage" office:value="0.5"/></table:table-row>)";
  const Workbook wb = read_fods(fods(styles, "<table:table table:name=\"T\">" + cells + "</table:table>"));
  const Grid& grid = wb.sheets.at(0).grid;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].code);
    EXPECT_EQ(wb.number_formats[grid.at(i, 0).format], cases[i].code);
    EXPECT_EQ(grid.at(i, 0).number_kind, cases[i].kind);
  }
  // With the data style missing there is no code, and the percentage kind comes from the value
  // type alone.
  EXPECT_EQ(grid.at(std::size(cases), 0).format, 0u);
  EXPECT_EQ(grid.at(std::size(cases), 0).number_kind, NumberKind::percent);
}

TEST(OdsReader, CellStylesInheritAndColumnsGiveDefaults) {
  // A named style in office:styles holds the data style; automatic styles
  // inherit it. A cell without a style takes its column's default; one
  // with a style of its own keeps it. Equal codes share one entry.
  const std::string document = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="o" xmlns:style="s" xmlns:table="t" xmlns:number="n">
<office:styles>
 <number:date-style style:name="D"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
 <number:date-style style:name="D2"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
 <style:style style:name="Tarih" style:family="table-cell" style:data-style-name="D"/>
</office:styles>
<office:automatic-styles>
 <number:percentage-style style:name="P"><number:number number:decimal-places="0" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
 <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Tarih"/>
 <style:style style:name="ce2" style:family="table-cell" style:data-style-name="P"/>
 <style:style style:name="ce3" style:family="table-cell" style:data-style-name="D2"/>
 <style:style style:name="loop" style:family="table-cell" style:parent-style-name="loop"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="T">
 <table:table-column table:default-cell-style-name="ce1" table:number-columns-repeated="2"/>
 <table:table-column table:default-cell-style-name="ce2"/>
 <table:table-row>
  <table:table-cell office:value-type="float" office:value="45000"/>
  <table:table-cell table:style-name="ce2" office:value-type="float" office:value="0.5"/>
  <table:table-cell office:value-type="float" office:value="0.25"/>
  <table:table-cell table:style-name="ce3" office:value-type="float" office:value="45001"/>
  <table:table-cell table:style-name="loop" office:value-type="float" office:value="7"/>
  <table:table-cell table:style-name="ce2" office:value-type="string"><text:p>x</text:p></table:table-cell>
 </table:table-row>
</table:table></office:spreadsheet></office:body></office:document>)";
  // The namespace URIs in this document are mere letters, so it reads correctly only if elements
  // are matched by prefix.
  const Workbook wb = read_fods(document);
  // The numbers are all plain floats, so every d and % comes from a style. The first cell goes
  // from its column's ce1 through Tarih to D, the second overrides that column default with ce2,
  // and the third takes ce2 from its column.
  EXPECT_EQ(dump(wb, wb.sheets.at(0)), "45000d,0.5%,0.25%,45001d,7,'x'");
  const auto row = wb.sheets[0].grid.row(0);
  EXPECT_EQ(wb.number_formats[row[0].format], "DD.MM.YYYY");
  EXPECT_EQ(wb.number_formats[row[1].format], "0%");
  // D and D2 are separate styles that spell the same code, so both cells must carry the same
  // index.
  EXPECT_EQ(row[3].format, row[0].format);
  // The loop style is its own parent: following parents must end, and it ends without a format.
  EXPECT_EQ(row[4].format, 0u);
  // Entry 0 and the two distinct codes, DD.MM.YYYY and 0%.
  EXPECT_EQ(wb.number_formats.size(), 3u);
}

TEST(OdsReader, BadInputFailsWithTurkishMessages) {
  // The inputs are, in order, empty, cut off, declaring an entity, wrongly nested, using an
  // unquoted attribute, lacking a spreadsheet, made of '<' alone, and ending inside an element
  // after a long run of spaces.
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
    // Some inputs are thousands of characters long, so a failure prints the first 60.
    EXPECT_THROW(read_fods(xml), Error) << xml.substr(0, 60);
  }
  // Deep nesting gets its own case: 300 elements are opened and none is closed, and the outcome
  // must still be an ordinary Error.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a>";
  EXPECT_THROW(read_fods(fods("", "<table:table>" + deep)), Error);

  // These bytes start with the signature of a zip entry but end right after it, so the failure has
  // to come from parsing the archive.
  const std::vector<std::uint8_t> not_zip = {'P', 'K', 3, 4, 0, 0};
  EXPECT_THROW(read_ods(not_zip), Error);
  // This archive is well formed and has the right mimetype, so the lack of content.xml is the only
  // reason to fail.
  zip::Writer writer(zip::dos_date_time(2024, 1, 1, 0, 0, 0));
  writer.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
  const auto no_content = writer.finish();
  try {
    read_ods(no_content);
    // Reached only if read_ods() returns normally, which would otherwise let the test pass without
    // checking the message.
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "ODS dosyası bozuk: content.xml yok.");
  }
}

}  // namespace
}  // namespace lib::workbook
