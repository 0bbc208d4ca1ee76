/*
 * Checks the column layout of a combined table: an ordered list of entries, where t points to a
 * template column by its grid column, an entry without t is an added column, and ad replaces the
 * shown name. The list is read from JSON or built from the template, edited by functions that
 * return the new list, and turned into the actual columns by layoutCols, which looks the entries
 * up in the template's Analiz.
 */
#include "app/birlestirme/yerlesim.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/metin/norm.hpp"
#include "lib/error.hpp"

namespace drv {
namespace {

// Columns at grid columns ilk, ilk + 1, ... (a blank form whose table does
// not start in column A).
Analiz sablon(std::initializer_list<const char*> adlar, std::uint32_t ilk = 0) {
  Analiz a;
  std::uint32_t c = ilk;
  for (const char* ad : adlar) a.cols.push_back({c++, ad, norm(ad)});
  return a;
}

std::vector<std::string> adlar(const std::vector<YerlesimSutunu>& sutunlar) {
  std::vector<std::string> v;
  for (const auto& s : sutunlar) v.push_back(s.sutun.name);
  return v;
}

// 999 marks an entry without a template column; the templates here have no column that high.
std::vector<std::uint32_t> tler(const Yerlesim& y) {
  std::vector<std::uint32_t> v;
  for (const auto& g : y) v.push_back(g.t.value_or(999));
  return v;
}

TEST(Yerlesim, StoredLayoutReadsValidEntriesAndWritesBack) {
  // Of the nine entries four are dropped: a negative, a fractional and a text t, and the bare 7. A
  // missing or null t is valid and means an added column, so even an empty object stays.
  const auto y = yerlesimOku(lib::json::parse(
      R"([{"t":2,"ad":"Toplam öğrenci"},{"ad":"Not"},{"t":-1},{"t":1.5},{"t":"3"},7,{"t":3,"ad":""},{},{"t":null}])"));
  ASSERT_TRUE(y);
  ASSERT_EQ(y->size(), 5u);
  EXPECT_EQ((*y)[0].t, 2u);
  EXPECT_EQ((*y)[0].ad, "Toplam öğrenci");
  EXPECT_FALSE((*y)[1].t);
  EXPECT_EQ((*y)[1].ad, "Not");
  EXPECT_EQ((*y)[2].t, 3u);
  EXPECT_FALSE((*y)[2].ad);  // an empty name is no name
  EXPECT_FALSE((*y)[3].t);
  EXPECT_FALSE((*y)[4].t);
  // Null and empty fields are left out on writing, and reading the result again still gives five
  // entries.
  EXPECT_EQ(lib::json::stringify(yerlesimJson(*y)), R"([{"t":2,"ad":"Toplam öğrenci"},{"ad":"Not"},{"t":3},{},{}])");
  EXPECT_EQ(yerlesimOku(yerlesimJson(*y))->size(), 5u);
}

TEST(Yerlesim, NoListOrAnEmptyOneMeansTheDefault) {
  for (const char* metin : {"null", "[]", "{}", "\"x\""}) {
    EXPECT_FALSE(yerlesimOku(lib::json::parse(metin))) << metin;
  }
  EXPECT_FALSE(yerlesimOku(lib::json::Tree()));
}

TEST(Yerlesim, OversizedLayoutFailsWithAMessage) {
  lib::json::Tree liste = lib::json::Tree::array();
  for (std::size_t i = 0; i <= YERLESIM_SINIRI; ++i) liste.push_back(lib::json::Tree::object());
  EXPECT_THROW(yerlesimOku(liste), lib::Error);
}

TEST(Yerlesim, DefaultPutsIdentityColumnsFirstByClass) {
  // The first column sits at 3, so the expected values are grid columns and not list positions:
  // Kurum Kodu, sixth in the list, is 3 + 5 = 8.
  const Analiz t = sablon({"S.No", "Öğrenci Sayısı", "Okul Türü", "İlçesi", "Okul Adı", "Kurum Kodu", "Not"}, 3);
  // code, name, district, type, then the rest in template order
  EXPECT_EQ(tler(defaultLayout(t)), (std::vector<std::uint32_t>{8, 7, 6, 5, 3, 4, 9}));
}

TEST(Yerlesim, ColumnsFollowTheLayout) {
  const Analiz t = sablon({"Öğrenci Sayısı", "Okul Adı", "Not"}, 2);

  // Without a layout: the template as it is, or the default with a sender list.
  EXPECT_EQ(adlar(layoutCols(t, std::nullopt, false)), (std::vector<std::string>{"Öğrenci Sayısı", "Okul Adı", "Not"}));
  EXPECT_EQ(adlar(layoutCols(t, std::nullopt, true)), (std::vector<std::string>{"Okul Adı", "Öğrenci Sayısı", "Not"}));

  // The template covers columns 2 to 4, so 17 matches none. The second entry has neither column
  // nor name and is named after its place in the list.
  const Yerlesim y{{4, std::nullopt},
                   {std::nullopt, std::nullopt},
                   {2, "Öğrenci (toplam)"},
                   {17, std::nullopt},
                   {std::nullopt, "Açıklama"}};
  // A given layout wins over the default order, so the sender-list flag changes nothing.
  for (bool liste : {false, true}) {
    const auto cols = layoutCols(t, y, liste);
    // The entry of a column the template no longer has is dropped.
    ASSERT_EQ(adlar(cols), (std::vector<std::string>{"Not", "Yeni sütun 2", "Öğrenci (toplam)", "Açıklama"}));
    EXPECT_EQ(cols[0].sutun.c, 4u);
    EXPECT_FALSE(cols[0].ek);
    EXPECT_TRUE(cols[1].ek);
    EXPECT_EQ(cols[1].sutun.norm, "yeni sutun 2");
    EXPECT_EQ(cols[2].sutun.c, 2u);
    EXPECT_EQ(cols[2].sutun.norm, "ogrenci toplam");
    EXPECT_TRUE(cols[3].ek);
  }
}

TEST(Yerlesim, ListOperations) {
  const std::vector<int> v{1, 2, 3, 4};
  EXPECT_EQ(move(v, 1, -1), (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(move(v, 1, 1), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(move(v, 0, -1), v);
  EXPECT_EQ(move(v, 3, 1), v);
  EXPECT_EQ(move(v, 9, 1), v);

  // setSira takes a position counted from 1 and swaps two entries instead of shifting those
  // between: 3 gives 3, 2, 1, 4. Numbers below 1 act as 1, and those past the end as the last
  // place.
  struct {
    long long sira;
    std::vector<int> beklenen;
  } const siralar[] = {{3, {3, 2, 1, 4}}, {0, {1, 2, 3, 4}}, {-5, {1, 2, 3, 4}}, {99, {4, 2, 3, 1}}};
  for (const auto& s : siralar) EXPECT_EQ(setSira(v, 0, s.sira), s.beklenen) << s.sira;

  EXPECT_EQ(removeAt(v, 2), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(removeAt(v, 9), v);
  EXPECT_EQ(insertAt(v, 0, 9), (std::vector<int>{9, 1, 2, 3, 4}));
  EXPECT_EQ(insertAt(v, 99, 9), (std::vector<int>{1, 2, 3, 4, 9}));
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Yerlesim, HighlightFollowsItsEntry) {
  using T = ListeDegisikligi::Tur;
  // An insert after i puts the new entry at i + 1, so only a selection beyond i moves: 2 becomes 3
  // for an insert after 1 but stays for one after 2. A deletion pulls later selections back by one
  // and clears the selection if it hits the chosen entry; a swap carries it along.
  struct {
    std::optional<std::size_t> secili;
    ListeDegisikligi d;
    std::optional<std::size_t> beklenen;
  } const durumlar[] = {
      {2, {T::sonrasinaEkle, 1}, 3}, {2, {T::sonrasinaEkle, 2}, 2},
      {1, {T::sonrasinaEkle, 2}, 1}, {2, {T::sil, 2}, std::nullopt},
      {3, {T::sil, 1}, 2},           {0, {T::sil, 1}, 0},
      {2, {T::takas, 2, 3}, 3},      {3, {T::takas, 2, 3}, 2},
      {0, {T::takas, 2, 3}, 0},      {std::nullopt, {T::sil, 0}, std::nullopt},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(izle(d.secili, d.d), d.beklenen) << static_cast<int>(d.d.tur) << " " << d.d.i;
  }
}

TEST(Yerlesim, LayoutTableEdits) {
  const Analiz t = sablon({"Okul Adı", "Sayı", "Not"});
  Yerlesim y = etkinYerlesim(t, std::nullopt, false);
  EXPECT_EQ(tler(y), (std::vector<std::uint32_t>{0, 1, 2}));

  y = sutunCikar(y, 1);
  ASSERT_EQ(cikarilanSutunlar(t, y).size(), 1u);
  EXPECT_EQ(cikarilanSutunlar(t, y)[0].name, "Sayı");
  // A restored column goes to the end, not to its old place, hence 0, 2, 1.
  y = sablonSutunuGeriEkle(y, 1);
  EXPECT_TRUE(cikarilanSutunlar(t, y).empty());
  EXPECT_EQ(tler(y), (std::vector<std::uint32_t>{0, 2, 1}));

  // The blank column goes in front, so index 1 below is now the Okul Adı entry.
  y = bosSutunEkle(y);
  y = sutunAdiVer(y, 1, "  Kurum  ");
  auto satirlar = yerlesimSatirlari(t, y);
  ASSERT_EQ(satirlar.size(), 4u);
  EXPECT_TRUE(satirlar[0].ek);
  EXPECT_EQ(satirlar[0].ad, "Yeni sütun");
  EXPECT_EQ(satirlar[1].ad, "Kurum");
  EXPECT_TRUE(satirlar[3].silinebilir);

  // Clearing the name shows the template name again.
  y = sutunAdiVer(y, 1, " ");
  EXPECT_EQ(yerlesimSatirlari(t, y)[1].ad, "Okul Adı");

  // The last entry cannot be removed.
  Yerlesim tek{{0, std::nullopt}};
  EXPECT_EQ(sutunCikar(tek, 0).size(), 1u);
  EXPECT_FALSE(yerlesimSatirlari(t, tek)[0].silinebilir);
}

TEST(Yerlesim, RepeatedNamesAreCounted) {
  const Analiz t = sablon({"Ad", "Sayı", "Ad", "Not", "Ad"});
  EXPECT_EQ(occLabel(t.cols),
            (std::vector<std::string>{"Ad (1. tekrar)", "Sayı", "Ad (2. tekrar)", "Not", "Ad (3. tekrar)"}));
  // Counting goes by the shown names: Not renamed to Sayı clashes with the real Sayı, so both get
  // a number.
  EXPECT_EQ(occLabel(layoutCols(t, Yerlesim{{1, std::nullopt}, {3, "Sayı"}}, false)),
            (std::vector<std::string>{"Sayı (1. tekrar)", "Sayı (2. tekrar)"}));
}

}  // namespace
}  // namespace drv
