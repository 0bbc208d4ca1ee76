/*
 * Checks read_xlsb against stored workbooks and against tiny packages assembled in memory. There
 * record() frames a type and a body, u32() and wide() fill the body, and package() zips the result
 * with the relationships that lead from the root to the workbook part and on to one sheet. A sheet
 * that reads is compared as one string, with commas between cells and bars between rows. A refusal
 * is compared by the message error_of() catches.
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

std::vector<std::uint8_t> fixture(const std::string& relative) {
  return test_text::fixture_bytes(relative);
}

std::string error_of(Bytes bytes) {
  try {
    read_xlsb(bytes);
  } catch (const Error& e) {
    return e.what();
  }
  // An empty string means the read succeeded, so a test that expects a message fails on it.
  return "";
}

const auto dump = test_text::dump_values;

// One BIFF12 record: type and size in 7-bit groups, then the body.
std::string record(std::uint32_t type, const std::string& body = "") {
  std::string out;
  // Both numbers go out lowest group first, with the top bit set while more follows: 129 becomes
  // 81 01.
  for (std::uint32_t value : {type, static_cast<std::uint32_t>(body.size())}) {
    // The body runs at least once, so a type or size of zero still takes one byte.
    do {
      const auto byte = static_cast<char>((value & 0x7F) | (value > 0x7F ? 0x80 : 0));
      out += byte;
      value >>= 7;
    } while (value);
  }
  return out + body;
}

// Least significant byte first, so 0xC0040000 is written 00 00 04 C0.
std::string u32(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// A character count, then two bytes per character. The zero high byte and the use of size() hold
// for ASCII only.
std::string wide(const std::string& ascii) {
  std::string out = u32(static_cast<std::uint32_t>(ascii.size()));
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// A package with one sheet whose part holds `sheet`.
std::vector<std::uint8_t> package(const std::string& sheet) {
  zip::Writer writer({});
  writer.add("_rels/.rels",
             "<Relationships><Relationship Id=\"r\" Type=\"http://x/officeDocument\" "
             "Target=\"xl/workbook.bin\"/></Relationships>");
  writer.add("xl/_rels/workbook.bin.rels",
             "<Relationships><Relationship Id=\"a\" Type=\"http://x/worksheet\" "
             "Target=\"s.bin\"/></Relationships>");
  // The first string has to match the relationship Id "a" above, which leads to s.bin; the second
  // is the sheet's name.
  writer.add("xl/workbook.bin", record(156, u32(0) + u32(1) + wide("a") + wide("S")));
  writer.add("xl/s.bin", sheet);
  return writer.finish();
}

TEST(XlsbReader, ReadsEveryCellRecordAndTheSheetList) {
  // Written record by record and checked to open in LibreOffice.
  const auto bytes = fixture("xlsb/python_biff12_records_sheets.xlsb");
  const Workbook book = read_xlsb(bytes);
  ASSERT_EQ(book.sheets.size(), 3u);
  EXPECT_EQ(book.sheets[0].name, "Veri");
  EXPECT_EQ(book.sheets[0].visibility, Visibility::visible);
  EXPECT_EQ(book.sheets[1].name, "Gizli");
  EXPECT_EQ(book.sheets[1].visibility, Visibility::hidden);
  EXPECT_EQ(book.sheets[2].name, "Çok Gizli");
  EXPECT_EQ(book.sheets[2].visibility, Visibility::very_hidden);
  EXPECT_EQ(dump(book, book.sheets[1]), "gizli");
  EXPECT_EQ(dump(book, book.sheets[2]), "1");

  const Sheet& s = book.sheets[0];
  EXPECT_EQ(s.origin_row, 1u);
  EXPECT_EQ(s.origin_column, 1u);
  // Errors (also as formula results) read empty; short cells follow the
  // previous cell, a short blank included.
  EXPECT_EQ(
      dump(book, s),
      "Başlık,satır\niki,TRUE|42,1.25,45352,0.25|3.5,ab,TRUE||7,8,9.5,kısa,FALSE,,paylaşılan");
  // Grid coordinates count from the origin, B2 here, so (1, 2) is D3.
  EXPECT_EQ(s.grid.at(1, 2).number_kind, NumberKind::date);
  EXPECT_EQ(book.number_formats[s.grid.at(1, 2).format], "dd.mm.yyyy");
  EXPECT_EQ(s.grid.at(1, 3).number_kind, NumberKind::percent);
  EXPECT_EQ(book.number_formats[s.grid.at(1, 3).format], "0%");
  EXPECT_EQ(s.grid.at(1, 0).number_kind, NumberKind::general);
  ASSERT_EQ(s.merges.size(), 1u);
  EXPECT_EQ(s.merges[0].first_row, 2u);
  EXPECT_EQ(s.merges[0].last_row, 3u);
  EXPECT_EQ(s.merges[0].first_column, 0u);
  EXPECT_EQ(s.merges[0].last_column, 0u);
  // One entry per grid column: the last row's seven cells set the width.
  ASSERT_EQ(s.column_widths.size(), 7u);
  EXPECT_EQ(s.column_widths[0], 25.0);
  EXPECT_FALSE(s.column_widths[3]);  // hidden
}

TEST(XlsbReader, Date1904WorkbookGivesSerialsOfThe1900System) {
  const auto bytes = fixture("xlsb/python_biff12_date1904.xlsb");
  const Workbook book = read_xlsb(bytes);
  ASSERT_EQ(book.sheets.size(), 1u);
  // The 1904 count runs 1462 days behind, so 45352 is 43890 there.
  EXPECT_EQ(dump(book, book.sheets[0]), "45352,10");
  EXPECT_EQ(book.sheets[0].grid.at(0, 0).number_kind, NumberKind::date);
}

TEST(XlsbReader, RecordStreamCases) {
  // Row header for row 0; the cell records after it belong to that row.
  const std::string row1 = record(0, u32(0));
  struct Case {
    std::string sheet;
    std::string grid;  // "!" + the start of the message for errors
  };
  // Cell bodies are column, style and RK value. 0xC0040000 is the upper half of a double, -1.25 *
  // 2 = -2.5; in 6 the second-lowest bit marks an integer, and 6 >> 2 = 1. The refused streams
  // hold a 16-byte size with one byte behind it, a type running into a third byte and a size
  // running into a fifth. Their explicit lengths keep the embedded zero bytes.
  const Case cases[] = {
      // Two-byte type (BrtBeginSheet), RK as a double's top bits (-2.5).
      {record(129) + row1 + record(2, u32(2) + u32(0) + u32(0xC0040000)), "-2.5"},
      // Short and unknown records skipped whole; a cell beyond the sheet dropped.
      {row1 + record(5, u32(0)) + record(999, "xyz") + record(2, u32(20000) + u32(0) + u32(6)) +
           record(2, u32(1) + u32(0) + u32(6)),
       "1"},
      // No row header yet: the cells have no row.
      {record(2, u32(0) + u32(0) + u32(6)), ""},
      {row1 + std::string("\x02\x10\x00", 3), "!Excel dosyası bozuk: ikili kayıt akışı"},
      {row1 + std::string("\x82\x81\x01\x00", 4), "!Excel dosyası bozuk: ikili kayıt akışı"},
      {row1 + std::string("\x02\x80\x80\x80\x80\x01", 6),
       "!Excel dosyası bozuk: ikili kayıt akışı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    const auto bytes = package(c.sheet);
    if (c.grid.starts_with("!")) {
      // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
      // rest of the message open.
      EXPECT_EQ(error_of(bytes).rfind(c.grid.substr(1), 0), 0u) << error_of(bytes);
      continue;
    }
    const Workbook book = read_xlsb(bytes);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(dump(book, book.sheets[0]), c.grid);
  }
}

TEST(XlsbReader, RefusesEncryptedAndDamagedFiles) {
  // An encrypted workbook is not a ZIP package, so it has to be recognised before the ZIP check
  // answers.
  const auto encrypted = fixture("xlsx/encrypted_password.xlsx");
  EXPECT_EQ(error_of(encrypted), "Dosya parola korumalı; parolasız kaydedip yeniden gönderin.");
  EXPECT_EQ(error_of(as_bytes("PK")), "Excel dosyası bozuk: ZIP paketi değil.");
  const auto bytes = fixture("xlsb/python_biff12_records_sheets.xlsb");
  // A cut file may read or throw Error; another exception type would escape and fail the test.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 61) {
    const Bytes part(bytes.data(), cut);
    try {
      read_xlsb(part);
    } catch (const Error&) {
    }
  }
}

}  // namespace
}  // namespace lib::workbook
