// RTF tables and SYLK, the two text formats read_workbook now takes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"
#include "test_text.hpp"

namespace lib::workbook {
namespace {

using test_text::dump_cells;
using test_text::fixture_bytes;
using test_text::merges_text;

std::string fixture(const std::string& name) {
  const auto bytes = fixture_bytes("rtf/" + name);
  return {bytes.begin(), bytes.end()};
}

// A document in code page 1254 around `body`.
std::string doc(std::string_view body) {
  return "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n" + std::string(body) +
         "}";
}

// One row of two cells 1000 twips wide each.
std::string row(std::string_view a, std::string_view b) {
  return "\\trowd\\cellx1000\\cellx2000\\pard\\intbl " + std::string(a) + "\\cell " +
         std::string(b) + "\\cell\\row\\pard\n";
}

// All sheets: "name: cells" joined by " / ".
std::string dump_all(const Workbook& wb) {
  std::string out;
  for (const Sheet& s : wb.sheets) {
    if (!out.empty()) out += " / ";
    out += s.name + ": " + dump_cells(wb, s);
  }
  return out;
}

std::string error_of(std::string_view rtf, const ReadLimits& limits = {}) {
  try {
    read_rtf(rtf, limits);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(RtfReader, ReadsLibreOfficeTables) {
  const Workbook wb = read_workbook(as_bytes(fixture("libreoffice-two-tables.rtf")));
  ASSERT_EQ(wb.sheets.size(), 2u);
  const Sheet& first = wb.sheets[0];
  EXPECT_EQ(first.name, "Sheet1");
  // The header is as wide as three cells below it; the vertically merged
  // cell keeps its text on top and the one under it empty.
  EXPECT_EQ(dump_cells(wb, first),
            "'Başlık ğüşıöçİ',.,.,'Not'|"
            "'Dikey','Ayşe','Çağrı\nİkinci satır','85'|"
            ".,'Işık','Gül','90'");
  EXPECT_EQ(merges_text(first), "0:0-0:2 1:0-2:0 ");
  ASSERT_EQ(first.column_widths.size(), 4u);
  EXPECT_NEAR(*first.column_widths[0], 706.0 / 15 / 7, 1e-9);
  // Numbers stay text, as in the other text formats.
  EXPECT_EQ(wb.sheets[1].name, "Sheet2");
  EXPECT_EQ(dump_cells(wb, wb.sheets[1]), "'Kod','Sayı'|'01','12,5'");
  EXPECT_EQ(merges_text(wb.sheets[1]), "");
}

TEST(RtfReader, DecodesText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // \'hh in the document's code page, and in a Turkish font's.
      {doc(row("\\'fd\\'f0\\'de", "a\\'")), "'ığŞ','a'"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset162 Arial Tur;}}" + row("\\'fd", "{\\f1\\'fd}") +
           "}",
       "'ý','ı'"},
      // \uN skips \ucN stand-in characters, whatever their form; a group's
      // \uc ends with it.
      {doc(row("\\u351?a", "{\\uc2\\u287\\'3f\\'3fb}\\u305?c")), "'şa','ğbıc'"},
      {doc(row("\\uc0\\u304 x", "\\uc1\\u305?\\par y")), "'İx','ı\ny'"},
      // Raw 8-bit text is in the code page, unless the file is valid UTF-8.
      {doc(row("\xFD\xF0", "\xC4\xB1")), "'ığ','Ä±'"},
      {doc(row("ığ", "\\'fd")), "'ığ','ı'"},
      // Negative values count from 65536; surrogate pairs join; a lone half
      // becomes U+FFFD.
      {doc(row("\\u-1279?", "\\u-10179?\\u-8704?")), "'\xEF\xAC\x81','\xF0\x9F\x98\x80'"},
      {doc(row("\\u-10179?x", "\\u-8704?")), "'\xEF\xBF\xBDx','\xEF\xBF\xBD'"},
      // Escapes, line breaks, tabs, spaces at the ends.
      {doc(row("\\{a\\}\\\\ \\tab b", "  one\\line two \\par\\par ")), "'{a}\\  b','one\ntwo'"},
      {doc(row("x\\~y\\_z", "\\emdash\\lquote q\\rquote")), "'x y-z','—‘q’'"},
  };
  for (const auto& [rtf, expected] : cases) {
    const Workbook wb = read_rtf(rtf);
    EXPECT_EQ(wb.sheets.empty() ? "" : dump_cells(wb, wb.sheets[0]), expected) << rtf;
  }
}

TEST(RtfReader, SkipsWhatIsNotCellText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Field instructions go, their results stay.
      {doc(row("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt bağ}}",
               "{\\field{\\fldinst PAGE}{\\fldrslt 3}}")),
       "'bağ','3'"},
      // Unknown \* groups, pictures, headers, footnotes.
      {doc("{\\header bir başlık\\par}" +
           row("{\\*\\unknown gizli}a{\\pict\\pngblip 89504e47}",
               "b{\\footnote\\pard dipnot}{\\*\\bkmkstart x}")),
       "'a','b'"},
      // \binN skips N raw bytes, braces and backslashes among them.
      {doc(row("{\\*\\blob\\bin5 }{\\}x}a", "{\\pict\\bin3 \\\\{}b")), "'a','b'"},
      {doc(row("a\\bin0 b", "c")), "'ab','c'"},
  };
  for (const auto& [rtf, expected] : cases) {
    const Workbook wb = read_rtf(rtf);
    EXPECT_EQ(wb.sheets.empty() ? "" : dump_cells(wb, wb.sheets[0]), expected) << rtf;
  }
}

TEST(RtfReader, SplitsTablesAtParagraphs) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Consecutive rows make one table, a paragraph between makes two, even
      // an empty one.
      {doc(row("a", "b") + row("c", "d")), "Sheet1: 'a','b'|'c','d'"},
      {doc(row("a", "b") + "Arada\\par " + row("c", "d")), "Sheet1: 'a','b' / Sheet2: 'c','d'"},
      {doc(row("a", "b") + "\\par " + row("c", "d")), "Sheet1: 'a','b' / Sheet2: 'c','d'"},
      // Rows may repeat their definition after the cells, as Word writes them.
      {doc("\\trowd\\cellx1000\\pard\\intbl{a\\cell}{\\trowd\\cellx1000\\row}"
           "\\pard\\intbl{b\\cell}{\\trowd\\cellx1000\\row}\\pard\\par"),
       "Sheet1: 'a'|'b'"},
      // A row without \row keeps its cells, at a paragraph or the end.
      {doc(row("a", "b") + "\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\par\\pard son\\par"),
       "Sheet1: 'a','b'|'c','d'"},
      {doc(row("a", "b") + "\\pard\\intbl c\\cell d"), "Sheet1: 'a','b'|'c','d'"},
      // Writers that leave \intbl out; \itap0 does not end a table paragraph.
      {doc("\\trowd\\cellx1000 a\\cell\\row\\trowd\\cellx1000 b\\cell\\row\\pard son\\par"),
       "Sheet1: 'a'|'b'"},
      {doc("\\trowd\\cellx1000\\pard\\intbl\\itap0 a\\par b\\cell\\row"), "Sheet1: 'a\nb'"},
      // No table at all: no sheet.
      {doc("\\pard Sadece metin.\\par"), ""},
      {"{\\rtf1}", ""},
  };
  for (const auto& [rtf, expected] : cases) {
    EXPECT_EQ(dump_all(read_rtf(rtf)), expected) << rtf;
  }
}

TEST(RtfReader, MergesCellsByFlagsAndBoundaries) {
  // \clmgf/\clmrg across, \clvmgf/\clvmrg down; a row with one wide cell
  // spans the columns its boundary covers; a row indented by \trleft starts
  // in the column its left edge falls in.
  const std::string rtf = doc(
      "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clmrg\\cellx3000\\pard\\intbl Başlık\\cell\\cell\\cell\\row\n"
      "\\trowd\\clvmgf\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl Dikey\\cell b\\cell c\\cell\\row\n"
      "\\trowd\\clvmrg\\cellx1000\\cellx3000\\pard\\intbl\\cell geniş\\cell\\row\n"
      "\\trowd\\clvmrg\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl\\cell e\\cell f\\cell\\row\n"
      "\\trowd\\trleft1000\\cellx2000\\cellx3000\\pard\\intbl g\\cell h\\cell\\row\\pard\\par");
  const Workbook wb = read_rtf(rtf);
  ASSERT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(dump_cells(wb, wb.sheets[0]),
            "'Başlık'|'Dikey','b','c'|.,'geniş'|.,'e','f'|.,'g','h'");
  EXPECT_EQ(merges_text(wb.sheets[0]), "0:0-0:2 2:1-2:2 1:0-3:0 ");
}

TEST(RtfReader, FlattensNestedTables) {
  // As Word writes a table in a cell: nested cells end with \nestcell, the
  // nested row's definition sits in \*\nesttableprops, and \nonesttables
  // holds text for readers without nesting.
  const auto nested_row = [](std::string_view a, std::string_view b) {
    return "\\pard\\intbl\\itap2 " + std::string(a) + "\\nestcell " + std::string(b) +
           "\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\cellx900\\nestrow}"
           "{\\nonesttables\\par}\n";
  };
  const std::string rtf = doc("\\trowd\\cellx1000\\cellx2000\\pard\\intbl Dış\\par " +
                              nested_row("x", "y") + nested_row("z", "w") +
                              "\\pard\\intbl\\cell son\\cell\\row\\pard\\par");
  const Workbook wb = read_rtf(rtf);
  ASSERT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(dump_cells(wb, wb.sheets[0]), "'Dış\nx y\nz w','son'");
  EXPECT_EQ(merges_text(wb.sheets[0]), "");
}

TEST(RtfReader, FailsClearlyOnBrokenOrHugeInput) {
  ReadLimits small;
  small.max_cells_per_sheet = 3;
  std::string deep = "{\\rtf1";
  for (int i = 0; i < 300; ++i) deep += "{";
  const std::string truncated = "RTF dosyası yarıda kesilmiş; dosyayı yeniden kaydedip gönderin.";
  const std::vector<std::tuple<std::string, ReadLimits, std::string>> cases = {
      {deep, {}, "RTF dosyasında iç içe gruplar çok derin: en çok 256 düzey okunuyor."},
      {doc(row("a", "b")).substr(0, 80), {}, truncated},
      {"{\\rtf1 a\\", {}, truncated},
      {"{\\rtf1 \\bin99 ab}", {}, truncated},
      {"{\\rtf1\\" + std::string(33, 'a') + " }", {}, "RTF dosyası bozuk: çok uzun bir denetim sözcüğü var."},
      {"{\\rtf1\\cellx12345678901 }", {}, "RTF dosyası bozuk: bir denetim sözcüğünün sayısı çok büyük."},
      {doc(row("a", "b") + row("c", "d")), small, "Sayfa çok büyük: 3 hücreden fazlası okunmuyor."},
      {"{\\rtf", small, truncated},
      {"hello", {}, "Dosya geçerli bir RTF belgesi değil."},
  };
  for (const auto& [rtf, limits, expected] : cases) {
    EXPECT_EQ(error_of(rtf, limits), expected) << rtf;
  }
  // Within the limits: the longest word and parameter the format allows,
  // a parameter at the edge of 32 bits, and text after the document's end.
  EXPECT_EQ(dump_all(read_rtf("{\\rtf1\\" + std::string(32, 'a') + "\\cellx-2147483648 " +
                              row("a", "b") + "}garbage{{{")),
            "Sheet1: 'a','b'");
}

TEST(SylkReader, ReadsLibreOfficeExport) {
  const Workbook wb = read_workbook(as_bytes(fixture("libreoffice-sheet.slk")));
  ASSERT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(wb.sheets[0].name, "Sheet1");
  EXPECT_EQ(dump_cells(wb, wb.sheets[0]),
            "'Ad','Sayı','Not'|'Ayşe Işık','12.5','metin; noktalı virgül'|'Çağrı','-3'");
}

TEST(SylkReader, KeepsPositionAndSkipsWhatItDoesNotRead) {
  // Y and X stay until changed, F records move them too, error values are
  // empty, formulas give their cached value, bytes outside UTF-8 are
  // windows-1254.
  const Workbook wb = read_sylk(
      "ID;PWXL;N;E\r\nP;PGeneral\r\nC;Y2;X1;K\"\xFD\"\r\nC;X2;K#N/A\r\nF;P0;FG0G;X3\r\n"
      "C;K7;ER1C1+1\r\nC;Y3;X1;KTRUE\r\nE\r\nC;Y9;X9;K\"after end\"\r\n");
  EXPECT_EQ(dump_cells(wb, wb.sheets.at(0)), "'ı',.,'7'|'TRUE'");
  EXPECT_THROW(read_sylk("ID;P\nC;Y0;X1;K1\n"), Error);
  EXPECT_THROW(read_sylk("ID;P\nC;Y1;X99999;K1\n"), Error);
  EXPECT_THROW(read_sylk("ID;P\nC;Y1x;X1;K1\n"), Error);
}

}  // namespace
}  // namespace lib::workbook
