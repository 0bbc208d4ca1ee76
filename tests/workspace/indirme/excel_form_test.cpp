/*
 * Writes the replies of several senders into a form with printed row labels, adding up the numbers
 * that belong to the same label and column. Each test puts a blank form into the workspace first,
 * then adds replies, calls excelIndir and reads the returned bytes back as a workbook. The first
 * sheets of that workbook are the form's own, and the senders' detail sheets follow in the order
 * the replies were added. The last test shows the other path, where excelFormMu says no and the
 * rows are written as a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/indirme/excel_indir.hpp"
#include "app/workspace/indirme/excel_zinciri.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/workbook/xlsx_writer.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using form_test::ortam;

// A printed form: a title, the header, one row per grade with empty counts
// and a printed total label below.
std::vector<std::uint8_t> sinifFormu() {
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook kitap;
  auto& s = kitap.sheets.emplace_back();
  s.name = "Form";
  s.rows = {{OutputCell::of_text("Sınıf"), OutputCell::of_text("Öğrenci Sayısı"), OutputCell::of_text("Kız")}};
  // Just the label is given, so the count cells of each grade are left for the sums.
  for (const char* sinif : {"5. Sınıf", "6. Sınıf", "7. Sınıf"}) s.rows.push_back({OutputCell::of_text(sinif)});
  return lib::workbook::write_xlsx(kitap);
}

// A reply: the school's name above the table, the grades in the given order.
std::string cevap(const std::string& okul, const std::vector<std::pair<int, int>>& siniflar) {
  std::string s = "Okul Adı: " + okul + "\nSınıf;Öğrenci Sayısı;Kız\n";
  for (const auto& [sinif, sayi] : siniflar) {
    // The girls' count is an integer half, rounded down: 10 gives 5 and 3 gives 1.
    s += std::to_string(sinif) + ". Sınıf;" + std::to_string(sayi) + ";" + std::to_string(sayi / 2) + "\n";
  }
  return s;
}

// The form test fixture with another blank form in place of its own.
void formKoy(form_test::Form& f, std::vector<std::uint8_t> sablon) {
  // Place the form before adding replies, as the tests here do, so that they are read against this
  // form and not the fixture's own.
  sablonKoy(f.calisma, f.yazi(), std::move(sablon), "form.xlsx", ortam);
}

// Numbers are cut to whole ones before printing, so a sum stored as 111.0 compares as "111". A
// cell that is neither number nor text comes back as an empty string.
std::string hucre(const lib::workbook::Workbook& k, const lib::workbook::Sheet& s, std::size_t r, std::size_t c) {
  const lib::workbook::Cell& h = s.grid.at(r, c);
  if (h.kind == lib::workbook::CellKind::number) return std::to_string(static_cast<long>(h.number));
  return h.kind == lib::workbook::CellKind::text ? std::string(k.text(h)) : std::string();
}

TEST(ExcelForm, SumsEveryGradeIntoTheFormsOwnCellsAndAddsADetailSheetPerSender) {
  form_test::Form f;
  formKoy(f, sinifFormu());
  ASSERT_TRUE(excel_zinciri::excelFormMu(f.yazi()));
  // Gazi lists its grades as 7, 5, 6, so adding by row position would give wrong sums; the match
  // has to go by the printed label.
  f.ekle({{"ataturk.csv", cevap("Atatürk İlkokulu", {{5, 10}, {6, 20}, {7, 30}})},
          {"gazi.csv", cevap("Gazi Ortaokulu", {{7, 3}, {5, 1}, {6, 2}})},
          {"fatih.csv", cevap("Fatih Ortaokulu", {{5, 100}, {6, 200}, {7, 300}})}});
  const ExcelIndirmesi sonuc = excelIndir(f.calisma, f.yazi());
  EXPECT_EQ(sonuc.yazan, ExcelYazan::sablon);
  EXPECT_FALSE(sonuc.uyari);
  // Three grades times two count columns make the 6 cells.
  EXPECT_EQ(sonuc.mesaj,
            "Orijinal forma yazıldı: 3 gönderen toplandı (Form: 6 hücre); okul detayları ek sayfalarda (en fazla 40). "
            "Biçim ve yazdırma korundu.");
  const lib::workbook::Workbook k = lib::workbook::read_xlsx(lib::Bytes(sonuc.dosya.bytes));
  const lib::workbook::Sheet& form = k.sheets.at(0);
  EXPECT_EQ(hucre(k, form, 1, 0), "5. Sınıf");
  // Grade 5 adds up to 10 + 1 + 100.
  EXPECT_EQ(hucre(k, form, 1, 1), "111");
  EXPECT_EQ(hucre(k, form, 2, 1), "222");
  EXPECT_EQ(hucre(k, form, 3, 1), "333");
  // Girls in grade 7: 15 + 1 + 150, with Gazi's 3 halved to 1 in its reply.
  EXPECT_EQ(hucre(k, form, 3, 2), "166");
  std::vector<std::string> adlar;
  for (const auto& s : k.sheets) adlar.push_back(s.name);
  // The form and three senders need at least four sheets; further ones may follow. The check has
  // to stop the test here because the lines below index into the list.
  ASSERT_GE(adlar.size(), 4u);
  EXPECT_EQ(adlar[1], "Okul \u2013 Atatürk İlkokulu");
  // Gazi's sheet keeps its own values under the form's grades.
  const lib::workbook::Sheet& gazi = k.sheets.at(2);
  EXPECT_EQ(hucre(k, gazi, 0, 1), "Öğrenci Sayısı");
  // Gazi's own 1 and 3 stand in the form's order, not in the order of its reply.
  EXPECT_EQ(hucre(k, gazi, 1, 1), "1");
  EXPECT_EQ(hucre(k, gazi, 3, 1), "3");
}

TEST(ExcelForm, TheSameSenderInTwoFilesIsSummedWithAWarning) {
  form_test::Form f;
  formKoy(f, sinifFormu());
  f.ekle({{"ataturk.csv", cevap("Atatürk İlkokulu", {{5, 10}, {6, 20}, {7, 30}})},
          {"ataturk_duzeltme.csv", cevap("Atatürk İlkokulu", {{5, 1}, {6, 2}, {7, 4}})},
          {"gazi.csv", cevap("Gazi Ortaokulu", {{5, 1}, {6, 1}, {7, 1}})}});
  const ExcelIndirmesi sonuc = excelIndir(f.calisma, f.yazi());
  EXPECT_TRUE(sonuc.uyari);
  EXPECT_TRUE(sonuc.mesaj.ends_with(" DİKKAT: Atatürk İlkokulu (2 dosya) \u2013 aynı gönderenin dosyaları birlikte "
                                    "toplandı; fazlasını 2. adımda kaldırıp yeniden indirin."))
      << sonuc.mesaj;
  const lib::workbook::Workbook k = lib::workbook::read_xlsx(lib::Bytes(sonuc.dosya.bytes));
  // Both Atatürk files count: 30 + 4, plus 1 from Gazi. The second file does not replace the
  // first, and the warning exists for that reason.
  EXPECT_EQ(hucre(k, k.sheets.at(0), 3, 1), "35");
}

TEST(ExcelForm, FortySendersGetADetailSheetTheRestANote) {
  form_test::Form f;
  formKoy(f, sinifFormu());
  std::vector<form_test::Form::Dosya> dosyalar;
  // Two senders more than the limit of forty. Each has a different grade 5 count, so a sender
  // missing from the sum would change it.
  for (int i = 1; i <= 42; ++i) {
    const std::string ad = "Okul " + std::to_string(i) + " İlkokulu";
    dosyalar.push_back({"okul" + std::to_string(i) + ".csv", cevap(ad, {{5, i}, {6, 1}, {7, 1}})});
  }
  f.ekle(dosyalar);
  const ExcelIndirmesi sonuc = excelIndir(f.calisma, f.yazi());
  const lib::workbook::Workbook k = lib::workbook::read_xlsx(lib::Bytes(sonuc.dosya.bytes));
  // One form sheet, forty detail sheets and one sheet for the note.
  ASSERT_EQ(k.sheets.size(), 42u);
  // The sum of 1 to 42 is 903, so the two senders without a detail sheet are still added.
  EXPECT_EQ(hucre(k, k.sheets.at(0), 1, 1), "903");
  EXPECT_EQ(k.sheets.at(40).name, "Okul – Okul 40 İlkokulu");
  EXPECT_EQ(k.sheets.at(41).name, "Diğer okullar");
  EXPECT_EQ(hucre(k, k.sheets.at(41), 1, 0),
            "Tüm gönderenler toplama ve «Gönderenler» listesinde; okul detay sayfası en fazla 40 — 2 okul daha "
            "listede.");
}

// A form of two different tables, each with printed labels; a reply is the
// same workbook filled in.
std::vector<std::uint8_t> ikiTablo(int carpan) {
  using lib::workbook::OutputCell;
  // A factor of 0 yields empty cells and so the blank form; any other factor scales the numbers,
  // so 10 turns 8 into 80. One function for both keeps the labels of form and replies identical.
  const auto sayi = [&](int n) { return carpan ? OutputCell::of_number(n * carpan) : OutputCell{}; };
  lib::workbook::OutputWorkbook kitap;
  auto& a = kitap.sheets.emplace_back();
  a.name = "Sınıflar";
  a.rows = {{OutputCell::of_text("Sınıf"), OutputCell::of_text("Öğrenci Sayısı")},
            {OutputCell::of_text("5. Sınıf"), sayi(1)},
            {OutputCell::of_text("6. Sınıf"), sayi(2)}};
  auto& b = kitap.sheets.emplace_back();
  b.name = "Personel";
  b.rows = {{OutputCell::of_text("Branş"), OutputCell::of_text("Norm"), OutputCell::of_text("Mevcut")},
            {OutputCell::of_text("Matematik"), sayi(3), sayi(4)},
            {OutputCell::of_text("Türkçe"), sayi(5), sayi(6)},
            {OutputCell::of_text("Fen"), sayi(7), sayi(8)}};
  return lib::workbook::write_xlsx(kitap);
}

TEST(ExcelForm, EveryTableOfASeveralTableFormIsFilledOnItsOwnSheet) {
  form_test::Form f;
  formKoy(f, ikiTablo(0));
  const std::vector<std::uint8_t> a = ikiTablo(1), b = ikiTablo(10);
  f.ekle({{"ataturk.xlsx", std::string(a.begin(), a.end())}, {"gazi.xlsx", std::string(b.begin(), b.end())}});
  const ExcelIndirmesi sonuc = excelIndir(f.calisma, f.yazi());
  // Two grades with one count column, and three branches with two.
  EXPECT_NE(sonuc.mesaj.find("(Sınıflar: 2 hücre, Personel: 6 hücre)"), std::string::npos) << sonuc.mesaj;
  const lib::workbook::Workbook k = lib::workbook::read_xlsx(lib::Bytes(sonuc.dosya.bytes));
  // Grade 6 holds 2 + 20 here, and Fen below holds 8 + 80.
  EXPECT_EQ(hucre(k, k.sheets.at(0), 2, 1), "22");
  EXPECT_EQ(hucre(k, k.sheets.at(1), 3, 2), "88");
  // A sender's sheet holds both tables, an empty row after each.
  const lib::workbook::Sheet& ataturk = k.sheets.at(2);
  EXPECT_EQ(hucre(k, ataturk, 0, 0), "Sınıf");
  // The first table takes rows 0 to 2 and row 3 is empty, so the second header lands on row 4 and
  // Fen on row 7.
  EXPECT_EQ(hucre(k, ataturk, 4, 0), "Branş");
  EXPECT_EQ(hucre(k, ataturk, 7, 2), "8");
}

TEST(ExcelForm, AListTemplateIsLeftToTheOtherWriters) {
  form_test::Form f;
  // The fixture's own form is kept here because formKoy is not called.
  EXPECT_FALSE(excel_zinciri::excelFormMu(f.yazi()));
  f.ekle({{"gazi.csv", form_test::cevap("Gazi İlkokulu")}});
  const ExcelIndirmesi sonuc = excelIndir(f.calisma, f.yazi());
  EXPECT_TRUE(sonuc.mesaj.ends_with(std::string(SABLONA_YAZILDI))) << sonuc.mesaj;
}

}  // namespace
}  // namespace drv
