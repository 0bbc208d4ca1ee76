/*
 * Cell references inside text are rewritten for rows that move, and each case is a table of text
 * before and after. One group covers an insertion: attribute lists, formulas without sheet
 * knowledge, and formulas where sheet names and string literals matter. The other group covers
 * formulas that are copied or moved to another place, where it matters whether a reference is
 * relative and which sheet it names.
 */
#include "app/sablon/kaydirma.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drv {
namespace {

// once is the input and sonra the text expected from it.
struct Durum {
  std::string once;
  std::string sonra;
};

// Rows from 10 on move down by 3 throughout, as when three rows are
// inserted above the last data row's successor.
constexpr std::uint32_t AT = 10;
// Row 10 is the first to move, so row 9 stays 9 and row 10 becomes 13.
constexpr std::uint32_t K = 3;

TEST(RefKay, AttributeListsMoveRowsFromTheInsertionOn) {
  // The XFD1048573 case lands exactly on 1048576, the last row a sheet can have.
  const std::vector<Durum> durumlar = {
      {"A1:B5 D7", "A1:B5 D7"},
      {"A1:C9", "A1:C9"},  // a range ending above the insertion does not grow here
      {"A1:C10", "A1:C13"},
      {"$A$10", "$A$13"},
      {"B12:D14 F9 AA100", "B15:D17 F9 AA103"},
      {"XFD1048573", "XFD1048576"},
      {"A:C 5:9", "A:C 5:9"},  // whole columns and rows are no cell references
      {"", ""},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(refKay(d.once, AT, K), d.sonra) << d.once;
}

TEST(FormulKay, RangesEndingAboveTheInsertionGrowAndSinglesMove) {
  // C5:C9 ends directly above the insertion and grows to C12 to take in the new rows, while
  // $B$2:$B$8 ends one row earlier and stays. A single C$9 does not move either. LOG10( and ATAN2(
  // look like references but are function names, and ABCD10 has one letter too many for a column.
  const std::vector<Durum> durumlar = {
      {"SUM(C5:C9)", "SUM(C5:C12)"},
      {"C12*2", "C15*2"},
      {"$C$12+C$9+$C10", "$C$15+C$9+$C13"},
      {"SUM(C10:C20)/C8", "SUM(C13:C23)/C8"},
      {"SUM($B$2:$B$8)", "SUM($B$2:$B$8)"},
      {"LOG10(C12)+ATAN2(A10,B1)", "LOG10(C15)+ATAN2(A13,B1)"},
      {"SUM(A:A)+SUM(10:12)", "SUM(A:A)+SUM(10:12)"},
      {"ABC10+ABCD10", "ABC13+ABCD10"},
      {"A10", "A13"},
      {"=A9:B9", "=A9:B12"},
      // Without knowing sheets or literals, both move.
      {"Notlar!B12&\"C12\"", "Notlar!B15&\"C15\""},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(formulKay(d.once, AT, K), d.sonra) << d.once;
}

TEST(FkS, OnlyThisSheetsReferencesMoveAndLiteralsStay) {
  struct SayfaDurumu {
    std::string once;
    // kendi tells whether the formula stands on the sheet whose rows move. Only then does a
    // reference without a sheet name belong to that sheet.
    bool kendi;
    std::string sonra;
  };
  // Several cases only resemble references to this sheet: [1]Sayfa1 lies in another workbook, 1E12
  // is a number, and a_C12 and x.C12 are parts of longer names. The doubled quotes in "x""C12" do
  // not end the literal, so the C12 inside it must stay.
  const std::vector<SayfaDurumu> durumlar = {
      {"SUM(C5:C9)", true, "SUM(C5:C12)"},
      {"C12*2", true, "C15*2"},
      {"C12*2", false, "C12*2"},
      {"Notlar!B12+B12", true, "Notlar!B12+B15"},
      {"IF(A12=\"C12\",\"x\"\"C12\",C12)", true, "IF(A15=\"C12\",\"x\"\"C12\",C15)"},
      {"Sayfa1!A12+'Sayfa1'!$B$10:$B$20", false, "Sayfa1!A15+'Sayfa1'!$B$13:$B$23"},
      {"SUM('Not ''A'''!C12)", false, "SUM('Not ''A'''!C12)"},
      {"[1]Sayfa1!A12", false, "[1]Sayfa1!A12"},
      {"LOG10(C12)&ATAN2(1,2)&TBL1[X]", true, "LOG10(C15)&ATAN2(1,2)&TBL1[X]"},
      {"Sayfa1!A:A+Sayfa1!10:12", false, "Sayfa1!A:A+Sayfa1!10:12"},
      {"1E12+E12", true, "1E12+E15"},
      {"a_C12+x.C12", true, "a_C12+x.C12"},
  };
  for (const SayfaDurumu& d : durumlar) {
    EXPECT_EQ(fkS(d.once, AT, K, "Sayfa1", d.kendi), d.sonra) << d.once;
  }
  // Accented and quoted names: only the exact name moves.
  EXPECT_EQ(fkS("'Öğrenci Sayısı'!D10+Öğrenci!D10", AT, K, "Öğrenci Sayısı", false),
            "'Öğrenci Sayısı'!D13+Öğrenci!D10");
  EXPECT_EQ(fkS("Şube_1.A!D10", AT, K, "Şube_1.A", false), "Şube_1.A!D13");
  // Sheet names are compared with their case, so sayfa1 is not Sayfa1.
  EXPECT_EQ(fkS("sayfa1!D10", AT, K, "Sayfa1", false), "sayfa1!D10");
}

TEST(FkS, PrintAreaEndingAboveTheInsertionGrows) {
  // Row 9 is directly above the insertion, so the area grows to 12. This keeps the inserted rows
  // inside the printed range.
  EXPECT_EQ(fkS("'Sayfa 1'!$A$1:$F$9", AT, K, "Sayfa 1", false), "'Sayfa 1'!$A$1:$F$12");
  EXPECT_EQ(fkS("'Sayfa 1'!$A$1:$F$20,'Sayfa 1'!$H$1", AT, K, "Sayfa 1", false),
            "'Sayfa 1'!$A$1:$F$23,'Sayfa 1'!$H$1");
  EXPECT_EQ(fkS("'Sayfa 1'!$1:$3", AT, K, "Sayfa 1", false), "'Sayfa 1'!$1:$3");
  EXPECT_EQ(fkS("Diger!$A$1:$F$20", AT, K, "Sayfa 1", false), "Diger!$A$1:$F$20");
}

TEST(SatirFormulu, RelativeReferencesToTheSourceRowFollowTheCopy) {
  // The formula is copied from row 7 to row 12. Only relative references to row 7 on the same
  // sheet follow it: C7 becomes C12, while C$7, C6 and Toplam!A7 keep their rows.
  const std::vector<Durum> durumlar = {
      {"C7*D7", "C12*D12"},
      {"C$7+$C7+C6", "C$7+$C12+C6"},
      {"SUM(A7:F7)/Toplam!A7", "SUM(A12:F12)/Toplam!A7"},
      {"IF(B7=\"B7\",1,0)", "IF(B12=\"B7\",1,0)"},
      {"LOG10(A7)", "LOG10(A12)"},
      {"ROW()", "ROW()"},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(satirFormulu(d.once, 7, 12), d.sonra) << d.once;
}

TEST(Kaydirma, LongFormulasAreReadInOnePass) {
  // Thousands of references at once: the result must be right for each.
  std::string once;
  // A10 becomes A13, and the A13 already in the text becomes A16. Replacing one reference after
  // another over the whole text could move some of them twice.
  std::string beklenen;
  for (int r = 1; r <= 5000; ++r) {
    once += "+A" + std::to_string(r);
    beklenen += "+A" + std::to_string(r >= 10 ? r + 3 : r);
  }
  EXPECT_EQ(fkS(once, AT, K, "S", true), beklenen);
  EXPECT_EQ(formulKay(once, AT, K), beklenen);
}

TEST(FormulTasi, RelativePartsMoveByRowsAndColumns) {
  struct Tasima {
    std::string once;
    std::int64_t dSatir, dSutun;
    std::string sonra;
  };
  // Each part of a reference moves on its own: with 2 rows and 2 columns, $C5 becomes $C7 and C$5
  // becomes E$5. Columns carry over from Z to AA. Moving A2 up by two would give row 0, so #REF!
  // takes its place.
  const std::vector<Tasima> durumlar = {
      {"C5*D5", 3, 0, "C8*D8"},
      {"SUM(B5:D5)/$B$2", 20, 1, "SUM(C25:E25)/$B$2"},  // absolute parts stay
      {"$C5+C$5", 2, 2, "$C7+E$5"},
      {"IF(C5>0,\"C5 yok\",Notlar!C5)", 4, 0, "IF(C9>0,\"C5 yok\",Notlar!C5)"},
      {"'Diğer sayfa'!B5+B5", 1, 0, "'Diğer sayfa'!B5+B6"},  // other sheets stay
      {"Form!B5+LOG10(B5)", 1, 0, "Form!B6+LOG10(B6)"},      // this sheet by name moves
      {"Z5+A1", 0, 1, "AA5+B1"},
      {"A2+B2", -2, 0, "#REF!+#REF!"},  // leaving the sheet
      {"C5", 0, 0, "C5"},
  };
  for (const Tasima& d : durumlar) {
    EXPECT_EQ(formulTasi(d.once, d.dSatir, d.dSutun, "Form"), d.sonra) << d.once;
  }
}

TEST(SatirlariTasi, OnlyReferencesInsideTheBlockMove) {
  // Block rows 1..16 copied 20 rows down; the signature area at 30 stays.
  const std::vector<Durum> durumlar = {
      {"SUM(C5:C15)", "SUM(C25:C35)"},
      {"C16/$C$3+C30", "C36/$C$23+C30"},
      {"Form!C5&\"C5\"&Notlar!C5", "Form!C25&\"C5\"&Notlar!C5"},
  };
  // The arguments are the first and last row of the block and the distance. Absolute references
  // move too, unlike in formulTasi, because their target is copied along: $C$3 becomes $C$23. C30
  // lies outside rows 1 to 16 and stays.
  for (const Durum& d : durumlar) EXPECT_EQ(satirlariTasi(d.once, 1, 16, 20, "Form"), d.sonra) << d.once;
}

}  // namespace
}  // namespace drv
