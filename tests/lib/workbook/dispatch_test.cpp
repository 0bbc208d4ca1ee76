// read_workbook picks the reader from the bytes; what no reader takes gets a
// clear message.
#include <gtest/gtest.h>

#include <string>

#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {
namespace {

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
  EXPECT_EQ(error_of("{\\rtf1\\ansi ...}"),
            "RTF tabloları okunamıyor; dosyayı Excel ya da Word biçiminde kaydedin.");
  EXPECT_EQ(error_of(std::string_view("\x09\x04\x06\x00\x00\x00\x10\x00", 8)),
            "Excel 2.x–4.0 biçimindeki dosyalar okunamıyor; dosyayı Excel'de açıp yeni biçimde "
            "(.xlsx) kaydedin.");
  EXPECT_EQ(error_of("ID;PWXL;N;E\r\nC;Y1;X1;K1\r\n"),
            "SYLK dosyaları okunamıyor; dosyayı Excel biçiminde kaydedin.");
}

TEST(ReadWorkbook, PlainTextIsDelimited) {
  const Workbook wb = read_workbook(as_bytes("\xEF\xBB\xBF" "ad;soyad\nAyşe;Yılmaz\n"));
  ASSERT_EQ(wb.sheets.size(), 1u);
  const Grid& g = wb.sheets[0].grid;
  ASSERT_EQ(g.row_count(), 2u);
  EXPECT_EQ(wb.text(g.at(0, 0)), "ad");
  EXPECT_EQ(wb.text(g.at(1, 1)), "Yılmaz");
}

}  // namespace
}  // namespace lib::workbook
