#include "app/birlestirme/tablo_duzen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drv {
namespace {

// A table as texts, "" for null and "#n" for the number n, for comparing.
std::vector<std::vector<std::string>> gor(const Tablo& t) {
  std::vector<std::vector<std::string>> v;
  for (const auto& satir : t.satirlar) {
    auto& s = v.emplace_back();
    for (const Deger& d : satir) s.push_back(d.sayi_mi() ? std::string("#").append(metne(d)) : metne(d));
  }
  return v;
}

// Header, two body rows of different lengths.
Tablo ornek() {
  Tablo t;
  t.satirlar = {{"Okul", "Sayı", "Not"}, {"A", 5.0}, {"B", 7.0, "x"}};
  return t;
}

using G = std::vector<std::vector<std::string>>;

TEST(TabloDuzen, Rows) {
  const Tablo t = ornek();
  EXPECT_EQ(gor(tblRow(t, DuzenIslemi::ekle, 0)),
            (G{{"Okul", "Sayı", "Not"}, {"", "", ""}, {"A", "#5"}, {"B", "#7", "x"}}));
  EXPECT_EQ(gor(tblRow(t, DuzenIslemi::ekle, 2)).back(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(gor(tblRow(t, DuzenIslemi::sil, 1)), (G{{"Okul", "Sayı", "Not"}, {"B", "#7", "x"}}));
  EXPECT_EQ(gor(tblRow(t, DuzenIslemi::ileri, 1)), (G{{"Okul", "Sayı", "Not"}, {"B", "#7", "x"}, {"A", "#5"}}));
  EXPECT_EQ(gor(tblRow(t, DuzenIslemi::geri, 1)), (G{{"A", "#5"}, {"Okul", "Sayı", "Not"}, {"B", "#7", "x"}}));
  // Nothing happens past either end or on a missing row.
  for (auto [islem, i] :
       {std::pair{DuzenIslemi::geri, 0}, {DuzenIslemi::ileri, 2}, {DuzenIslemi::sil, 5}, {DuzenIslemi::ekle, 5}}) {
    EXPECT_EQ(gor(tblRow(t, islem, static_cast<std::size_t>(i))), gor(t));
  }
  Tablo tek;
  tek.satirlar = {{"Okul"}};
  EXPECT_EQ(tblRow(tek, DuzenIslemi::sil, 0).satirlar.size(), 1u);
  EXPECT_EQ(gor(t), gor(ornek()));  // the edited table is left as it was
}

TEST(TabloDuzen, Columns) {
  const Tablo t = ornek();
  EXPECT_EQ(gor(tblCol(t, DuzenIslemi::ekle, 0)),
            (G{{"Okul", "Yeni sütun", "Sayı", "Not"}, {"A", "", "#5"}, {"B", "", "#7", "x"}}));
  // After the last column: only the header grows.
  EXPECT_EQ(gor(tblCol(t, DuzenIslemi::ekle, 2)),
            (G{{"Okul", "Sayı", "Not", "Yeni sütun"}, {"A", "#5"}, {"B", "#7", "x"}}));
  EXPECT_EQ(gor(tblCol(t, DuzenIslemi::sil, 2)), (G{{"Okul", "Sayı"}, {"A", "#5"}, {"B", "#7"}}));
  // A swap reaching past a short row pads it so its cells move too.
  EXPECT_EQ(gor(tblCol(t, DuzenIslemi::ileri, 1)), (G{{"Okul", "Not", "Sayı"}, {"A", "", "#5"}, {"B", "x", "#7"}}));
  EXPECT_EQ(gor(tblCol(t, DuzenIslemi::geri, 1)), (G{{"Sayı", "Okul", "Not"}, {"#5", "A"}, {"#7", "B", "x"}}));
  EXPECT_EQ(gor(tblCol(t, DuzenIslemi::ileri, 2)), gor(t));
  EXPECT_EQ(gor(tblCol(t, DuzenIslemi::geri, 0)), gor(t));
}

TEST(TabloDuzen, TypedValueRule) {
  struct {
    const char* girdi;
    const char* beklenen;
  } const durumlar[] = {
      {"", ""},        {"   ", ""},    {"12", "#12"},    {" 7 ", "#7"},   {"1.234", "#1234"},
      {"1,5", "#1.5"}, {"-3", "#-3"},  {"0", "#0"},      {"0,5", "#0.5"}, {"0312", "0312"},
      {"05", "05"},    {"abc", "abc"}, {"12 %", "12 %"}, {"%12", "#12"},  {" a b ", "a b"},
  };
  for (const auto& d : durumlar) {
    Tablo t;
    const Deger v = duzenDegeri(d.girdi, t);
    EXPECT_EQ(v.sayi_mi() ? std::string("#").append(metne(v)) : metne(v), d.beklenen) << '"' << d.girdi << '"';
    if (!*d.beklenen) {
      EXPECT_TRUE(v.bos());
    }
  }
}

TEST(TabloDuzen, CellEdit) {
  const Tablo t = ornek();
  // Unchanged values store nothing: the shown text, or the same value.
  EXPECT_FALSE(hucreDuzenle(t, 1, 1, "5"));
  EXPECT_FALSE(hucreDuzenle(t, 1, 1, "5,0"));
  EXPECT_FALSE(hucreDuzenle(t, 1, 0, "A"));
  EXPECT_FALSE(hucreDuzenle(t, 1, 2, ""));  // beyond the row: empty already
  EXPECT_FALSE(hucreDuzenle(t, 9, 0, "x"));

  const auto a = hucreDuzenle(t, 1, 2, "0312");
  ASSERT_TRUE(a);
  EXPECT_EQ(gor(*a)[1], (std::vector<std::string>{"A", "#5", "0312"}));
  const auto b = hucreDuzenle(*a, 2, 1, "");
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->satirlar[2][1].bos());
  EXPECT_EQ(gor(t), gor(ornek()));
}

TEST(TabloDuzen, PreviewStatus) {
  EXPECT_EQ(onizlemeDurumu(false, true, true),
            "Bu sayfa elle düzenlendi (yeni cevaplar eklenince otomatik güncellenmez).");
  EXPECT_EQ(onizlemeDurumu(false, true, false), "Hesaplanmış tablo");
  EXPECT_EQ(onizlemeDurumu(true, false, false), "Formsuz yazı: yalnızca Takip sayfası indirilir.");
  EXPECT_EQ(onizlemeDurumu(false, false, false), "Şablon yüklenmedi.");
}

}  // namespace
}  // namespace drv
