/*
 * Checks write_xlsx from single XML parts up to a round trip through read_xlsx, and the rules for
 * sheet names. Several tests share sample_workbook(): its bytes must equal a stored file, its
 * parts are opened through Package and read as XML, and its values are read back. The ids, counts
 * and cell references they expect follow from the order in which the sample is built, so a change
 * to the sample means changing those tests and the stored file as well. Smaller workbooks made in
 * place cover refusals, fallbacks, the auto filter and large parts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/text/js_number.hpp"
#include "lib/text/utf16.hpp"
#include "lib/workbook/sheet_name.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/workbook/xlsx_writer.hpp"
#include "lib/xml/xml.hpp"
#include "lib/zip/reader.hpp"

namespace lib::workbook {
namespace {

const std::string k_fixtures = std::string(LORVEK_FIXTURES_DIR) + "/workbook/writer/";

// 32,766 "x" and then a surrogate pair that would straddle the cap.
std::string long_text() {
  std::string s(32766, 'x');
  s += "\xF0\x9F\x98\x80";  // U+1F600
  // The pair fills units 32,767 and 32,768, one past the cap, and the tail brings the whole to
  // 40,000 units.
  s += std::string(40000 - 32768, 'y');
  return s;
}

// The workbook the LibreOffice and openpyxl checks were run on (see
// check-with-libreoffice.sh next to sample.xlsx): every feature callers use.
OutputWorkbook sample_workbook() {
  OutputWorkbook book;
  // A fixed time for the archive entries and the properties; the current time would make the bytes
  // differ on each run.
  book.stamp = zip::dos_date_time(2026, 12, 15, 9, 30, 0);
  book.properties = {"Lorvek", "Lorvek", "2026-12-15T09:30:00Z"};
  Styles& st = book.styles;
  Font bold;
  bold.bold = true;
  bold.size = 12;
  bold.color = Color::theme(1);
  bold.family = 2;
  bold.scheme = "minor";
  // Ids follow the order of adding. A default font holds id 0, so this one gets 1.
  const std::uint32_t bold_font = st.add_font(bold);
  const std::uint32_t box = st.add_border(Border::thin_box());
  // Gets id 2, since a styles part starts with two fixed fills, none and gray125.
  const std::uint32_t yellow =
      st.add_fill({FillPattern::solid, Color::rgb(0xFFFF00), Color::indexed(64)});
  // Custom formats are numbered from 164, so the two codes here get 164 and 165.
  const std::uint32_t date = st.number_format("dd.mm.yyyy");
  const std::uint32_t percent = st.number_format("0.0%");
  EXPECT_EQ(st.number_format("dd.mm.yyyy"), date);  // one id per code

  Alignment centred{HorizontalAlignment::center, VerticalAlignment::center, true};
  Alignment top_wrap{HorizontalAlignment::general, VerticalAlignment::top, true};
  // The members are font, fill, border, number format and alignment, with 0 for the default.
  // Format 0 already exists, so these five become 1 to 5 in this order, and the styles test looks
  // up the header as number 2.
  const std::uint32_t data = st.add_cell_format({0, 0, box, 0, top_wrap});
  const std::uint32_t header = st.add_cell_format({bold_font, yellow, box, 0, centred});
  const std::uint32_t title = st.add_cell_format({bold_font, 0, 0, 0, centred});
  const std::uint32_t date_cell = st.add_cell_format({0, 0, box, date, top_wrap});
  const std::uint32_t percent_cell = st.add_cell_format({0, 0, box, percent, top_wrap});

  OutputSheet main;
  main.name = "Birleşik / Tablo";
  using C = OutputCell;
  // The values sit at the edges of what can be written: a sum that needs 17 digits, 1e21 where
  // exponents begin, negative zero, NaN and infinity. The text with control characters is split
  // into pieces because "\x01b" would be read as the single character 0x1B; its length of 9 counts
  // bytes, three of them for U+FFFE. "_x0041_" looks like an escape and has to come back as plain
  // text.
  main.rows = {
      {C::of_text("ÖĞRENCİ SAYILARI\nEkim 2026", title), C::styled_empty(title)},
      {C::of_text("Okul", header), C::of_text("Sayı", header), C::of_text("Oran", header),
       C::of_text("Tarih", header), C::of_text("Not", header)},
      {C::of_text("  Atatürk İlkokulu", data), C::of_number(0.1 + 0.2, data),
       C::of_number(0.25, percent_cell), C::of_number(46000, date_cell),
       C::of_text("satır 1\nsatır 2", data)},
      {C::of_text("Çağ Ortaokulu ", data), C::of_number(1e21, data),
       C::of_number(-0.0, percent_cell), C::of_number(45292, date_cell),
       C::of_boolean(true, data)},
      {C::of_text(std::string("a\x01" "b\x0B" "c\xEF\xBF\xBE" "d", 9), data),
       C::of_number(std::numeric_limits<double>::quiet_NaN(), data),
       C::of_number(-1.5e-7, percent_cell), C::of_text("_x0041_ & <b>", data),
       C::of_boolean(false, data)},
      {C::of_text("TOPLAM", header), C::of_number(123456789.125, header),
       C::of_number(std::numeric_limits<double>::infinity(), header), C::styled_empty(header),
       C::of_text("Okul", header)},
  };
  // First row, first column, last row, last column, from zero: the first is A1:E1, the last A7:A8.
  // D1:D2 shares D1 with the first, so the earlier merge wins.
  main.merges = {{0, 0, 0, 4}, {0, 3, 1, 3} /* overlaps: dropped */, {6, 1, 6, 1} /* one cell */,
                 {6, 0, 7, 0}};
  // This is row 7, the top of the merge A7:A8; row 8 has no cells of its own.
  main.rows.push_back({C::of_text("iki satırlık birleşik")});
  // Column D is left without a width and gets no entry in the file.
  main.column_widths = {30, 12, 10, std::nullopt, 40};
  main.row_heights = {36, 20};
  // The rows from 3 to 10 start without a height; only row 10 gets one next.
  main.row_heights.resize(10);
  main.row_heights[9] = 5;  // a height past the last row
  // Only the width is fitted, so the sheet may run to as many pages down as it needs.
  main.page_setup.fit_to_width = 1;
  main.page_setup.paper_size = k_paper_a4;
  main.page_setup.orientation = Orientation::landscape;
  main.page_setup.margins = PageMargins{0.4, 0.4, 0.5, 0.5, 0.3, 0.3};
  book.sheets.push_back(std::move(main));

  OutputSheet second;
  second.name = "BİRLEŞİK / TABLO";  // the same name ignoring case
  // "Okul" is used here for the third time, on another sheet, to show that shared strings serve
  // the whole workbook.
  second.rows = {{C::of_text(long_text())}, {C::of_text("Okul"), C::of_number(7)}};
  book.sheets.push_back(std::move(second));

  OutputSheet third;
  // Nothing is left once the outer apostrophes go, so the name falls back to the sheet's position,
  // Sayfa3.
  third.name = "''";
  third.visibility = Visibility::hidden;
  third.rows = {{C::of_text("gizli")}};
  book.sheets.push_back(std::move(third));
  return book;
}

// A file that cannot be opened gives an empty vector, so a comparison with it fails instead of
// throwing.
std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parts of a written package, parsed.
struct Package {
  explicit Package(std::vector<std::uint8_t> b) : bytes(std::move(b)), archive(bytes) {}
  std::string text(std::string_view part) {
    const zip::Entry* entry = archive.find(part);
    // Names the part in the test's output, where going on would read through a null pointer.
    if (!entry) throw std::runtime_error("no part " + std::string(part));
    return archive.read_text(*entry);
  }
  pugi::xml_document xml(std::string_view part) { return xml::parse(text(part)); }

  // Declared before archive because members are initialised in this order and archive is built
  // from these bytes; swapping the two would hand it an unset vector.
  std::vector<std::uint8_t> bytes;
  zip::Archive archive;
};

TEST(XlsxWriter, SampleIsTheFileCheckedWithLibreOfficeAndOpenpyxl) {
  const std::vector<std::uint8_t> bytes = write_xlsx(sample_workbook());
  const std::string path = k_fixtures + "sample.xlsx";
  // With the variable set, the file is replaced first and the comparison below then passes, so a
  // run like this says nothing about the output being right.
  if (std::getenv("LORVEK_UPDATE_FIXTURES")) {
    // The temporary stream closes at the end of the statement, so the data is on file before it is
    // read again.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // A change here means the new output has to go through the outside check
  // again: run check-with-libreoffice.sh --update.
  EXPECT_TRUE(bytes == read_file(path)) << "the writer's output differs from " << path;
}

TEST(XlsxWriter, SheetPartsHoldValuesAsWritten) {
  Package p(write_xlsx(sample_workbook()));
  const auto sheet = p.xml("xl/worksheets/sheet1.xml");
  const auto root = sheet.child("worksheet");
  // Searches by the r attribute at any depth. A reference that is not in the sheet gives a null
  // node, whose values read as empty strings and so fail a comparison with text.
  const auto cell = [&](const char* ref) {
    return root.child("sheetData").find_node([&](const pugi::xml_node& n) {
      return std::string_view(n.name()) == "c" && std::string_view(n.attribute("r").value()) == ref;
    });
  };
  // 0.1 + 0.2 needs all its digits to read back as the same double. Below, negative zero loses its
  // sign.
  EXPECT_STREQ(cell("B3").child_value("v"), "0.30000000000000004");
  EXPECT_STREQ(cell("B4").child_value("v"), "1e+21");
  EXPECT_STREQ(cell("C4").child_value("v"), "0");
  EXPECT_STREQ(cell("C5").child_value("v"), "-1.5e-7");
  EXPECT_STREQ(cell("B6").child_value("v"), "123456789.125");
  EXPECT_STREQ(cell("E4").attribute("t").value(), "b");
  EXPECT_STREQ(cell("E4").child_value("v"), "1");
  // Non-finite numbers: the cell keeps its style but holds nothing.
  EXPECT_TRUE(cell("B5").attribute("s"));
  EXPECT_FALSE(cell("B5").child("v"));
  EXPECT_FALSE(cell("C6").child("v"));
  // The range covers cells only: neither row 8, reached by a merge, nor row 10, which has just a
  // height, extends it.
  EXPECT_STREQ(root.child("dimension").attribute("ref").value(), "A1:E7");
  EXPECT_STREQ(root.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").value(), "1");
  const auto setup = root.child("pageSetup");
  EXPECT_STREQ(setup.attribute("paperSize").value(), "9");
  EXPECT_STREQ(setup.attribute("orientation").value(), "landscape");
  EXPECT_STREQ(setup.attribute("fitToWidth").value(), "1");
  // Zero leaves the number of pages down open; fitting works only together with the fitToPage
  // switch checked above.
  EXPECT_STREQ(setup.attribute("fitToHeight").value(), "0");
  EXPECT_STREQ(root.child("pageMargins").attribute("left").value(), "0.4");

  std::vector<std::string> merges;
  for (const auto& m : root.child("mergeCells").children("mergeCell")) {
    merges.push_back(m.attribute("ref").value());
  }
  // Two of the four merges remain, and the count attribute has to follow what was written, not
  // what was given.
  EXPECT_EQ(merges, (std::vector<std::string>{"A1:E1", "A7:A8"}));
  EXPECT_STREQ(root.child("mergeCells").attribute("count").value(), "2");

  std::vector<std::string> cols;
  for (const auto& c : root.child("cols").children("col")) {
    cols.push_back(std::string(c.attribute("min").value()) + ":" + c.attribute("width").value());
  }
  EXPECT_EQ(cols, (std::vector<std::string>{"1:30", "2:12", "3:10", "5:40"}));

  std::vector<std::string> rows;
  for (const auto& r : root.child("sheetData").children("row")) {
    rows.push_back(std::string(r.attribute("r").value()) + ":" + r.attribute("ht").value());
  }
  // Rows 8 and 9 have neither cells nor a height and are left out, while row 10 is written for its
  // height alone.
  EXPECT_EQ(rows, (std::vector<std::string>{"1:36", "2:20", "3:", "4:", "5:", "6:", "7:", "10:5"}));

  const auto workbook = p.xml("xl/workbook.xml");
  std::vector<std::string> names;
  for (const auto& s : workbook.child("workbook").child("sheets").children("sheet")) {
    names.push_back(std::string(s.attribute("name").value()) + "|" + s.attribute("state").value());
  }
  // The slash becomes "_" before names are compared, so the first two clash and the second gets a
  // number.
  EXPECT_EQ(names, (std::vector<std::string>{"Birleşik _ Tablo|", "BİRLEŞİK _ TABLO (2)|",
                                             "Sayfa3|hidden"}));
}

TEST(XlsxWriter, NumbersAreWrittenAsJavaScriptWritesThem) {
  // Few-decimal values take a shortcut; it must agree with the general rule.
  std::vector<double> values = {0.1, -0.1, 0.5, 1.1, 0.3, 2.675, 1e-6, 1.5e-6, 9.5e-7,
                                123456789012.345, 999999999999999.9, 1e15 + 0.5, 4.35,
                                0.000001, 5e-324, 1.7976931348623157e308, 1e21, 1e-7};
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(5);
  for (int i = 0; i < 4000; ++i) {
    // A whole number from -1,000,000 to 999,999.
    const double whole = static_cast<double>(random() % 2000000) - 1000000;
    // Dividing by 1 up to 10^9 gives values with at most nine decimals, the kind the shortcut is
    // for.
    values.push_back(whole / std::pow(10.0, static_cast<int>(random() % 10)));
    // Rounding errors add up here and give near misses such as 3 * 0.1 = 0.30000000000000004,
    // which the shortcut must not round to 0.3.
    values.push_back(whole * 0.1 + 0.01 * static_cast<double>(i % 100));
    double any;
    // Random bits reach the whole range of doubles, from tiny to huge.
    const std::uint64_t bits = random();
    std::memcpy(&any, &bits, sizeof any);
    // NaN and infinity are written without a value, so they would have no text to compare.
    if (std::isfinite(any)) values.push_back(any);
  }
  OutputSheet sheet;
  // One value per row keeps the rows in step with the index used below.
  for (const double v : values) sheet.rows.push_back({OutputCell::of_number(v)});
  SharedStrings strings;
  const auto doc = xml::parse(worksheet_xml(sheet, Styles{}, strings, false));
  std::size_t i = 0;
  for (const auto& row : doc.child("worksheet").child("sheetData").children("row")) {
    ASSERT_LT(i, values.size());
    EXPECT_EQ(row.child("c").child_value("v"), text::js_number_to_string(values[i])) << i;
    ++i;
  }
  // The check inside the loop catches surplus rows, this one missing rows.
  EXPECT_EQ(i, values.size());
}

TEST(XlsxWriter, SharedStringsAreCountedCutAndCleaned) {
  Package p(write_xlsx(sample_workbook()));
  const auto sst = p.xml("xl/sharedStrings.xml").child("sst");
  std::vector<std::string> texts;
  std::vector<bool> preserved;
  for (const auto& si : sst.children("si")) {
    texts.push_back(si.child_value("t"));
    preserved.push_back(std::string_view(si.child("t").attribute("xml:space").value()) ==
                        "preserve");
  }
  // "Okul" appears three times, as one entry.
  EXPECT_STREQ(sst.attribute("count").value(), "17");
  // The first sheet has 14 text cells, the second 2 and the third 1, which makes 17; the two
  // repeats of "Okul" leave 15 entries.
  EXPECT_EQ(sst.attribute("uniqueCount").as_ullong(), texts.size());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Okul"), 1);

  // Gives texts.size() for a text that is not there, so it has to be compared with the size before
  // it serves as an index.
  const auto at = [&](std::string_view t) {
    return std::find(texts.begin(), texts.end(), t) - texts.begin();
  };
  ASSERT_LT(at("ÖĞRENCİ SAYILARI\nEkim 2026"), texts.size());
  const auto spaced = at("  Atatürk İlkokulu");
  ASSERT_LT(spaced, texts.size());
  // Spaces at either end need the preserve mark, or a program reading the file may drop them;
  // other texts go without it.
  EXPECT_TRUE(preserved[spaced]);
  EXPECT_TRUE(preserved[at("Çağ Ortaokulu ")]);
  EXPECT_FALSE(preserved[at("Okul")]);
  EXPECT_LT(at("abcd"), texts.size());                  // forbidden characters gone
  EXPECT_LT(at("_x005F_x0041_ & <b>"), texts.size());  // escape-like text kept literal

  // The long text stops before the pair that would cross 32,767 code units.
  const auto longest = std::max_element(texts.begin(), texts.end(), [](auto& a, auto& b) {
    return a.size() < b.size();
  });
  // 32,766 units and not 32,767: half a pair would be no valid character, so the cut falls one
  // unit early.
  EXPECT_EQ(*longest, std::string(32766, 'x'));
}

TEST(XlsxWriter, StylesPartListsWhatCellsReferTo) {
  Package p(write_xlsx(sample_workbook()));
  const auto root = p.xml("xl/styles.xml").child("styleSheet");
  std::vector<std::string> formats;
  for (const auto& f : root.child("numFmts").children("numFmt")) {
    formats.push_back(std::string(f.attribute("numFmtId").value()) + "=" +
                      f.attribute("formatCode").value());
  }
  EXPECT_EQ(formats, (std::vector<std::string>{"164=dd.mm.yyyy", "165=0.0%"}));
  // The default font and the bold one.
  EXPECT_STREQ(root.child("fonts").attribute("count").value(), "2");
  // The two fixed fills come first, then the yellow one, which is why the header refers to fill 2.
  EXPECT_STREQ(root.child("fills").attribute("count").value(), "3");
  const auto fills = root.child("fills").children("fill");
  EXPECT_STREQ(std::next(fills.begin())->child("patternFill").attribute("patternType").value(),
               "gray125");
  // The default format and the five added ones.
  EXPECT_STREQ(root.child("cellXfs").attribute("count").value(), "6");
  const auto header = *std::next(root.child("cellXfs").children("xf").begin(), 2);
  EXPECT_STREQ(header.attribute("fontId").value(), "1");
  EXPECT_STREQ(header.attribute("fillId").value(), "2");
  EXPECT_STREQ(header.attribute("applyFill").value(), "1");
  EXPECT_STREQ(header.child("alignment").attribute("horizontal").value(), "center");
  EXPECT_STREQ(header.child("alignment").attribute("wrapText").value(), "1");
  const auto thin = *std::next(root.child("borders").children("border").begin());
  EXPECT_STREQ(thin.child("left").attribute("style").value(), "thin");
  EXPECT_STREQ(thin.child("bottom").attribute("style").value(), "thin");
}

TEST(XlsxWriter, RefusesWhatItCannotWrite) {
  // A workbook needs at least one sheet.
  EXPECT_THROW(write_xlsx(OutputWorkbook{}), Error);

  OutputWorkbook bad_style;
  bad_style.sheets.resize(1);
  // Style 7 does not exist, as only the default format is there.
  bad_style.sheets[0].rows = {{OutputCell::of_number(1, 7)}};
  EXPECT_THROW(write_xlsx(bad_style), Error);

  OutputWorkbook bad_font;
  // Added straight to the list, so the missing font 5 is found only on writing. It is refused
  // although no cell uses the format.
  bad_font.styles.cell_formats.push_back({5, 0, 0, 0, {}});
  bad_font.sheets.resize(1);
  EXPECT_THROW(write_xlsx(bad_font), Error);

  OutputWorkbook wide;
  wide.sheets.resize(1);
  // One more than the 16,384 columns a sheet can have.
  wide.sheets[0].rows = {std::vector<OutputCell>(16385)};
  EXPECT_THROW(write_xlsx(wide), Error);
}

TEST(XlsxWriter, UnknownCustomFormatIdIsGeneralAndHiddenActiveSheetIsShown) {
  OutputWorkbook book;
  // Takes index 1 after the default format. No code was registered for id 170, so the cell format
  // falls back to 0, General.
  book.styles.cell_formats.push_back({0, 0, 0, 170, {}});
  book.sheets.resize(2);
  // No sheet is visible, and Excel needs one that is. The first loses its hidden state in the
  // output, while the second keeps its own.
  book.sheets[0].visibility = Visibility::hidden;
  book.sheets[1].visibility = Visibility::very_hidden;
  book.sheets[0].rows = {{OutputCell::of_number(1, 1)}};
  Package p(write_xlsx(book));
  const auto xf = *std::next(p.xml("xl/styles.xml").child("styleSheet").child("cellXfs")
                                 .children("xf").begin());
  EXPECT_STREQ(xf.attribute("numFmtId").value(), "0");
  const auto workbook = p.xml("xl/workbook.xml");
  const auto sheets = workbook.child("workbook").child("sheets").children("sheet");
  EXPECT_STREQ(sheets.begin()->attribute("state").value(), "");
  EXPECT_STREQ(sheets.begin()->attribute("name").value(), "Sayfa1");
  EXPECT_STREQ(std::next(sheets.begin())->attribute("state").value(), "veryHidden");
  EXPECT_FALSE(p.archive.find("docProps/core.xml"));  // no properties given
}

TEST(XlsxWriter, AutoFilterSitsBetweenTheDataAndTheMerges) {
  OutputWorkbook book;
  book.sheets.resize(2);
  OutputSheet& s = book.sheets[0];
  s.name = "Ali'nin listesi";
  s.rows = {{OutputCell::of_text("Okul"), OutputCell::of_text("Sorun")},
            {OutputCell::of_text("A"), OutputCell::of_text("x")}};
  // Lies in row 4, below the data, so that a mergeCells element exists to check the order against.
  s.merges = {{3, 0, 3, 1}};
  // Becomes A1:H2. The range is written as given, even past the two columns that hold data.
  s.auto_filter = Range{0, 0, 1, 7};
  Package p(write_xlsx(book));
  const auto root = p.xml("xl/worksheets/sheet1.xml").child("worksheet");
  EXPECT_STREQ(root.child("autoFilter").attribute("ref").value(), "A1:H2");
  // The schema's order: sheetData, autoFilter, mergeCells.
  EXPECT_STREQ(root.child("autoFilter").previous_sibling().name(), "sheetData");
  EXPECT_STREQ(root.child("autoFilter").next_sibling().name(), "mergeCells");
  EXPECT_FALSE(p.xml("xl/worksheets/sheet2.xml").child("worksheet").child("autoFilter"));
  // The hidden name Excel keeps the range under, and LibreOffice needs.
  const auto names = p.xml("xl/workbook.xml").child("workbook").child("definedNames");
  ASSERT_EQ(std::distance(names.children().begin(), names.children().end()), 1);
  const auto name = names.child("definedName");
  EXPECT_STREQ(name.attribute("name").value(), "_xlnm._FilterDatabase");
  // Counts sheets from zero in workbook order, so this is the first sheet.
  EXPECT_STREQ(name.attribute("localSheetId").value(), "0");
  EXPECT_STREQ(name.attribute("hidden").value(), "1");
  // The name is quoted and its apostrophe doubled, as formulas require, and the reference is
  // absolute.
  EXPECT_STREQ(name.child_value(), "'Ali''nin listesi'!$A$1:$H$2");
}

TEST(XlsxWriter, RoundTripThroughTheReader) {
  const OutputWorkbook book = sample_workbook();
  const std::vector<std::uint8_t> bytes = write_xlsx(book);
  Workbook read;
  try {
    read = read_xlsx(bytes);
  } catch (const Error& e) {
    // Skips only on this one message, which says there is no reader yet; other errors fail the
    // test.
    if (std::string_view(e.what()) == "xlsx okuyucu henüz yok.") GTEST_SKIP() << e.what();
    throw;
  }
  ASSERT_EQ(read.sheets.size(), 3u);
  EXPECT_EQ(read.sheets[1].name, "BİRLEŞİK _ TABLO (2)");
  EXPECT_EQ(read.sheets[2].visibility, Visibility::hidden);
  const Sheet& s = read.sheets[0];
  // With the origin at A1, written row r and column c are the same in the grid, which the loop
  // below relies on.
  EXPECT_EQ(s.origin_row, 0u);
  EXPECT_EQ(s.origin_column, 0u);
  // Every written value reads back; cut and cleaned texts as written.
  const auto& rows = book.sheets[0].rows;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const OutputCell& w = rows[r][c];
      const Cell& got = s.grid.at(r, c);
      SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
      switch (w.kind) {
        case CellKind::number:
          // NaN and infinity are written as empty cells and have to read back as such.
          if (std::isfinite(w.number)) {
            ASSERT_EQ(got.kind, CellKind::number);
            // Negative zero comes back as plain zero.
            EXPECT_EQ(got.number, w.number == 0 ? 0.0 : w.number);
          } else {
            EXPECT_TRUE(got.is_empty());
          }
          break;
        case CellKind::text:
          ASSERT_EQ(got.kind, CellKind::text);
          // The same cleaning gives the expected text, "abcd" for the one with control characters.
          // "_x0041_" is escaped on writing and restored on reading.
          EXPECT_EQ(read.text(got), xml::clean_text(w.text));
          break;
        case CellKind::boolean:
          ASSERT_EQ(got.kind, CellKind::boolean);
          EXPECT_EQ(got.boolean, w.boolean);
          break;
        case CellKind::empty: EXPECT_TRUE(got.is_empty()); break;
      }
    }
  }
  EXPECT_EQ(s.grid.at(2, 3).number_kind, NumberKind::date);
  EXPECT_EQ(s.grid.at(2, 2).number_kind, NumberKind::percent);
  ASSERT_EQ(s.merges.size(), 2u);
  EXPECT_EQ(s.merges[0].last_column, 4u);
  // The count may be larger, but the two indexes used next must exist.
  ASSERT_GE(s.column_widths.size(), 5u);
  EXPECT_EQ(s.column_widths[0], 30.0);
  EXPECT_EQ(s.column_widths[4], 40.0);
  EXPECT_EQ(read.text(read.sheets[1].grid.at(0, 0)), std::string(32766, 'x'));
}

TEST(XlsxWriter, LargeSheetGoesIntoItsEntryInPiecesAndReadsBackWhole) {
  // Parts many times the writer's piece size; rows on both sides of every
  // piece's edge must read back.
  OutputWorkbook book;
  OutputSheet& sheet = book.sheets.emplace_back();
  sheet.name = "Liste";
  constexpr std::size_t rows = 20000;
  for (std::size_t r = 0; r < rows; ++r) {
    // Each text is different, so the shared strings part grows along with the sheet.
    sheet.rows.push_back({OutputCell::of_text("Öğrenci " + std::to_string(r)),
                          OutputCell::of_number(static_cast<double>(r) / 4)});
  }
  Package p(write_xlsx(book));
  // Guards the test itself: with smaller parts the output would not be split often enough to prove
  // anything.
  EXPECT_GT(p.text("xl/worksheets/sheet1.xml").size(), 8 * zip::TextEntry::k_piece);
  EXPECT_GT(p.text("xl/sharedStrings.xml").size(), 4 * zip::TextEntry::k_piece);
  const Workbook read = read_xlsx(p.bytes);
  const Grid& grid = read.sheets.at(0).grid;
  ASSERT_EQ(grid.row_count(), rows);
  for (const std::size_t r : {std::size_t{0}, rows / 2, rows - 1}) {
    EXPECT_EQ(read.text(grid.at(r, 0)), "Öğrenci " + std::to_string(r));
    EXPECT_EQ(grid.at(r, 1).number, static_cast<double>(r) / 4);
  }
}

TEST(SheetName, CleaningCases) {
  struct Case {
    const char* in;
    std::size_t position;
    const char* out;
  };
  // The position matters only when no name is left, as with "''" at 4, which gives Sayfa4. The
  // limit is 31 UTF-16 units: thirty digits and an apostrophe fit exactly, and the apostrophe goes
  // only because trimming comes after the cut. Thirty digits and a pair would make 32.
  const Case cases[] = {
      {"Öğrenci / Sayı: [Ekim]?*\\", 1, "Öğrenci _ Sayı_ _Ekim____"},
      {"'Takip'", 1, "Takip"},
      {"''", 4, "Sayfa4"},
      {"", 2, "Sayfa2"},
      {"\x01\x02", 3, "Sayfa3"},  // nothing left once forbidden characters go
      {"iki\nsatır\tad", 1, "iki_satır_ad"},
      {"Bir'in ad", 1, "Bir'in ad"},  // apostrophes inside stay
      {"1234567890123456789012345678901234567890", 1, "1234567890123456789012345678901"},
      // The cut would end on an apostrophe, which then goes too.
      {"123456789012345678901234567890'x", 1, "123456789012345678901234567890"},
      // 30 units and then a pair: the pair does not fit, so it goes whole.
      {"123456789012345678901234567890\xF0\x9F\x98\x80", 1, "123456789012345678901234567890"},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_sheet_name(c.in, c.position), c.out) << c.in;
}

TEST(SheetName, NamesAreMadeUniqueIgnoringCaseWithinTheLimit) {
  // "Liste (2)" arrives when "LİSTE (2)" has already taken that name, so it gets a number of its
  // own. Dotted and dotless i count as the same letter, which makes "lıste" the fourth.
  EXPECT_EQ(clean_sheet_names({"Liste", "LİSTE", "liste", "Liste (2)", "Özel", "ÖZEL", "lıste"}),
            (std::vector<std::string>{"Liste", "LİSTE (2)", "liste (3)", "Liste (2) (2)", "Özel",
                                      "ÖZEL (2)", "lıste (4)"}));
  EXPECT_EQ(clean_sheet_names({"Ад", "АД"}), (std::vector<std::string>{"Ад", "АД (2)"}));

  const std::string long_name = "12345678901234567890123456789\xF0\x9F\x98\x80";  // 31 units
  const auto names = clean_sheet_names({long_name, long_name});
  EXPECT_EQ(names[0], long_name);
  // The suffix takes 4 of the 31 units and leaves 27, so two digits and the pair give way to it.
  EXPECT_EQ(names[1], "123456789012345678901234567 (2)");
  EXPECT_LE(text::utf16_length(names[1]), k_max_sheet_name_length);

  std::vector<std::string> many(12, "Ayni");
  const auto numbered = clean_sheet_names(many);
  // The suffix grows to two digits when the numbers below ten are used up.
  EXPECT_EQ(numbered[11], "Ayni (12)");

  // The suffixed name is compared ignoring case too, so "TAKIP (2)" blocks 2 and the next free
  // number is 3.
  EXPECT_EQ(unique_sheet_name("takip", {"Takip", "TAKIP (2)"}), "takip (3)");
  EXPECT_EQ(unique_sheet_name("Yeni", {"Takip"}), "Yeni");
}

}  // namespace
}  // namespace lib::workbook
