/*
 * Checks read_xlsx on stored workbooks from several writers and on minimal packages built around a
 * fragment of sheet XML. package() places the fragment inside sheetData, so a case that needs
 * elements outside it closes sheetData first and opens it again at the end. Sheets are compared as
 * strings: dump() gives the cells, widths() the columns, and error_of() the message of a refusal.
 * Cell positions, merges and widths are all relative to the first used row and column, not to A1.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/text/js_number.hpp"
#include "lib/workbook/workbook.hpp"
#include "test_text.hpp"
#include "lib/zip/writer.hpp"

namespace lib::workbook {
namespace {

std::vector<std::uint8_t> fixture(const std::string& name) {
  return test_text::fixture_bytes("xlsx/" + name);
}

std::string error_of(Bytes bytes) {
  try {
    // Only Error becomes text; an exception of another type escapes and fails the test.
    read_xlsx(bytes);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

// Commas part cells and bars part rows. Empty cells at the end of a row leave no trace, while an
// empty row in between shows as two bars.
const auto dump = test_text::dump_values;

// A column without a width prints as "-", whether it is hidden or simply has none set. Since each
// entry prints something, an empty string can only mean the first column.
std::string widths(const Sheet& sheet) {
  std::string out;
  for (const auto& w : sheet.column_widths) {
    if (!out.empty()) out += ',';
    out += w ? text::js_number_to_string(*w) : "-";
  }
  return out;
}

// The format is an index into the table of the same book, so a cell must not be paired with
// another workbook.
std::string format_of(const Workbook& book, const Cell& cell) {
  return book.number_formats[cell.format];
}

// A minimal package around one sheet part.
std::vector<std::uint8_t> package(const std::string& sheet, const std::string& styles = "",
                                  const std::string& book_extra = "") {
  zip::Writer writer({});
  writer.add(
      "_rels/.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  // The r:id "a" has to match the worksheet relationship below. The extra XML comes before the
  // sheet list, where workbookPr belongs.
  writer.add("xl/workbook.xml",
             "<workbook xmlns:r=\"r\">" + book_extra +
                 "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"a\"/></sheets></workbook>");
  std::string rels =
      "<Relationships><Relationship Id=\"a\" Type=\"http://x/worksheet\" Target=\"sheet.xml\"/>";
  // Without styles neither the part nor its relationship exists, so those cases also show that a
  // workbook can be read with no styles part.
  if (!styles.empty()) {
    rels += "<Relationship Id=\"b\" Type=\"http://x/styles\" Target=\"styles.xml\"/>";
    writer.add("xl/styles.xml", styles);
  }
  // Written after the styles part because the list is only complete here; the reader has to find
  // parts by name, not by their order in the archive.
  writer.add("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
  writer.add("xl/sheet.xml", "<worksheet><sheetData>" + sheet + "</sheetData></worksheet>");
  return writer.finish();
}

TEST(XlsxReader, LibreOfficeWorkbookWithCachedFormulaValue) {
  const auto bytes = fixture("libreoffice_formula_cached_value.xlsx");
  const Workbook book = read_xlsx(bytes);
  ASSERT_EQ(book.sheets.size(), 3u);
  EXPECT_EQ(book.sheets[1].name, "Gizli Sayfa");
  EXPECT_EQ(book.sheets[1].visibility, Visibility::hidden);
  EXPECT_EQ(book.sheets[2].name, "Boş");
  // A sheet without cells is still listed, with a grid of no rows.
  EXPECT_EQ(book.sheets[2].grid.row_count(), 0u);

  const Sheet& s = book.sheets[0];
  EXPECT_EQ(s.name, "Veriler");
  EXPECT_EQ(s.visibility, Visibility::visible);
  EXPECT_EQ(s.origin_row, 1u);
  EXPECT_EQ(s.origin_column, 1u);
  EXPECT_EQ(
      dump(book, s),
      "Okul Listesi|Ad,Tarih,Oran,Gizli,Saat|Atatürk İlkokulu\nŞişli ğüşöç,45352,0.25,7,0.5625|"
      "Toplam,59.25,1,TRUE,1234.5|3");
  // With the origin at B2, grid cell (2, 1) is C4.
  EXPECT_EQ(s.grid.at(2, 1).number_kind, NumberKind::date);
  EXPECT_EQ(format_of(book, s.grid.at(2, 1)), "dd\\.mm\\.yyyy");
  EXPECT_EQ(s.grid.at(2, 2).number_kind, NumberKind::percent);
  EXPECT_EQ(s.grid.at(2, 3).number_kind, NumberKind::general);
  // 0.5625 of a day is 13:30; with no whole days and a time format it counts as a time.
  EXPECT_EQ(s.grid.at(2, 4).number_kind, NumberKind::time);
  // 59.25 is 28 February 1900, 06:00, just before the day the 1900 system counts but the calendar
  // lacks.
  EXPECT_EQ(s.grid.at(3, 1).number_kind, NumberKind::date_time);
  // Merges B2:D2 and B6:C7 in grid coordinates.
  ASSERT_EQ(s.merges.size(), 2u);
  EXPECT_EQ(s.merges[0].first_row, 0u);
  EXPECT_EQ(s.merges[0].last_column, 2u);
  EXPECT_EQ(s.merges[1].first_row, 4u);
  EXPECT_EQ(s.merges[1].last_row, 5u);
  EXPECT_EQ(s.merges[1].last_column, 1u);
  EXPECT_EQ(widths(s), "30,-,-,-,-");  // E is hidden
}

TEST(XlsxReader, OpenpyxlWorkbookMatchesTheSameData) {
  const auto bytes = fixture("openpyxl_merges_hidden_dates_1900.xlsx");
  const Workbook book = read_xlsx(bytes);
  ASSERT_EQ(book.sheets.size(), 3u);
  EXPECT_EQ(book.sheets[1].visibility, Visibility::hidden);
  const Sheet& s = book.sheets[0];
  // openpyxl stores no cached value, so the formula cell reads empty.
  EXPECT_EQ(
      dump(book, s),
      "Okul Listesi|Ad,Tarih,Oran,Gizli,Saat|Atatürk İlkokulu\nŞişli ğüşöç,45352,0.25,7,0.5625|"
      "Toplam,59.25,,TRUE,1234.5|3");
  EXPECT_EQ(s.grid.at(2, 1).number_kind, NumberKind::date);
  EXPECT_EQ(s.grid.at(2, 2).number_kind, NumberKind::percent);
  EXPECT_EQ(s.grid.at(2, 4).number_kind, NumberKind::time);
  EXPECT_EQ(widths(s), "30,-,-,-,-");
  EXPECT_EQ(s.merges.size(), 2u);
}

TEST(XlsxReader, Date1904WorkbookGivesSerialsOfThe1900System) {
  const auto bytes = fixture("openpyxl_date1904.xlsx");
  const Workbook book = read_xlsx(bytes);
  ASSERT_EQ(book.sheets.size(), 1u);
  // Dates move by 1462 days; plain numbers and times stay as they are.
  EXPECT_EQ(dump(book, book.sheets[0]), "45352|10|0.25");
}

TEST(XlsxReader, FollowsRelationshipsAndReadsWhatOtherWritersWrite) {
  // Parts away from xl/, prefixed elements, cells and rows without
  // references, inline and rich strings, escapes, CDATA and a wrong dimension.
  const auto bytes = fixture("handmade_prefixes_inline_positional.xlsx");
  const Workbook book = read_xlsx(bytes);
  ASSERT_EQ(book.sheets.size(), 2u);
  EXPECT_EQ(book.sheets[0].name, "Birinci & İlk");
  EXPECT_EQ(book.sheets[1].name, "İkinci");
  const Sheet& s = book.sheets[0];
  EXPECT_EQ(s.origin_row, 1u);
  EXPECT_EQ(s.origin_column, 0u);
  // The first row starts with an empty cell because later rows begin in column A, which sets the
  // origin column. Raw line ends are turned into LF, as a case below shows, so the CR kept here
  // must have been written as an escape.
  EXPECT_EQ(dump(book, s),
            ",düz,45352,1500,satır\niki|zengin metin,TRUE,,ab||"
            ",satır\r\nsonu _x0041_ <a>,<cdata> & run,0.125");
  EXPECT_EQ(s.grid.at(0, 2).number_kind, NumberKind::date);
  EXPECT_EQ(format_of(book, s.grid.at(0, 2)), "dd/mm/yyyy");
  EXPECT_EQ(s.grid.at(3, 3).number_kind, NumberKind::percent);
  EXPECT_EQ(widths(s), "-,20.5,20.5,-,-");
  ASSERT_EQ(s.merges.size(), 1u);
  EXPECT_EQ(s.merges[0].first_row, 3u);
  EXPECT_EQ(s.merges[0].first_column, 1u);
  // Origin row 1 makes this merge B5:C6, which reaches one row below the last cell in the dump.
  EXPECT_EQ(s.merges[0].last_row, 4u);
  EXPECT_EQ(s.merges[0].last_column, 2u);

  EXPECT_EQ(dump(book, book.sheets[1]), "1,FALSE,45352.5");
  // The half in 45352.5 is noon, so the cell is a date with a time.
  EXPECT_EQ(book.sheets[1].grid.at(0, 2).number_kind, NumberKind::date_time);
}

TEST(XlsxReader, SheetXmlCases) {
  // The fragment goes inside sheetData; the second member is the expected dump, which starts at
  // the first used cell. That is why a lone B1 gives "x" and not ",x".
  struct Case {
    const char* sheet;
    const char* grid;
  };
  // Worked values: 1900-01-01 is serial 1, and 1900-03-01 is 61 because the 1900 system counts a
  // 29 February that never was; 06:00 adds 0.25. 1E400 overflows a double and reads empty, as do
  // texts that are no number or date. A shared string index with no table behind it reads empty
  // too, but an unknown cell type is taken as a number. Two escaped surrogate halves join into one
  // character, and a lone half becomes U+FFFD. XFE is one column past the last, XFD, so the
  // position decides.
  const Case cases[] = {
      // The used range comes from the cells, never from <dimension>.
      {"<row r=\"3\"><c r=\"C3\"><v>1</v></c></row>", "1"},
      // Rows out of order and a cell overwritten later.
      {"<row r=\"2\"><c r=\"B2\"><v>2</v></c></row><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
       "1|,2"},
      // Attributes in any order, quoted either way, spaced around '='.
      {"<row><c t = 'inlineStr' r='B1'><is><t>x</t></is></c></row>", "x"},
      {"<row><c xmlns:r=\"C9\" r=\"B1\"><v>1</v></c></row>", "1"},
      {"<row><c t=\"inlineStr\"><is><t>a&amp;b&#x130;&#351;&lt;&unknown;</t></is></c></row>",
       "a&bİş<&unknown;"},
      {"<row><c t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c></row>", "a\nb\nc"},
      {"<row><c t=\"inlineStr\"><is><t>_xD83D__xDE00_ _xD83D_</t></is></c></row>", "😀 �"},
      {"<row><c t=\"str\"><f>A1</f><v></v></c><c><v>  7 </v></c><c><v>abc</v></c></row>", ",7"},
      {"<row><c><v>0.30000000000000004</v></c><c><v>-1.5e-3</v></c><c><v>1E400</v></c>"
       "<c><v>123456789012345678901234</v></c></row>",
       "0.30000000000000004,-0.0015,,1.2345678901234569e+23"},
      {"<row><c t=\"d\"><v>1900-01-01</v></c><c t=\"d\"><v>1900-03-01T06:00:00Z</v></c>"
       "<c t=\"d\"><v>12:00:00</v></c><c t=\"d\"><v>yarın</v></c></row>",
       "1,61.25,0.5"},
      {"<row><c t=\"b\"><v>true</v></c><c t=\"e\"><v>#N/A</v></c><c t=\"s\"><v>5</v></c>"
       "<c t=\"zz\"><v>4</v></c></row>",
       "TRUE,,,4"},
      // Unusable references fall back to the position after the last cell.
      {"<row r=\"0\"><c r=\"XFE1\"><v>1</v></c><c r=\"B\"><v>2</v></c></row>", "1,2"},
      {"<row><c r=\"A3\"><v>1</v></c></row><row><c><v>2</v></c></row>", "1|2"},
      {"<row><c><v>1</v></c></row><!-- <row><c><v>9</v></c></row> --><?pi x?><row/>"
       "<row><c><v>3</v></c></row>",
       "1||3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    const auto bytes = package(c.sheet);
    const Workbook book = read_xlsx(bytes);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(dump(book, book.sheets[0]), c.grid);
  }
}

TEST(XlsxReader, ASheetPartLargerThanOnePieceReadsAcrossThePieceBoundaries) {
  // Over 3 MiB of sheet XML: tags, entities, CDATA, comments and texts
  // fall across the 1 MiB pieces the part is inflated in.
  std::string sheet;
  // A row with a five-digit number takes 195 bytes, which does not divide 1 MiB, so the boundaries
  // fall at different places within a row.
  constexpr int rows = 30'000;
  for (int r = 1; r <= rows; ++r) {
    const std::string n = std::to_string(r);
    sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>a&amp;b " + n +
             "</t></is></c><!-- yorum --><c r=\"B" + n + "\"><v>" + n +
             ".5</v></c><c r=\"C" + n + "\" t=\"inlineStr\"><is><t><![CDATA[<" + n +
             ">]]></t></is></c></row>";
  }
  // Guards the test itself: a shorter row text could otherwise shrink the part until too few
  // boundaries are crossed.
  ASSERT_GT(sheet.size(), 3u << 20);
  const auto bytes = package(sheet);
  const Workbook book = read_xlsx(bytes);
  const Grid& grid = book.sheets.at(0).grid;
  ASSERT_EQ(grid.row_count(), static_cast<std::size_t>(rows));
  // ASSERT stops at the first wrong row, where EXPECT could report thousands.
  for (int r = 0; r < rows; ++r) {
    const std::string n = std::to_string(r + 1);
    ASSERT_EQ(book.text(grid.at(r, 0)), "a&b " + n);
    // Row index r holds the number r + 1 followed by ".5", hence r + 1.5.
    ASSERT_EQ(grid.at(r, 1).number, r + 1.5);
    ASSERT_EQ(book.text(grid.at(r, 2)), "<" + n + ">");
  }
}

TEST(XlsxReader, ColumnRangesGiveWidthsPerGridColumn) {
  // Ranges reaching left of the used range, a range inside it, a hidden one
  // and one without a width.
  const auto bytes = package(
      "</sheetData><cols><col min=\"1\" max=\"3\" width=\"12\"/><col min=\"5\" max=\"5\"/>"
      "<col min=\"6\" max=\"7\" width=\"4\" hidden=\"true\"/><col min=\"8\" max=\"99999\" "
      "width=\"8.5\"/></cols><sheetData><row><c r=\"B1\"><v>1</v></c><c r=\"I1\"><v>1</v></c>"
      "</row>");
  const Workbook book = read_xlsx(bytes);
  EXPECT_EQ(widths(book.sheets[0]), "12,12,-,-,-,-,8.5,8.5");
}

TEST(XlsxReader, StylesResolveBuiltInAndCustomFormats) {
  // A cell's s attribute indexes cellXfs alone. The xf in cellStyleXfs would shift each index by
  // one if it were counted, and the format in dxfs must not reach the table. Id 14 is built in,
  // but the file's own code for it wins.
  const std::string styles =
      "<styleSheet><numFmts><numFmt numFmtId=\"14\" formatCode=\"dd.mm.yyyy\"/>"
      "<numFmt numFmtId=\"200\" formatCode=\"0.0%\"/></numFmts>"
      "<cellStyleXfs><xf numFmtId=\"10\"/></cellStyleXfs>"
      "<cellXfs><xf/><xf numFmtId=\"14\"/><xf numFmtId=\"200\"/><xf numFmtId=\"21\"/>"
      "<xf numFmtId=\"22\"/><xf numFmtId=\"4\"/><xf numFmtId=\"999\"/></cellXfs>"
      "<dxfs><dxf><numFmt numFmtId=\"201\" formatCode=\"yyyy\"/></dxf></dxfs></styleSheet>";
  // A cell without s uses entry 0, and s="77" lies past the seven entries; both end up as General,
  // like the undefined id 999.
  const auto bytes = package(
      "<row><c><v>1</v></c><c s=\"1\"><v>1</v></c><c s=\"2\"><v>1</v></c><c s=\"3\"><v>1</v></c>"
      "<c s=\"4\"><v>1</v></c><c s=\"5\"><v>1</v></c><c s=\"6\"><v>1</v></c><c "
      "s=\"77\"><v>1</v></c>"
      "</row>",
      styles, "<workbookPr date1904=\"true\"/>");
  const Workbook book = read_xlsx(bytes);
  const auto row = book.sheets[0].grid.row(0);
  ASSERT_EQ(row.size(), 8u);
  const NumberKind kinds[] = {NumberKind::general, NumberKind::date,      NumberKind::percent,
                              NumberKind::time,    NumberKind::date_time, NumberKind::other,
                              NumberKind::general, NumberKind::general};
  const char* codes[] = {"General",     "dd.mm.yyyy", "0.0%",    "h:mm:ss",
                         "m/d/yy h:mm", "#,##0.00",   "General", "General"};
  for (std::size_t i = 0; i < row.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(row[i].number_kind, kinds[i]);
    EXPECT_EQ(format_of(book, row[i]), codes[i]);
  }
  // 1904 system: dates move, times and plain numbers do not.
  EXPECT_EQ(dump(book, book.sheets[0]), "1,1463,1,1,1463,1,1,1");
  // Each distinct code is in the table once.
  EXPECT_EQ(book.number_formats.size(), 6u);
}

TEST(XlsxReader, RefusesWhatIsNotAWorkbookPackage) {
  EXPECT_EQ(error_of(as_bytes("merhaba")), "Excel dosyası bozuk: ZIP paketi değil.");
  EXPECT_EQ(error_of(as_bytes("")), "Excel dosyası bozuk: ZIP paketi değil.");
  // A sound ZIP package without a workbook gets its own message, apart from input that is no ZIP
  // at all.
  zip::Writer writer({});
  writer.add("word/document.xml", "<w/>");
  const auto docx = writer.finish();
  EXPECT_EQ(error_of(docx), "Excel dosyası bozuk: çalışma kitabı bölümü bulunamadı.");
  const auto encrypted = fixture("encrypted_password.xlsx");
  EXPECT_EQ(error_of(encrypted), "Dosya parola korumalı; parolasız kaydedip yeniden gönderin.");
  // A document type declaration is refused outright, and with it the entity it declares.
  const auto doctype = package("</sheetData><!DOCTYPE x [<!ENTITY a \"b\">]><sheetData>");
  // Only the common part of the message is checked, so the detail about the XML may change.
  EXPECT_NE(error_of(doctype).find("Excel dosyası bozuk"), std::string::npos);
  // The attribute's quote is never closed, so the tag runs to the end of the part.
  const auto open_tag = package("<row><c r=\"A1");
  EXPECT_NE(error_of(open_tag).find("Excel dosyası bozuk"), std::string::npos);
}

TEST(XlsxReader, BoundsCellsAndNeverCrashesOnTruncation) {
  ReadLimits limits;
  limits.max_cells_per_sheet = 10;
  // Two cells, well under the limit of 10, but the rectangle from A1 to XFD1048576 has 16384 *
  // 1048576 places. The bound must therefore hold for the grid's area, and be checked before the
  // grid is filled.
  const auto far = package(
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
      "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>");
  EXPECT_THROW(read_xlsx(far, limits), Error);

  const auto bytes = fixture("libreoffice_formula_cached_value.xlsx");
  // Starts with an empty input and steps through cuts in headers, compressed data and directory;
  // each may end in Error but in no other exception.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 97) {
    const Bytes part(bytes.data(), cut);
    try {
      read_xlsx(part);
    } catch (const Error&) {
    }
  }
}

}  // namespace
}  // namespace lib::workbook
