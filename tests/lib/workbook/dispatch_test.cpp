// read_workbook picks the reader from the bytes; what no reader takes gets a
// clear message.
#include <gtest/gtest.h>

#include <string>

#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {
namespace {

// Returns an empty string when reading succeeds. Only Error is caught, so an exception of an
// unrelated type fails the test instead of being compared as a message.
std::string error_of(std::string_view bytes) {
  try {
    read_workbook(as_bytes(bytes));
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(ReadWorkbook, UnreadableKindsFailWithAMessage) {
  EXPECT_EQ(error_of(""), "Dosya boş (0 bayt).");
  // The length is given because the data contains zero bytes; without it the view would end at the
  // first one.
  EXPECT_EQ(error_of(std::string_view("\x09\x04\x06\x00\x00\x00\x10\x00", 8)),
            "Excel 2.x–4.0 biçimindeki dosyalar okunamıyor; dosyayı Excel'de açıp yeni biçimde "
            "(.xlsx) kaydedin.");
  // Both groups are left open, which is what marks the file as cut short.
  EXPECT_EQ(error_of("{\\rtf1\\ansi {\\b"),
            "RTF dosyası yarıda kesilmiş; dosyayı yeniden kaydedip gönderin.");
}

TEST(ReadWorkbook, RtfAndSylkGoToTheirReaders) {
  // RTF after a byte-order mark and white space; without a table, no sheet.
  const Workbook rtf = read_workbook(as_bytes(
      "\xEF\xBB\xBF \r\n{\\rtf1\\ansi\\trowd\\cellx900\\pard\\intbl x\\cell\\row}"));
  ASSERT_EQ(rtf.sheets.size(), 1u);
  EXPECT_EQ(rtf.text(rtf.sheets[0].grid.at(0, 0)), "x");
  EXPECT_TRUE(read_workbook(as_bytes("{\\rtf1\\ansi metin\\par}")).sheets.empty());
  // SYLK counts rows and columns from 1, so Y1 and X1 land at grid position 0, 0.
  const Workbook sylk = read_workbook(as_bytes("ID;PWXL;N;E\r\nC;Y1;X1;K1\r\nE\r\n"));
  ASSERT_EQ(sylk.sheets.size(), 1u);
  EXPECT_EQ(sylk.text(sylk.sheets[0].grid.at(0, 0)), "1");
}

TEST(ReadWorkbook, PlainTextIsDelimited) {
  // The literal is split after the mark because a and d are hex digits and would otherwise extend
  // the last escape.
  const Workbook wb = read_workbook(as_bytes("\xEF\xBB\xBF" "ad;soyad\nAyşe;Yılmaz\n"));
  ASSERT_EQ(wb.sheets.size(), 1u);
  const Grid& g = wb.sheets[0].grid;
  // The final line break must not add a third, empty row.
  ASSERT_EQ(g.row_count(), 2u);
  // An exact match also shows that the byte-order mark is not kept in the first cell.
  EXPECT_EQ(wb.text(g.at(0, 0)), "ad");
  EXPECT_EQ(wb.text(g.at(1, 1)), "Yılmaz");
}

}  // namespace
}  // namespace lib::workbook
