#include "app/birlestirme/birlestir.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/birlestirme/cok_tablo.hpp"
#include "app/birlestirme/sira_no.hpp"
#include "app/metin/norm.hpp"
#include "tests/birlestirme/birlesim_yardim.hpp"

namespace drv {
namespace {

using test::grup;
using test::metinler;
using test::Satirlar;
using Metinler = std::vector<std::vector<std::string>>;

const Gonderen A{"711111", "A Okulu", "ilkokul"};
const Gonderen B{"722222", "B Okulu", "ortaokul"};
const Gonderen C{"733333", "C Okulu", "ilkokul"};

// A fixed-row form: item codes, a label, a count (2.1 and 2.2 pre-filled by
// the template), a rate and a text column.
struct SabitForm {
  BirlesimSablonu sablon = test::sablon({
      {"Kod", "Açıklama", "Sayı", "Başarı Oranı", "Durum"},
      {"1.1", "Öğrenci", nullptr, nullptr, nullptr},
      {"1.2", "Öğretmen", nullptr, nullptr, nullptr},
      {"2.1", "Derslik", 3, nullptr, nullptr},
      {"2.2", "Kütüphane", 10, nullptr, nullptr},
  });
  std::vector<BirlesimCevabi> cevaplar{
      test::cevap(sablon,
                  {{"Kod", "Açıklama", "Sayı", "Başarı Oranı", "Durum"},
                   {"1.1", "Öğrenci", 5, 80, "var"},
                   {"1.2", "Öğretmen", "yok", nullptr, nullptr},
                   {"2.1", "Derslik", 4, nullptr, nullptr},
                   {"2.2", "Kütüphane", 10, nullptr, nullptr}},
                  A),
      // Rows in another order, the code written "1.1." and the label with
      // extra spaces; 2.1 left at the template's 3.
      test::cevap(sablon,
                  {{"Kod", "Açıklama", "Sayı", "Başarı Oranı", "Durum"},
                   {"2.1", "Derslik", 3, nullptr, nullptr},
                   {"1.1.", "  Öğrenci ", 7, 90, "yok"},
                   {"1.2", "Öğretmen", 3, nullptr, nullptr}},
                  B),
      test::cevap(sablon,
                  {{"Kod", "Açıklama", "Sayı", "Başarı Oranı", "Durum"},
                   {"1.1", "Öğrenci", nullptr, nullptr, nullptr},
                   {"1.2", "Öğretmen", nullptr, nullptr, nullptr},
                   {"2.1", "Derslik", 3, nullptr, nullptr}},
                  C),
  };
};

TEST(Birlestir, FixedRowFormSumsAveragesAndJoinsPerCode) {
  const SabitForm f;
  ASSERT_TRUE(f.sablon.an->keyCol);
  const auto tablolar = merge(f.sablon, f.cevaplar, BirimTuru::okul);
  ASSERT_EQ(tablolar.size(), 5u);
  EXPECT_EQ(tablolar.back().grup, TUM_GONDERENLER);

  // The template's own 3 for 2.1 counts once beside A's 4; B repeating it adds
  // nothing; 2.2, never touched, keeps its 10. A's "yok" for 1.2 adds nothing
  // to B's 3; beside a real text ("var") it is shown as given.
  EXPECT_EQ(metinler(grup(tablolar, TUM_GONDERENLER)),
            (Metinler{{"Kod", "Açıklama", "Sayı", "Başarı Oranı", "Durum", "Cevap veren okul"},
                      {"1.1", "Öğrenci", "12", "85", "A Okulu: var | B Okulu: yok", "2"},
                      {"1.2", "Öğretmen", "3", "", "", "2"},
                      {"2.1", "Derslik", "7", "", "", "1"},
                      {"2.2", "Kütüphane", "10", "", "", "0"}}));
  EXPECT_EQ(metinler(grup(tablolar, "ortaokul")),
            (Metinler{{"Kod", "Açıklama", "Sayı", "Başarı Oranı", "Durum", "Cevap veren okul"},
                      {"1.1", "Öğrenci", "7", "90", "B Okulu: yok", "1"},
                      {"1.2", "Öğretmen", "3", "", "", "1"},
                      {"2.1", "Derslik", "3", "", "", "0"},
                      {"2.2", "Kütüphane", "10", "", "", "0"}}));
  // A type without replies still has its table: the template's rows.
  EXPECT_EQ(metinler(grup(tablolar, "lise"))[3], (std::vector<std::string>{"2.1", "Derslik", "3", "", "", "0"}));
}

TEST(Birlestir, FixedRowFormFollowsTheUnitTypeAndTheLayout) {
  const SabitForm f;
  // Only the count column, renamed, and an added column.
  std::vector<YerlesimSutunu> sutunlar{{f.sablon.an->cols[0], false},
                                       {{f.sablon.an->cols[2].c, "Adet", "adet"}, false},
                                       {{0, "Ek", "ek"}, true}};
  const auto tablolar = merge(f.sablon, f.cevaplar, BirimTuru::ilce, {}, sutunlar);
  ASSERT_EQ(tablolar.size(), 1u);
  EXPECT_EQ(metinler(tablolar[0].tablo)[0], (std::vector<std::string>{"Kod", "Adet", "Ek", "Cevap veren ilçe"}));
  EXPECT_EQ(metinler(tablolar[0].tablo)[1], (std::vector<std::string>{"1.1", "12", "", "2"}));
}

// A list form: row numbers, name, telephone, amount, date, code, percentage, note.
struct ListeForm {
  BirlesimSablonu sablon = test::sablon(
      {{"S.No", "Ad Soyad", "Telefon", "Tutar", "Doğum Tarihi", "Kurum Kodu", "Başarı %", "Not"}});
  std::vector<BirlesimCevabi> cevaplar{
      test::cevap(sablon,
                  {{"S.No", "Ad Soyad", "Telefon", "Tutar", "Doğum Tarihi", "Kurum Kodu", "Başarı %", "Not"},
                   {1, "Ali", "5321234567", "1.234,5", test::tarih(40000), "711111", 80, "x"},
                   {2},
                   {},
                   {"Genel Toplam", nullptr, nullptr, 1234.5}},
                  A),
      // No note column.
      test::cevap(sablon,
                  {{"S.No", "Ad Soyad", "Telefon", "Tutar", "Doğum Tarihi", "Kurum Kodu", "Başarı %"},
                   {1, "Can", "5331234567", 10, test::tarih(40100), "722222", 90}},
                  B),
  };
};

TEST(Birlestir, ListFormStacksRowsAndAddsATotalRow) {
  const ListeForm f;
  ASSERT_FALSE(f.sablon.an->keyCol);
  const auto tablolar = merge(f.sablon, f.cevaplar, BirimTuru::okul);
  const Tablo& tum = grup(tablolar, TUM_GONDERENLER);
  // A reply's own TOTAL line and a row holding only its number are dropped;
  // telephone, date, code and text columns get no total.
  EXPECT_EQ(metinler(tum),
            (Metinler{{"Okul", "S.No", "Ad Soyad", "Telefon", "Tutar", "Doğum Tarihi", "Kurum Kodu", "Başarı %", "Not"},
                      {"A Okulu", "1", "Ali", "5321234567", "1.234,5", "40000", "711111", "80", "x"},
                      {"B Okulu", "1", "Can", "5331234567", "10", "40100", "722222", "90", ""},
                      {"TOPLAM", "", "", "", "1244.5", "", "", "85", ""}}));
  EXPECT_TRUE(tum.satirlar[3][4].sayi_mi());
  // Dates stay dates through the merge.
  EXPECT_EQ(tum.satirlar[1][5].sayiTuru(), lib::workbook::NumberKind::date);
  EXPECT_EQ(metinler(grup(tablolar, "ilkokul")).back(),
            (std::vector<std::string>{"TOPLAM", "", "", "", "1234.5", "", "", "80", ""}));
  EXPECT_EQ(metinler(grup(tablolar, "lise")).size(), 2u);  // header and TOTAL
}

TEST(Birlestir, ListFormHeaderFollowsTheUnitTypeAndAddedColumnsStayEmpty) {
  const ListeForm f;
  std::vector<YerlesimSutunu> sutunlar{{f.sablon.an->cols[1], false}, {{0, "Yeni sütun 2", "yeni sutun 2"}, true},
                                       {f.sablon.an->cols[3], false}};
  const auto tablolar = merge(f.sablon, f.cevaplar, BirimTuru::birim, {}, sutunlar);
  ASSERT_EQ(tablolar.size(), 1u);
  // A's own TOTAL line is known by its label even with the labelled column
  // left out of the layout: its amount is not counted twice.
  EXPECT_EQ(metinler(tablolar[0].tablo),
            (Metinler{{"Birim", "Ad Soyad", "Yeni sütun 2", "Tutar"},
                      {"A Okulu", "Ali", "", "1.234,5"},
                      {"B Okulu", "Can", "", "10"},
                      {"TOPLAM", "", "", "1244.5"}}));
}

TEST(Birlestir, TotalCellRule) {
  const Deger metin("yok");
  struct Durum {
    std::vector<Deger> degerler;
    bool yuzde;
    const char* sonuc;
  } durumlar[] = {
      {{Deger("1.234,5"), Deger(10), Deger()}, false, "1244.5"},
      {{Deger(0.1), Deger(0.2)}, false, "0.3"},
      {{Deger(1), Deger(2), Deger(2)}, true, "1.6667"},
      // Placeholders count nothing and never empty the total; a real text does.
      {{Deger(1), metin, Deger("-"), Deger("#DIV/0!")}, false, "1"},
      {{Deger(80), Deger("—"), Deger(90)}, true, "85"},
      {{metin, Deger("-")}, false, ""},
      {{Deger(1), Deger("on iki")}, false, ""},
      {{Deger(), Deger("  ")}, false, ""},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(metne(toplamHucresi(d.degerler, d.yuzde)), d.sonuc);
}

TEST(Birlestir, GroupSumsForTheCheckReport) {
  const ListeForm f;
  const GrupToplayici toplayici = grupToplayici(f.sablon, f.cevaplar, BirimTuru::okul, sablonSutunlari(*f.sablon.an));
  const std::vector<SutunTanimi> sayisal{f.sablon.an->cols[3], f.sablon.an->cols[6]};
  const auto gruplar = toplayici(sayisal);
  ASSERT_EQ(gruplar.size(), 5u);
  EXPECT_EQ(gruplar[0].grup, "ilkokul");
  EXPECT_EQ(gruplar[0].cevapSayisi, 1u);
  EXPECT_EQ(gruplar[0].toplamlar, (std::vector<double>{1234.5, 80}));
  EXPECT_EQ(gruplar[2].cevapSayisi, 0u);
  EXPECT_EQ(gruplar[2].toplamlar, (std::vector<double>{0, 0}));
  EXPECT_EQ(gruplar[4].grup, TUM_GONDERENLER);
  EXPECT_EQ(gruplar[4].cevapSayisi, 2u);
  EXPECT_EQ(gruplar[4].toplamlar, (std::vector<double>{1244.5, 170}));
}

TEST(Birlestir, MultiTableSheetNames) {
  EXPECT_EQ(cokTabloAdi(" Okul: Ad/Soyad [1] ", 1), "Okul  Ad Soyad  1");
  EXPECT_EQ(cokTabloAdi("", 3), "Tablo 3");
  EXPECT_EQ(cokTabloAdi("Öğrencilerin kayıtlı olduğu şubeler listesi", 1), "Öğrencilerin kayıtlı olduğu ");
}

// Row numbers: a table of the first column, "S.No" and a name.
Tablo siraTablosu(const std::vector<std::vector<Deger>>& govde) {
  Tablo t;
  t.satirlar.push_back({Deger("Okul"), Deger("S.No"), Deger("Ad"), Deger("Soyad")});
  for (const auto& s : govde) t.satirlar.push_back(s);
  t.satirlar.push_back({Deger("TOPLAM"), Deger(), Deger(), Deger()});
  return t;
}

TEST(SiraNo, RenumbersKeepingTheCommonMark) {
  struct Durum {
    std::vector<Deger> numaralar;
    std::vector<std::string> sonuc;
  } durumlar[] = {
      {{Deger("1."), Deger("2."), Deger("5.")}, {"1.", "2.", "3."}},
      {{Deger(3), Deger("7 )"), Deger(" 9)"), Deger("4-")}, {"1)", "2)", "3)", "4)"}},
      {{Deger(4), Deger(), Deger("1.234")}, {"1", "2", "3"}},
      {{Deger("1"), Deger("A"), Deger(3)}, {"1", "A", "3"}},  // not numbers: left alone
  };
  for (const Durum& d : durumlar) {
    std::vector<std::vector<Deger>> govde;
    for (const Deger& n : d.numaralar) govde.push_back({Deger("A Okulu"), n, Deger("x"), Deger()});
    Tablo t = siraTablosu(govde);
    siraNoYenile(t);
    std::vector<std::string> sonuc;
    for (std::size_t r = 1; r + 1 < t.satirlar.size(); ++r) sonuc.push_back(metne(t.satirlar[r][1]));
    EXPECT_EQ(sonuc, d.sonuc);
    EXPECT_EQ(metne(t.satirlar.back()[1]), "");
  }
}

TEST(SiraNo, ContinuationLinesGetNoNumber) {
  Tablo t = siraTablosu({{Deger("A"), Deger(), Deger(), Deger()},
                         {Deger("A"), Deger(), Deger(), Deger()},
                         {Deger("A"), Deger(), Deger("Ali"), Deger()},
                         {Deger("A"), Deger(), Deger(), Deger("devamı")}});
  siraNoYenile(t);
  EXPECT_EQ(metinler(t)[1][1], "1");  // the first body row is always numbered
  EXPECT_EQ(metinler(t)[2][1], "");
  EXPECT_EQ(metinler(t)[3][1], "2");
  EXPECT_EQ(metinler(t)[4][1], "3");
  Tablo numarasiz;
  numarasiz.satirlar = {{Deger("Okul"), Deger("Ad")}, {Deger("A"), Deger("1.")}};
  EXPECT_FALSE(siraNoYenile(numarasiz));
}

}  // namespace
}  // namespace drv
