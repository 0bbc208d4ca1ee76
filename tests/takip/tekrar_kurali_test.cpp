/*
 * Checks how a repeat rule is read from its JSON record and then used to work out the days of a
 * month, active months, skipped periods and period labels. Reading is forgiving, so an unusable
 * entry drops out without losing the rule, and "son" is kept as the marker ayinSonu until a
 * concrete month gives it a day.
 */
#include "app/takip/tekrar_kurali.hpp"

#include <gtest/gtest.h>

namespace drv {
namespace {

using lib::json::Tree;

TEST(TekrarKurali, DaysOfAMonthClampAndMerge) {
  // In April, 31, "son" and 30 all come to the 30th and appear once, and the text "3" merges with
  // the number 3. Clamping has to come before duplicates are removed, or the 30th would appear
  // three times.
  const TekrarKurali k = tekrarKuraliOku(Tree::parse(R"({"gunler":[31,3,"son",15,30,"3"]})"));
  EXPECT_EQ(ayinGunleri(k, 2026, 4), (std::vector<int>{3, 15, 30}));      // 30 days
  EXPECT_EQ(ayinGunleri(k, 2026, 2), (std::vector<int>{3, 15, 28}));      // 28 days
  EXPECT_EQ(ayinGunleri(k, 2028, 2), (std::vector<int>{3, 15, 29}));      // leap year
  EXPECT_EQ(ayinGunleri(k, 2026, 5), (std::vector<int>{3, 15, 30, 31}));  // 31 days
}

TEST(TekrarKurali, FieldsOfTheWrongKindCountAsMissing) {
  const Tree kayit = Tree::parse(
      R"({"id":"t1","ad":"Aylık rapor","gunler":[0,"x",null,15.5,"Son"],"aylar":[9,"10",13],)"
      R"("hatirlat":45,"bas":"dün","durdu":"evet","atla":["2026-10-15",7,"2026-02-30"],"yeni":1})");
  const TekrarKurali k = tekrarKuraliOku(kayit);
  // 0, "x", null and 15.5 are dropped one by one, while "Son" matches whatever its case.
  EXPECT_EQ(k.gunler, (std::vector<int>{ayinSonu}));
  EXPECT_TRUE(ayEtkin(k, 9));
  EXPECT_TRUE(ayEtkin(k, 10));
  EXPECT_FALSE(ayEtkin(k, 1));
  // A number above the limit is pulled down to 30 instead of being dropped.
  EXPECT_EQ(k.hatirlat, 30);
  EXPECT_FALSE(k.bas);
  EXPECT_FALSE(k.durdu);
  EXPECT_EQ(k.atla.size(), 1u);
  EXPECT_TRUE(silinmisDonem(k, {2026, 10, 15}));
  EXPECT_EQ(k.alanlar, kayit);  // written back as it came
  // A null month list leaves July active, so null does not mean "no months".
  EXPECT_TRUE(ayEtkin(tekrarKuraliOku(Tree::parse(R"({"aylar":null})")), 7));
}

// Space separates days, yet "Ay Sonu" has to be read as one word. Typed order is kept, a repeated
// month end is added once, and 7.5 is dropped whole rather than read as 7.
TEST(TekrarKurali, TypedDays) {
  struct Durum { const char* metin; std::vector<int> gunler; };
  for (const Durum& d : {Durum{"3, 15, son", {3, 15, ayinSonu}},
                         Durum{"15;1 1\tAy Sonu", {15, 1, ayinSonu}},
                         Durum{"aysonu,SONU,32,0,abc,7.5,15", {ayinSonu, 15}},
                         Durum{"", {}}})
    EXPECT_EQ(gunleriOku(d.metin), d.gunler) << d.metin;
}

// The count is taken after clamping for the month in question, so the same rule can give a label
// with a day in one month and without it in another.
TEST(TekrarKurali, PeriodLabelNamesTheDayOnlyWhenTheMonthHasSeveral) {
  const TekrarKurali tek = tekrarKuraliOku(Tree::parse(R"({"gunler":[15]})"));
  EXPECT_EQ(donemEtiketi(tek, {2026, 10, 15}), "Ekim 2026");
  const TekrarKurali cok = tekrarKuraliOku(Tree::parse(R"({"gunler":[3,"son"]})"));
  EXPECT_EQ(donemEtiketi(cok, {2026, 8, 31}), "Ağustos 2026 – 31");
  // 30 and "son" are one day in a 30-day month.
  const TekrarKurali ayni = tekrarKuraliOku(Tree::parse(R"({"gunler":[30,"son"]})"));
  EXPECT_EQ(donemEtiketi(ayni, {2026, 9, 30}), "Eylül 2026");
}

}  // namespace
}  // namespace drv
