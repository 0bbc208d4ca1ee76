// Numbers a school typed as text are written back as numbers in the
// combined workbook's number columns, so the user's own SUM counts them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/birlestirme/birlestir.hpp"
#include "app/cikti/birlesik_kitap.hpp"
#include "app/denetim/tipler.hpp"
#include "lib/workbook/workbook.hpp"
#include "tests/birlestirme/okul_dosyalari.hpp"
#include "tests/cikti/cikti_yardim.hpp"

namespace drv {
namespace {

namespace wb = lib::workbook;

wb::Workbook geriOku(const BirlesikKitapGirdisi& g) {
  const std::vector<std::uint8_t> bayt = birlesikKitap(g);
  return wb::read_xlsx(lib::Bytes(bayt.data(), bayt.size()));
}

TEST(SayiMetin, TextNumbersOfARealReplyAreWrittenAsNumbers) {
  const BirlesimSablonu form = test::okulFormu("liste_form.xlsx");
  const std::vector<BirlesimCevabi> cevaplar{
      test::okulCevabi(form, "liste_imzali.xlsx", {"711111", "ATATÜRK İLKOKULU", ""})};
  // The number columns as the blank form's headers type them.
  std::vector<std::string> sayisal;
  for (const SutunTanimi& s : form.an->cols) {
    if (tipTahmin(s, BirimTuru::okul, form.an.get()) == Tip::sayi) sayisal.push_back(s.name);
  }
  ASSERT_EQ(sayisal, (std::vector<std::string>{"Ders Sayısı", "Ek Ders Sayısı"}));

  BirlesikKitapGirdisi g;
  const auto tablolar = merge(form, cevaplar, BirimTuru::okul);
  g.tablolar = {{"Birleşik Tablo", tablolar.back().tablo}};  // the all-senders table comes last
  g.mod = ExcelModu::tablo;
  g.sayiSutunu = sayiSutunu(sayisal);
  const wb::Workbook k = geriOku(g);
  const wb::Grid& s = k.sheets.at(0).grid;
  ASSERT_EQ(k.text(s.at(0, 5)), "Ders Sayısı");
  // Rows 1-3: 30, 24 and "18" typed as text; 12, "6" and 4.
  for (std::size_t r = 1; r <= 3; ++r) {
    EXPECT_EQ(s.at(r, 5).kind, wb::CellKind::number) << r;
    EXPECT_EQ(s.at(r, 6).kind, wb::CellKind::number) << r;
  }
  EXPECT_EQ(s.at(3, 5).number, 18);
  EXPECT_EQ(s.at(2, 6).number, 6);
  // Other columns keep what they hold: the row numbers were numbers, names texts.
  EXPECT_EQ(k.text(s.at(1, 3)), "Ali Veli");

  // Without the lookup the texts stay texts, as before.
  g.sayiSutunu = {};
  EXPECT_EQ(geriOku(g).sheets.at(0).grid.at(3, 5).kind, wb::CellKind::text);
}

TEST(SayiMetin, OnlyStrictNumbersInNumberColumnsOfDataRows) {
  BirlesikKitapGirdisi g;
  g.tablolar = {{"Birleşik Tablo", test::tablo({{"Okul", "Kurum Kodu", "Adet", "Oran"},
                                                {"A", "012345", "1.234", "12%"},
                                                {"B", "054321", "on iki", "7,5"},
                                                {"TOPLAM", nullptr, "1.234", nullptr}})}};
  g.mod = ExcelModu::tablo;
  g.sayiSutunu = sayiSutunu({"Adet", "Oran"});
  const wb::Workbook k = geriOku(g);
  const wb::Grid& s = k.sheets.at(0).grid;
  EXPECT_EQ(k.text(s.at(1, 1)), "012345");  // a code column keeps its text
  EXPECT_EQ(s.at(1, 2).number, 1234);       // Turkish thousands dot
  EXPECT_EQ(k.text(s.at(2, 2)), "on iki");
  EXPECT_EQ(k.text(s.at(1, 3)), "12%");     // a percent sign stays written
  EXPECT_EQ(s.at(2, 3).number, 7.5);
  EXPECT_EQ(k.text(s.at(3, 2)), "1.234");   // TOTAL rows are the merge's own
}

}  // namespace
}  // namespace drv
