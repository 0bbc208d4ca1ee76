/*
 * Exercises read_xls on saved fixture files, on record streams built by hand and on damaged input.
 * The hand-made tests append records to a Stream, fill in each sheet's offset once its position is
 * known, and wrap the bytes with compound_file; one_sheet_workbook does this for the single-sheet
 * case. Results are checked with text_at and expect_number, whose rows and columns are grid
 * coordinates counted from the sheet's used range. Failures go through error_of, which turns a
 * thrown lib::Error into its message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"

namespace {

using lib::workbook::CellKind;
using lib::workbook::NumberKind;
using lib::workbook::read_xls;
using lib::workbook::Sheet;
using lib::workbook::Visibility;
using lib::workbook::Workbook;
using Bytes = std::vector<std::uint8_t>;

Bytes fixture(const std::string& name) {
  const std::string path = std::string(LORVEK_FIXTURES_DIR) + "/workbook/xls/" + name;
  std::ifstream in(path, std::ios::binary);
  // Throwing here names the missing path; without it the reader would get zero bytes and the test
  // would fail with a misleading message about an empty file.
  if (!in) throw std::runtime_error("missing fixture " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- building workbook streams by hand, for what no program writes ----

void put16(Bytes& out, unsigned v) {
  // Little-endian, as BIFF and compound files store numbers: 0x0809 becomes 09 08. Bits above the
  // sixteenth are dropped without notice.
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put_double(Bytes& out, double v) {
  // Going through the integer bits gives the same IEEE 754 byte order on any host: 1.0 ends in F0
  // 3F.
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  put32(out, static_cast<std::uint32_t>(bits));
  put32(out, static_cast<std::uint32_t>(bits >> 32));
}
void put_text(Bytes& out, const std::string& bytes) {
  // Raw bytes with no length, terminator or conversion, so callers write the length themselves and
  // pass characters as "\xE7" rather than as UTF-8.
  out.insert(out.end(), bytes.begin(), bytes.end());
}
// The value part of a NUMBER record.
Bytes number(double v) {
  // These eight bytes follow the six of row, column and XF that Stream::cell writes, which makes a
  // NUMBER body 14 bytes long.
  Bytes out;
  put_double(out, v);
  return out;
}

// Collects a workbook stream record by record. bytes.size() is at once the length so far and the
// stream offset of the next record, which bound_sheet and patch_offset rely on.
struct Stream {
  Bytes bytes;
  void record(unsigned type, const Bytes& body) {
    put16(bytes, type);
    // The length field has 16 bits and nothing is split here; a test that wants CONTINUE records
    // writes them itself.
    put16(bytes, static_cast<unsigned>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
  }
  // The versions used are 0x0600 for BIFF8 and 0x0500 for BIFF5; the kinds are 0x0005 for the
  // workbook globals, 0x0010 for a worksheet and 0x0020 for a chart.
  void bof(unsigned version, unsigned kind) {
    Bytes body;
    put16(body, version);
    put16(body, kind);
    body.resize(16);
    record(0x0809, body);
  }
  void eof() { record(0x000A, {}); }
  // A BOUNDSHEET whose offset is patched in later; returns where it goes.
  std::size_t bound_sheet(const std::string& name, std::uint8_t state = 0) {
    // Four zero bytes hold the place of the substream offset, which is not known until the globals
    // are complete.
    Bytes body(4);
    // 0 is a visible sheet, 1 a hidden one and 2 a very hidden one.
    body.push_back(state);
    body.push_back(0);
    // A one-byte count of characters, so a name must stay within 255 bytes.
    body.push_back(static_cast<std::uint8_t>(name.size()));
    body.push_back(0);  // 8-bit characters
    put_text(body, name);
    record(0x0085, body);
    // The offset field opens the body, so its position is the end of the stream less the body.
    // After a lone 20-byte BOF, "Sayfa1" has a 14-byte body ending at 38, which gives 24.
    return bytes.size() - body.size();
  }
  // Points the BOUNDSHEET at `at` to what comes next.
  void patch_offset(std::size_t at) {
    // Must be called directly before the sheet's bof(), since the current end of the stream is
    // taken as the sheet's start.
    Bytes offset;
    put32(offset, static_cast<std::uint32_t>(bytes.size()));
    // The position is kept as an index because an iterator would not survive the vector growing in
    // between.
    std::copy(offset.begin(), offset.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }
  void cell(unsigned type, unsigned row, unsigned column, const Bytes& rest, unsigned xf = 0) {
    Bytes body;
    // Row, column and XF index open each cell record written here; the rest depends on the type.
    // The XF index need not exist, and one test uses that.
    put16(body, row);
    put16(body, column);
    put16(body, xf);
    body.insert(body.end(), rest.begin(), rest.end());
    record(type, body);
  }
};

// A version 3 compound file holding one stream, padded to leave the mini
// stream out of it.
Bytes compound_file(Bytes stream, const std::string& name = "Workbook") {
  // A stream below the cutoff of 4096 bytes would have to live in the mini stream, which this file
  // does not have. Even an empty stream therefore becomes 4096 zero bytes, and the directory
  // records the padded size.
  if (stream.size() < 4096) stream.resize(4096);
  // Rounds up to whole sectors: 4096 bytes take 8, 4097 take 9. The single FAT sector has 128
  // entries and two are taken, so the stream can have at most 126 sectors, or 64,512 bytes.
  const std::size_t sectors = (stream.size() + 511) / 512;
  Bytes out(512, 0);
  const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(out.data(), signature, 8);
  auto at16 = [&](std::size_t pos, unsigned v) {
    out[pos] = static_cast<std::uint8_t>(v);
    out[pos + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  auto at32 = [&](std::size_t pos, std::uint32_t v) {
    at16(pos, v & 0xFFFF);
    at16(pos + 2, v >> 16);
  };
  // Minor and major version, the little-endian mark, then sector sizes as powers of two: 9 for
  // 512-byte sectors and 6 for 64-byte mini sectors.
  at16(0x18, 0x3E);
  at16(0x1A, 3);
  at16(0x1C, 0xFFFE);
  at16(0x1E, 9);
  at16(0x20, 6);
  at32(0x2C, 1);           // FAT sectors
  at32(0x30, 1);           // first directory sector
  at32(0x38, 4096);        // mini stream cutoff
  at32(0x3C, 0xFFFFFFFE);  // no mini FAT
  at32(0x44, 0xFFFFFFFE);  // no DIFAT sectors
  // The 109 header slots list the FAT sectors: the first names sector 0, the rest are marked free.
  for (std::size_t i = 0; i < 109; ++i) at32(0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
  // Sector 0: the FAT; sector 1: the directory; then the stream.
  Bytes fat;
  // Entry 0 marks sector 0 as belonging to the FAT itself; entry 1 ends the directory's chain
  // after its one sector.
  put32(fat, 0xFFFFFFFD);
  put32(fat, 0xFFFFFFFE);
  for (std::size_t i = 0; i < sectors; ++i) {
    // Stream sector i is file sector 2 + i, so its entry points to 3 + i. Eight sectors give
    // entries 2 to 9 holding 3, 4 and so on up to 9, then the end mark.
    put32(fat, i + 1 == sectors ? 0xFFFFFFFE : static_cast<std::uint32_t>(3 + i));
  }
  // Filling with 0xFF turns the unused entries into 0xFFFFFFFF, the mark of a free sector.
  fat.resize(512, 0xFF);
  out.insert(out.end(), fat.begin(), fat.end());
  Bytes directory(512, 0);
  auto entry = [&](std::size_t index, const std::string& entry_name, std::uint8_t type,
                   std::uint32_t child, std::uint32_t start, std::uint32_t size) {
    // Directory entries are 128 bytes each, four to a sector.
    std::uint8_t* e = directory.data() + 128 * index;
    // Names are stored as UTF-16LE; the high bytes are already zero, so this works for ASCII names
    // only.
    for (std::size_t i = 0; i < entry_name.size(); ++i)
      e[2 * i] = static_cast<std::uint8_t>(entry_name[i]);
    // The length is in bytes and counts the terminating null: "Workbook" gives 18.
    e[64] = static_cast<std::uint8_t>(2 * entry_name.size() + 2);
    // 5 is the root storage and 2 a stream; the 1 after it colours the node black in the
    // directory's tree.
    e[66] = type;
    e[67] = 1;
    std::memset(e + 68, 0xFF, 8);  // no siblings
    std::memcpy(e + 76, &child, 4);
    std::memcpy(e + 116, &start, 4);
    std::memcpy(e + 120, &size, 4);
  };
  // The root's child is entry 1. It has no data of its own, as there is no mini stream, so its
  // chain ends at once with size 0.
  entry(0, "Root Entry", 5, 1, 0xFFFFFFFE, 0);
  entry(1, name, 2, 0xFFFFFFFF, 2, static_cast<std::uint32_t>(stream.size()));
  // The two unused entries also need their sibling and child links set to "none", because zero
  // would point at the root.
  for (std::size_t i = 2; i < 4; ++i) std::memset(directory.data() + 128 * i + 68, 0xFF, 12);
  out.insert(out.end(), directory.begin(), directory.end());
  stream.resize(sectors * 512);
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

// A BIFF8 workbook of one sheet: `globals` adds records after the BOF,
// `cells` the sheet's records.
template <typename Globals, typename Cells>
Bytes one_sheet_workbook(Globals globals, Cells cells) {
  // With no extra globals, the BOF takes bytes 0 to 19, the BOUNDSHEET 20 to 37 and the EOF 38 to
  // 41, so the offset is patched to 42, where the sheet's BOF is written next.
  Stream s;
  s.bof(0x0600, 0x0005);
  globals(s);
  const std::size_t at = s.bound_sheet("Sayfa1");
  s.eof();
  s.patch_offset(at);
  s.bof(0x0600, 0x0010);
  cells(s);
  s.eof();
  return compound_file(s.bytes);
}

// An empty result means nothing was thrown. Other exception types are not caught and fail the test
// by themselves.
std::string error_of(const Bytes& bytes) {
  try {
    read_xls(bytes);
  } catch (const lib::Error& e) {
    return e.what();
  }
  return "";
}

// ---- what LibreOffice and Gnumeric write ----

std::string text_at(const Workbook& book, const Sheet& sheet, std::size_t r, std::size_t c) {
  const auto& cell = sheet.grid.at(r, c);
  // The marker makes a cell of the wrong kind show up as a readable mismatch, and texts are looked
  // up only for text cells.
  return cell.kind == CellKind::text ? std::string(book.text(cell)) : "<not text>";
}

void expect_number(const Workbook& book, const Sheet& sheet, std::size_t r, std::size_t c,
                   double value, NumberKind kind, const std::string& format) {
  // The checks below report lines of this shared helper, so the trace is what tells which cell
  // failed.
  SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c));
  const auto& cell = sheet.grid.at(r, c);
  // Leaves only this helper on failure, so the caller goes on to its other cells; the numeric
  // fields are not compared for another kind.
  ASSERT_EQ(cell.kind, CellKind::number);
  EXPECT_DOUBLE_EQ(cell.number, value);
  EXPECT_EQ(cell.number_kind, kind);
  EXPECT_EQ(book.number_formats.at(cell.format), format);
}

// The same workbook saved by LibreOffice (BIFF8) and Gnumeric (BIFF8, and
// BIFF5 in code page 1254); LibreOffice escapes format codes.
void expect_values_workbook(const Workbook& book, bool escaped_formats) {
  // The sheets are indexed directly below, so a wrong count has to stop the function here.
  ASSERT_EQ(book.sheets.size(), 3u);
  const Sheet& values = book.sheets[0];
  EXPECT_EQ(values.name, "Değerler");
  EXPECT_EQ(book.sheets[1].name, "Gizli");
  EXPECT_EQ(book.sheets[1].visibility, Visibility::hidden);
  EXPECT_EQ(text_at(book, book.sheets[1], 0, 0), "gizli sayfa");
  EXPECT_EQ(book.sheets[2].name, "Kaydırılmış");

  EXPECT_EQ(values.visibility, Visibility::visible);
  EXPECT_EQ(values.grid.row_count(), 7u);
  EXPECT_EQ(values.grid.column_count(), 10u);
  EXPECT_EQ(text_at(book, values, 0, 1), "Sayı");
  EXPECT_EQ(text_at(book, values, 1, 0), "Çağrı Öğüt Işık İş Şü");
  EXPECT_EQ(text_at(book, values, 2, 0), "satır 1\nsatır 2");
  const auto date = escaped_formats ? "dd\\.mm\\.yyyy" : "dd.mm.yyyy";
  const auto date_time = escaped_formats ? "dd\\.mm\\.yyyy\\ hh:mm" : "dd.mm.yyyy hh:mm";
  expect_number(book, values, 1, 1, 42, NumberKind::general, "General");
  expect_number(book, values, 1, 2, 45366, NumberKind::date, date);
  // 13.75 hours as a fraction of a day is 13:45; the 8.5 / 24 added to a date below is 08:30.
  expect_number(book, values, 1, 3, 13.75 / 24, NumberKind::time, "hh:mm");
  expect_number(book, values, 1, 4, 0.25, NumberKind::percent, "0%");
  expect_number(book, values, 2, 2, 45366 + 8.5 / 24, NumberKind::date_time, date_time);
  // Thirty seconds of the day's 86,400; the bracketed elapsed-hours code still counts as a time.
  expect_number(book, values, 2, 3, 30.0 / 86400, NumberKind::time, "[h]:mm:ss");
  expect_number(book, values, 2, 4, 0.125, NumberKind::percent, "0.00%");
  // Formulas as their cached values; errors empty.
  expect_number(book, values, 1, 5, 84, NumberKind::general, "General");
  expect_number(book, values, 2, 5, 4.5, NumberKind::general, "General");
  EXPECT_EQ(text_at(book, values, 1, 6), "Çağrı Öğüt Işık İş Şü!");
  EXPECT_EQ(text_at(book, values, 2, 6), "satır");
  EXPECT_EQ(values.grid.at(1, 7).kind, CellKind::boolean);
  EXPECT_TRUE(values.grid.at(1, 7).boolean);
  EXPECT_EQ(values.grid.at(2, 7).kind, CellKind::boolean);
  EXPECT_FALSE(values.grid.at(2, 7).boolean);
  EXPECT_TRUE(values.grid.at(1, 8).is_empty());
  EXPECT_TRUE(values.grid.at(2, 8).is_empty());
  // A blank row stays in place.
  EXPECT_TRUE(values.grid.row(3).empty());
  // Compared exactly, not within a tolerance. 536870912 is 2^29, one more than the largest integer
  // the 30 bits of an RK number can hold.
  const double row5[] = {123456789, 12.34, -0.5, 1e100, -7, 536870912, 0.1};
  for (std::size_t c = 0; c < 7; ++c) {
    EXPECT_EQ(values.grid.at(4, c).number, row5[c]) << c;
  }
  expect_number(book, values, 4, 1, 12.34, NumberKind::other, "#,##0.00");
  EXPECT_EQ(text_at(book, values, 6, 0), "Birleşik başlık");
  EXPECT_EQ(text_at(book, values, 0, 9), "gizli sütun");

  ASSERT_EQ(values.merges.size(), 1u);
  EXPECT_EQ(values.merges[0].first_row, 6u);
  EXPECT_EQ(values.merges[0].last_row, 6u);
  EXPECT_EQ(values.merges[0].first_column, 0u);
  EXPECT_EQ(values.merges[0].last_column, 2u);
  ASSERT_EQ(values.column_widths.size(), 10u);
  // Column widths are compared loosely, and value_or(0) lets a missing width fail the check
  // instead of dereferencing an empty optional.
  EXPECT_NEAR(values.column_widths[0].value_or(0), 30, 0.1);
  EXPECT_NEAR(values.column_widths[1].value_or(0), 12, 0.1);
  // Hiding a column removes only its width; its text was read at row 0, column 9 above.
  EXPECT_FALSE(values.column_widths[9].has_value());  // hidden

  // Used range from C3: origin given, merges clipped into grid coordinates.
  const Sheet& shifted = book.sheets[2];
  // C3 is row 2, column 2 counted from zero, and merges lose the same amounts: grid rows 2 to 3
  // and columns 0 to 2 are C5:E6 on the sheet.
  EXPECT_EQ(shifted.origin_row, 2u);
  EXPECT_EQ(shifted.origin_column, 2u);
  EXPECT_EQ(text_at(book, shifted, 0, 0), "ilk");
  EXPECT_EQ(shifted.grid.at(1, 1).number, 5);
  ASSERT_EQ(shifted.merges.size(), 1u);  // A1:B2 lies outside the used range
  EXPECT_EQ(shifted.merges[0].first_row, 2u);
  EXPECT_EQ(shifted.merges[0].first_column, 0u);
  EXPECT_EQ(shifted.merges[0].last_row, 3u);
  EXPECT_EQ(shifted.merges[0].last_column, 2u);
}

TEST(XlsReaderFiles, OneWorkbookFromThreeWriters) {
  const struct {
    const char* file;
    bool escaped_formats;
  } files[] = {{"biff8_values.xls", true},
               {"biff8_gnumeric_values.xls", false},
               {"biff5_cp1254_values.xls", false}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    expect_values_workbook(read_xls(fixture(f.file)), f.escaped_formats);
  }
}

// The same bytes read as code page 1254 would give the sheet name "Şığ", so the code page has to
// come from the file.
TEST(XlsReaderFiles, Biff5InCodePage1252) {
  const Workbook book = read_xls(fixture("biff5_cp1252.xls"));
  ASSERT_EQ(book.sheets.size(), 1u);
  EXPECT_EQ(book.sheets[0].name, "Þýð");
  EXPECT_EQ(text_at(book, book.sheets[0], 0, 0), "Þórður Ýr ðæ");
}

// For the same day a serial of the 1904 system is 1462 lower than one of the 1900 system, so this
// date counts as 43904 there. Only numbers with a date format may be shifted.
TEST(XlsReaderFiles, Date1904WorkbookGivesSerialsOfThe1900System) {
  const Workbook book = read_xls(fixture("biff8_date1904.xls"));
  const Sheet& sheet = book.sheets.at(0);
  EXPECT_EQ(sheet.grid.at(0, 0).number, 45366);  // 2024-03-15
  EXPECT_EQ(sheet.grid.at(0, 0).number_kind, NumberKind::date);
  EXPECT_EQ(sheet.grid.at(1, 0).number, 42);  // not a date: unchanged
}

std::string base36(unsigned i) {
  std::string text;
  // Digits are put in front, lowest first, and the loop body runs at least once so that 0 gives
  // "0"; 35 gives "z" and 36 gives "10".
  do {
    text.insert(text.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36]);
    i /= 36;
  } while (i != 0);
  return text;
}

TEST(XlsReaderFiles, SharedStringsAcrossContinueRecords) {
  // 12,000 short strings and two long ones (8-bit and 16-bit) split inside
  // their characters, over more than a dozen CONTINUE records.
  const Workbook book = read_xls(fixture("biff8_long_sst.xls"));
  const Sheet& sheet = book.sheets.at(0);
  ASSERT_EQ(sheet.grid.row_count(), 3000u);
  for (unsigned i = 0; i < 12000; ++i) {
    // "ş" does not fit into 8 bits, so each tenth string has to be stored as 16-bit characters
    // among 8-bit neighbours.
    const std::string expected = i % 10 ? base36(i) : "ş" + base36(i);
    // Asserting stops at the first mismatch; one misread string tends to shift those after it and
    // would flood the output.
    ASSERT_EQ(text_at(book, sheet, i / 4, i % 4), expected) << i;
  }
  std::string ascii, turkish;
  // 10,000 characters here and 10,500 below, both longer than one BIFF8 record can hold.
  for (int i = 0; i < 1000; ++i) ascii += "abcdefghij";
  for (int i = 0; i < 1500; ++i) turkish += "çğıöşüİ";
  EXPECT_EQ(text_at(book, sheet, 0, 5), ascii);
  EXPECT_EQ(text_at(book, sheet, 1, 5), turkish);
  // Shared strings are pooled once, not once per cell.
  EXPECT_LT(book.texts.size(), 12010u);
}

TEST(XlsReaderFiles, PasswordProtectedWorkbookIsRefused) {
  EXPECT_EQ(error_of(fixture("biff8_password.xls")),
            "Dosya parola korumalı; parolasız kaydedip yeniden gönderin.");
}

// ---- hand-made records ----

std::uint32_t rk_int(std::int32_t v, bool times100) {
  // Bits 2 to 31 hold the signed integer, bit 1 marks it as an integer and bit 0 asks for division
  // by 100. 42 is stored as 170; 1234 with times100 is stored as 4939 and reads as 12.34. The
  // value must fit into 30 signed bits.
  return (static_cast<std::uint32_t>(v) << 2) | 2 | (times100 ? 1 : 0);
}
// Keeps only the upper half of the double, whose two lowest bits serve as flags, so it suits
// values with few mantissa bits. 1.5 is 0x3FF80000; with times100 it becomes 0x3FF80001 and reads
// as 0.015.
std::uint32_t rk_double(double v, bool times100) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return static_cast<std::uint32_t>(bits >> 32) | (times100 ? 1 : 0);
}

TEST(XlsReaderRecords, RkNumbersInAllFourForms) {
  const struct {
    std::uint32_t rk;
    double value;
  } cases[] = {{rk_int(42, false), 42},         {rk_int(-7, false), -7},
               {rk_int(1234, true), 12.34},     {rk_int(-536870912, false), -536870912},
               {rk_double(1.5, false), 1.5},    {rk_double(1.5, true), 0.015},
               {rk_double(-2.25, false), -2.25}};
  const auto bytes = one_sheet_workbook([](Stream&) {},
                                        [&](Stream& s) {
                                          for (std::size_t i = 0; i < std::size(cases); ++i) {
                                            Bytes rk;
                                            put32(rk, cases[i].rk);
                                            // Each case gets its own row in column 0; the MULRK
                                            // record below adds to row 0 beside the first case.
                                            s.cell(0x027E, static_cast<unsigned>(i), 0, rk);
                                          }
                                          // MULRK: row 0, columns 1-2, one XF index and RK per
                                          // cell, last column.
                                          Bytes mul;
                                          put16(mul, 0);
                                          put16(mul, 1);
                                          put16(mul, 0);
                                          put32(mul, rk_int(5, false));
                                          put16(mul, 0);
                                          // 250 with the division flag is the 2.5 expected in
                                          // column 2.
                                          put32(mul, rk_int(250, true));
                                          put16(mul, 2);
                                          s.record(0x00BD, mul);
                                        });
  const Workbook book = read_xls(bytes);
  const Sheet& sheet = book.sheets.at(0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Exact equality: 1234 divided by 100 has to give the very double that the literal 12.34
    // gives.
    EXPECT_EQ(sheet.grid.at(i, 0).number, cases[i].value) << i;
  }
  EXPECT_EQ(sheet.grid.at(0, 1).number, 5);
  EXPECT_EQ(sheet.grid.at(0, 2).number, 2.5);
}

// An SST from pieces: the first one the SST record, the others CONTINUE ones.
void sst_with_continues(Stream& s, const std::vector<Bytes>& pieces) {
  // The caller chooses where the records break; at least one piece is required.
  s.record(0x00FC, pieces[0]);
  for (std::size_t i = 1; i < pieces.size(); ++i) s.record(0x003C, pieces[i]);
}

TEST(XlsReaderRecords, SharedStringsSkipRunsAndPhoneticsAndResumeWithNewWidth) {
  Bytes first;
  put32(first, 0xFFFFFFFF);  // declared counts that would exhaust memory if trusted
  put32(first, 0xFFFFFFFF);
  // 0: "ab" + "ç" with two rich-text runs and a 6-byte phonetic block, the
  // runs split across the record boundary.
  put16(first, 3);
  // 0x08 announces rich-text runs and 0x04 a phonetic block; the low bit is clear, so characters
  // are 8-bit. The run count and the phonetic size follow, ahead of the characters.
  first.push_back(0x0C);
  put16(first, 2);
  put32(first, 6);
  put_text(first, "ab\xE7");
  // Two runs take eight bytes: six here and two at the start of the next record. No option byte
  // comes between them, because one is repeated only when the break falls inside the characters.
  put32(first, 0x00010000);
  put16(first, 0x0003);
  Bytes second;
  put16(second, 0x0001);
  put_text(second, "PHONET");
  // 1: "xyğz": 8-bit "xy", then resumes 16-bit in the next record.
  put16(second, 4);
  second.push_back(0x00);
  put_text(second, "xy");
  Bytes third;
  // The fresh option byte switches to 16 bits for the two characters still owed of four. Reading
  // it as text, or keeping the old width, would garble this string and those after it.
  third.push_back(0x01);
  put16(third, 0x011F);
  put16(third, 'z');
  // 2: a string starting right at a record start, without an option byte.
  Bytes fourth;
  put16(fourth, 2);
  fourth.push_back(0x00);
  put_text(fourth, "ok");
  const auto bytes = one_sheet_workbook(
      [&](Stream& s) {
        sst_with_continues(s, {first, second, third, fourth});
      },
      [](Stream& s) {
        for (unsigned i = 0; i < 4; ++i) {
          Bytes index;
          put32(index, i);
          s.cell(0x00FD, 0, i, index);
        }
      });
  const Workbook book = read_xls(bytes);
  const Sheet& sheet = book.sheets.at(0);
  EXPECT_EQ(text_at(book, sheet, 0, 0), "abç");
  EXPECT_EQ(text_at(book, sheet, 0, 1), "xyğz");
  EXPECT_EQ(text_at(book, sheet, 0, 2), "ok");
  EXPECT_TRUE(sheet.grid.at(0, 3).is_empty());  // index past the table
}

Bytes formula(double value) {
  // The result is followed by two bytes of flags, four unused bytes and the length of the
  // formula's tokens, here zero.
  Bytes rest;
  put_double(rest, value);
  put16(rest, 0);
  put32(rest, 0);
  put16(rest, 0);  // empty formula
  return rest;
}
Bytes special_formula(std::uint8_t type, std::uint8_t value) {
  // FF FF at the end marks a result that is not a number; read as a double these bytes would be a
  // NaN. The first byte tells text (0), boolean (1), error (2) or empty text (3), and the third
  // holds the value.
  Bytes rest = {type, 0, value, 0, 0, 0, 0xFF, 0xFF};
  put16(rest, 0);
  put32(rest, 0);
  put16(rest, 0);
  return rest;
}

TEST(XlsReaderRecords, FormulaResults) {
  const auto bytes = one_sheet_workbook(
      [](Stream&) {},
      [](Stream& s) {
        s.cell(0x0006, 0, 0, formula(2.5));
        // Type 0 promises a STRING record with the text, so the reader has to remember this cell
        // until the record arrives.
        s.cell(0x0006, 0, 1, special_formula(0, 0));
        s.record(0x04BC, Bytes(10));  // a shared formula between the cell and its text
        Bytes text;
        put16(text, 5);
        text.push_back(0);
        put_text(text, "sonu\xE7");
        s.record(0x0207, text);
        s.cell(0x0006, 0, 2, special_formula(1, 1));
        s.cell(0x0006, 0, 3, special_formula(2, 0x07));  // #DIV/0!
        s.cell(0x0006, 0, 4, special_formula(3, 0));     // empty text
        s.cell(0x0006, 0, 5, special_formula(0, 0));     // its STRING never comes
        s.cell(0x0203, 0, 6, number(7));
        // By now a NUMBER cell has followed the formula in column 5, so that formula no longer
        // waits and must stay empty.
        s.record(0x0207, text);  // a stray STRING fills nothing
        // The first byte is the value and the second tells whether it is a boolean (0) or an error
        // code (1).
        Bytes boolerr = {1, 0};
        s.cell(0x0205, 1, 0, boolerr);
        boolerr = {0x2A, 1};  // #N/A
        s.cell(0x0205, 1, 1, boolerr);
      });
  const Workbook book = read_xls(bytes);
  const Sheet& sheet = book.sheets.at(0);
  EXPECT_EQ(sheet.grid.at(0, 0).number, 2.5);
  EXPECT_EQ(text_at(book, sheet, 0, 1), "sonuç");
  EXPECT_EQ(sheet.grid.at(0, 2).kind, CellKind::boolean);
  EXPECT_TRUE(sheet.grid.at(0, 2).boolean);
  EXPECT_TRUE(sheet.grid.at(0, 3).is_empty());
  EXPECT_TRUE(sheet.grid.at(0, 4).is_empty());
  EXPECT_TRUE(sheet.grid.at(0, 5).is_empty());
  EXPECT_EQ(sheet.grid.at(0, 6).number, 7);
  EXPECT_EQ(sheet.grid.at(1, 0).kind, CellKind::boolean);
  EXPECT_TRUE(sheet.grid.at(1, 1).is_empty());
}

TEST(XlsReaderRecords, SheetsAreFoundByTheirOffsetsAndChartsAreSkipped) {
  Stream s;
  s.bof(0x0600, 0x0005);
  const std::size_t first = s.bound_sheet("Bir");
  const std::size_t second = s.bound_sheet(
      "\xDE"
      "ki",
      2);
  s.eof();
  // The second sheet's substream comes first, with an embedded chart.
  s.patch_offset(second);
  s.bof(0x0600, 0x0010);
  s.cell(0x0203, 0, 0, number(2));
  s.bof(0x0600, 0x0020);
  s.cell(0x0203, 5, 5, number(2));
  // The first EOF closes the chart and the second the worksheet; a reader that stopped being in
  // the chart too late or too early would misplace what follows.
  s.eof();
  s.eof();
  s.patch_offset(first);
  s.bof(0x0600, 0x0010);
  s.cell(0x0203, 0, 0, number(1));
  s.eof();
  const Workbook book = read_xls(compound_file(s.bytes));
  ASSERT_EQ(book.sheets.size(), 2u);
  EXPECT_EQ(book.sheets[0].name, "Bir");
  EXPECT_EQ(book.sheets[0].grid.at(0, 0).number, 1);
  EXPECT_EQ(book.sheets[1].name, "Þki");  // 8-bit characters are Latin-1
  EXPECT_EQ(book.sheets[1].visibility, Visibility::very_hidden);
  EXPECT_EQ(book.sheets[1].grid.at(0, 0).number, 2);
  // Shows that the chart's own cell at row 5, column 5 did not reach the sheet.
  EXPECT_EQ(book.sheets[1].grid.cell_count(), 1u);
}

TEST(XlsReaderRecords, ColumnInfoWidthsAndHiddenRanges) {
  const auto bytes = one_sheet_workbook(
      [](Stream&) {},
      [](Stream& s) {
        // Ranges are inclusive and widths are in 1/256 of a character. The third entry overrides
        // the first for column 1: (5 * 256 + 128) / 256 is 5.5. Flag 1 hides column 2, so its
        // width of 20 is not reported.
        const struct {
          unsigned first, last, width, flags;
        } infos[] = {{0, 1, 10 * 256, 0}, {2, 2, 20 * 256, 1}, {1, 1, 5 * 256 + 128, 0}};
        for (const auto& info : infos) {
          Bytes body;
          put16(body, info.first);
          put16(body, info.last);
          put16(body, info.width);
          put16(body, 15);
          put16(body, info.flags);
          put16(body, 0);
          s.record(0x007D, body);
        }
        // The cell in column 4 makes the list five columns long although columns 3 and 4 have no
        // width record; the one in column 0 keeps the grid starting at A, so list positions equal
        // sheet columns.
        s.cell(0x0203, 0, 4, number(1));
        s.cell(0x0203, 0, 0, number(1));
      });
  // Copies the sheet out, since the workbook returned by read_xls is a temporary that ends with
  // this statement.
  const Sheet sheet = read_xls(bytes).sheets.at(0);
  const std::vector<std::optional<double>> expected = {10, 5.5, std::nullopt, std::nullopt,
                                                       std::nullopt};
  EXPECT_EQ(sheet.column_widths, expected);
}

TEST(XlsReaderRecords, NumberFormatsFromFormatAndXfRecords) {
  const auto bytes = one_sheet_workbook(
      [](Stream& s) {
        Bytes format;
        // Custom format codes are numbered from 164. The 10 that follows is the length of
        // "dd.mm.yyyy".
        put16(format, 164);
        put16(format, 10);
        format.push_back(0);
        put_text(format, "dd.mm.yyyy");
        s.record(0x041E, format);
        for (unsigned id : {0u, 164u, 14u, 10u, 20u, 44u}) {  // XF 0..5
          Bytes xf;
          put16(xf, 0);
          // The format number is the second field of an XF record. Of those used here only 164 has
          // a FORMAT record; the codes expected for 14, 10 and 20 are built in.
          put16(xf, id);
          xf.resize(20);
          s.record(0x00E0, xf);
        }
      },
      [](Stream& s) {
        // Cell and XF share the index, and the seventh cell refers to an XF beyond the six
        // written.
        for (unsigned xf = 0; xf < 7; ++xf) {
          s.cell(0x0203, 0, xf, number(1), xf);
        }
      });
  const Workbook book = read_xls(bytes);
  const Sheet& sheet = book.sheets.at(0);
  expect_number(book, sheet, 0, 0, 1, NumberKind::general, "General");
  expect_number(book, sheet, 0, 1, 1, NumberKind::date, "dd.mm.yyyy");
  expect_number(book, sheet, 0, 2, 1, NumberKind::date, "m/d/yy");
  expect_number(book, sheet, 0, 3, 1, NumberKind::percent, "0.00%");
  expect_number(book, sheet, 0, 4, 1, NumberKind::time, "h:mm");
  expect_number(book, sheet, 0, 5, 1, NumberKind::general, "General");  // no code given
  expect_number(book, sheet, 0, 6, 1, NumberKind::general, "General");  // no such XF
}

// ---- bad input ----

TEST(XlsReaderErrors, DamagedOrForeignInputGivesTurkishMessages) {
  const std::string corrupt = "Excel dosyası bozuk";
  auto with_sheet_records = [](auto cells) { return one_sheet_workbook([](Stream&) {}, cells); };
  struct Case {
    const char* what;
    Bytes bytes;
    std::string message;
  };
  Bytes overlong = with_sheet_records([](Stream& s) { s.cell(0x0203, 0, 0, number(0)); });
  // The NUMBER record's length now reaches past the stream's end.
  for (std::size_t i = 1536; i + 4 < overlong.size(); ++i) {
    if (overlong[i] == 0x03 && overlong[i + 1] == 0x02 && overlong[i + 2] == 14) {
      overlong[i + 3] = 0x7F;
      break;
    }
  }
  Stream bare_biff4;
  bare_biff4.record(0x0409, {0, 0, 0x10, 0});
  Stream lone_worksheet;
  lone_worksheet.bof(0x0500, 0x0010);
  lone_worksheet.eof();
  Stream misplaced;
  misplaced.bof(0x0600, 0x0005);
  const std::size_t at = misplaced.bound_sheet("Kayıp");
  misplaced.eof();
  // The offset was never patched and is still zero, so setting its low byte makes it 240.
  misplaced.bytes[at] = 0xF0;  // offset 0xF0 lies inside the globals, not at a BOF
  // Many sheets pointing at one long substream would read it again and again.
  Stream shared;
  shared.bof(0x0600, 0x0005);
  std::vector<std::size_t> offsets;
  for (int i = 0; i < 200; ++i) offsets.push_back(shared.bound_sheet(std::to_string(i)));
  shared.eof();
  // No record is written between these calls, so all 200 sheets get the same offset. Reading each
  // would mean 400,000 cells from a file of about 40 KB.
  for (const std::size_t offset : offsets) shared.patch_offset(offset);
  shared.bof(0x0600, 0x0010);
  for (unsigned row = 0; row < 2000; ++row) shared.cell(0x0203, row, 0, number(row));
  shared.eof();
  // Each message is only a part of the expected error. Inputs without compound_file test the check
  // of the container itself; the others get past it to the stream's name or its records.
  const Case cases[] = {
      {"empty", {}, "Dosya boş (0 bayt)."},
      {"text", Bytes{'a', ';', 'b', '\n'}, "Dosya geçerli bir Excel (.xls) dosyası değil."},
      {"bare BIFF4", bare_biff4.bytes, "Excel 2.x–4.0"},
      {"BIFF4 in a compound file", compound_file(bare_biff4.bytes), "Excel 2.x–4.0"},
      {"a BIFF5 worksheet without globals", compound_file(lone_worksheet.bytes, "Book"), corrupt},
      {"no workbook stream", compound_file({}, "WordDocument"), "Word belgesi"},
      {"encrypted OOXML package", compound_file({}, "EncryptedPackage"), "parola korumalı"},
      {"no BOF", compound_file(Bytes{0x0A, 0, 0, 0}), corrupt},
      {"record past the end", overlong, corrupt},
      {"sheet offset", compound_file(misplaced.bytes), corrupt},
      {"one substream for many sheets", compound_file(shared.bytes), "defalarca"},
      {"short cell", with_sheet_records([](Stream& s) { s.record(0x0203, Bytes(6)); }), corrupt},
      {"string past its record", with_sheet_records([](Stream& s) {
         s.cell(0x0204, 0, 0, {200, 0, 0, 'a'});
       }),
       corrupt},
  };
  for (const Case& c : cases) {
    // A case that reads without an error gives an empty text, in which no message is found, so it
    // fails as well.
    EXPECT_NE(error_of(c.bytes).find(c.message), std::string::npos)
        << c.what << ": " << error_of(c.bytes);
  }
}

TEST(XlsReaderErrors, CellLimitBreachIsAnError) {
  const auto bytes = one_sheet_workbook([](Stream&) {},
                                        [](Stream& s) {
                                          // Two cells at opposite corners span 65,536 rows by 256
                                          // columns, over 16 million grid places. The limit of
                                          // 1000 must therefore act on the spanned area, not on
                                          // the number of cells stored.
                                          s.cell(0x0203, 0, 0, number(0));
                                          s.cell(0x0203, 65535, 255, number(0));
                                        });
  lib::workbook::ReadLimits limits;
  limits.max_cells_per_sheet = 1000;
  try {
    read_xls(bytes, limits);
    FAIL() << "no error";
  } catch (const lib::Error& e) {
    EXPECT_NE(std::string(e.what()).find("Sayfa çok büyük"), std::string::npos);
  }
}

}  // namespace
