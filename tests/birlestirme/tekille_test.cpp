/*
 * Checks how tekille folds rows of one person from different senders into the first of them,
 * changing the table in place. The merge tests build a small Tablo with headings in row 0 and
 * senders in the first column, call tekille and read the same table back as text or count its
 * rows. The differing values it returns feed the hint of cakismaIpucu, while cakismaOzeti sums up
 * such lists grouped by table name.
 */
#include "app/birlestirme/tekille.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/birlestirme/birlesim_yardim.hpp"

namespace drv {
namespace {

using test::metinler;
using Metinler = std::vector<std::vector<std::string>>;
using Satir = std::vector<Deger>;

Tablo tablo(const std::vector<Satir>& satirlar) {
  Tablo t;
  t.satirlar = satirlar;
  return t;
}

// No sender is listed as split, so this set by itself holds back no merge.
const std::unordered_set<std::string> bolunmemis;

TEST(Tekille, SamePersonFromTwoSchoolsBecomesOneRow) {
  Tablo t = tablo({
      {"Okul", "T.C. Kimlik No", "Ad Soyad", "Telefon", "Tutar"},
      {"A Okulu", "10000000146", "Ali Can", "5321112233", Deger()},
      {"A Okulu", "10000000146", "Ali Can", "5321112233", 5},  // twice in one file: stays twice
      {"A Okulu", Deger(), "Veli", Deger(), 1},
      {"B Okulu", " 10000000146 ", "Ali  Can", "5559998877", 7},
      {"C Okulu", "10000000146", Deger(), Deger(), 2},
      {"TOPLAM", Deger(), Deger(), Deger(), 15},
  });
  // Row 1 has no amount, so it takes the 7 from B; the 2 from C then differs and becomes a
  // conflict. Extra spaces around the number or inside the name do not count as a difference. The
  // total falls from 15 to 7 + 5 + 1 = 13.
  const auto cakismalar = tekille(t, "Okul", bolunmemis);
  EXPECT_EQ(metinler(t), (Metinler{{"Okul", "T.C. Kimlik No", "Ad Soyad", "Telefon", "Tutar"},
                                   {"A Okulu, B Okulu, C Okulu", "10000000146", "Ali Can", "5321112233", "7"},
                                   {"A Okulu", "10000000146", "Ali Can", "5321112233", "5"},
                                   {"A Okulu", "", "Veli", "", "1"},
                                   {"TOPLAM", "", "", "", "13"}}));
  ASSERT_EQ(cakismalar.size(), 2u);
  // Positions count from 0 in the merged table, header included, so this is the first data row.
  EXPECT_EQ(cakismalar[0].satir, 1u);
  EXPECT_EQ(cakismalar[0].sutun, 3u);
  EXPECT_EQ(cakismalar[0].diger, "5559998877");
  EXPECT_EQ(cakismalar[0].kaynak, "B Okulu");
  EXPECT_EQ(cakismaIpucu(cakismalar[0]), "Diğer dosyada: 5559998877 (B Okulu)");
  EXPECT_EQ(cakismalar[1].sutun, 4u);
  EXPECT_EQ(cakismalar[1].diger, "2");
}

// With three data rows, 4 means that nothing merged and 3 that one pair did. The last two tables
// have only two data rows, so there 3 means no merge.
TEST(Tekille, KeyColumns) {
  struct Durum {
    const char* ad;
    std::vector<Satir> satirlar;
    std::size_t sonucSatiri;  // rows after the merge, header included
  } durumlar[] = {
      {"school number and name together",
       {{"Okul", "Okul No", "Adı Soyadı", "Sınıf"},
        {"A", 12, "Ali", "5A"},
        {"B", 12, "Ali", Deger()},
        {"B", 12, "Ayşe", Deger()}},
       3},
      {"a unique five-digit number",
       {{"Okul", "Sicil", "Ad"}, {"A", 12345, "Ali"}, {"A", "12346", "Can"}, {"B", "12345", "Ali"}},
       3},
      {"a repeating number is no key",
       {{"Okul", "Sicil", "Ad"}, {"A", 12345, "Ali"}, {"A", 12345, "Can"}, {"B", 12345, "Ali"}},
       4},
      // Amounts and dates can be unique five-digit numbers within a file.
      {"never an amount",
       {{"Okul", "Ödenen Tutar", "Ad"}, {"A", 15000, "Ali"}, {"A", 12000, "Can"}, {"B", 15000, "Efe"}},
       4},
      {"never a date",
       {{"Okul", "Kayıt Tarihi", "Ad"}, {"A", 45000, "Ali"}, {"A", 45001, "Can"}, {"B", 45000, "Efe"}},
       4},
      {"never a date-formatted number",
       {{"Okul", "Gün", "Ad"},
        {"A", Deger(45000.0, lib::workbook::NumberKind::date), "Ali"},
        {"B", Deger(45000.0, lib::workbook::NumberKind::date), "Efe"}},
       3},
      {"the identity number only after the first column",
       {{"TC", "Ad"}, {"A", "Ali"}, {"B", "Ali"}},
       3},
  };
  for (const Durum& d : durumlar) {
    Tablo t = tablo(d.satirlar);
    // The table's own first heading is passed as the sender column, so a mismatch of that name
    // cannot be what stops a merge.
    tekille(t, metne(d.satirlar[0][0]), bolunmemis);
    EXPECT_EQ(t.satirlar.size(), d.sonucSatiri) << d.ad;
  }
}

TEST(Tekille, SplitWorkbooksAndOtherTablesAreLeftAlone) {
  const std::vector<Satir> satirlar{{"Okul", "TC No", "Ad"}, {"A", "10000000146", "Ali"}, {"B", "10000000146", Deger()}};
  Tablo t = tablo(satirlar);
  tekille(t, "Okul", {"A", "B"});
  EXPECT_EQ(t.satirlar.size(), 3u);
  t = tablo(satirlar);
  tekille(t, "İlçe", bolunmemis);  // not a list table of this unit type
  EXPECT_EQ(t.satirlar.size(), 3u);
}

TEST(Tekille, TotalPercentagesAreAveragedAgain) {
  Tablo t = tablo({{"Okul", "TC", "Başarı %", "Not"},
                   {"A", "10000000146", 80, "x"},
                   {"B", "10000000146", Deger(), "y"},
                   {"B", "20000000000", 60, Deger()},
                   {"TOPLAM", Deger(), 70, Deger()}});
  // Folding the blank of B into the 80 of A leaves two percentages, so the total is (80 + 60) / 2
  // = 70, not a sum.
  tekille(t, "Okul", bolunmemis);
  EXPECT_EQ(metinler(t).back(), (std::vector<std::string>{"TOPLAM", "", "70", ""}));
  t.satirlar[1][2] = Deger(100);
  t.satirlar.back()[2] = Deger(1);
  // No pair is left to merge, yet the stale total of 1 is replaced: (100 + 60) / 2 = 80.
  tekille(t, "Okul", bolunmemis);
  EXPECT_EQ(metinler(t).back()[2], "80");
}

TEST(Tekille, Summary) {
  Cakismalar c;
  EXPECT_EQ(cakismaOzeti(c), "");
  // The summary lists ten conflicts, so the eleventh turns into the closing ellipsis. The one
  // under ilkokul is not counted while the all-senders group exists: 11, not 12. Stored column 2
  // is shown as 3, since it counts from 0; the row number is shown as stored.
  for (std::size_t i = 1; i <= 11; ++i) c[std::string(TUM_GONDERENLER)].push_back({i, 2, "v" + std::to_string(i), "B"});
  c["ilkokul"].push_back({1, 1, "x", "B"});
  const std::string ozet = cakismaOzeti(c);
  EXPECT_TRUE(ozet.starts_with(
      "11 hücrede farklı değer var: ilk değer tutuldu, önizlemede sarı işaretli (Gelişmiş → Önizleme). "
      "Satır 1, sütun 3: diğer dosyada \"v1\"; Satır 2, sütun 3: diğer dosyada \"v2\"; "))
      << ozet;
  EXPECT_TRUE(ozet.ends_with("Satır 10, sütun 3: diğer dosyada \"v10\" …")) << ozet;
  // Without an all-senders group (a multi-table form) every group counts.
  Cakismalar tablolar{{"Tablo 1", {{1, 1, "x", "B"}}}, {"Tablo 2", {{2, 2, "y", "C"}}}};
  EXPECT_EQ(cakismaOzeti(tablolar),
            "2 hücrede farklı değer var: ilk değer tutuldu, önizlemede sarı işaretli (Gelişmiş → Önizleme). "
            "Satır 1, sütun 2: diğer dosyada \"x\"; Satır 2, sütun 3: diğer dosyada \"y\"");
}

}  // namespace
}  // namespace drv
