/*
 * Checks the plan that tekrarUret works out from rules, existing forms and today's date. The plan
 * lists periods to create, settings to copy, and forms to close or reopen, and it points to rules
 * and forms by their index in the input lists. The tests pass the date in, so no result depends on
 * the clock. The last tests cover the steps around the plan: reading a form record beforehand and
 * building a new period's fields afterwards.
 */
#include "app/takip/tekrar_uret.hpp"

#include <gtest/gtest.h>

namespace drv {
namespace {

using lib::json::Tree;

// The salt flag marks a closed period. Passing an empty tekrarId gives a form that no rule owns.
TakipFormu donem(const char* sonTarih, bool salt = false, const char* tekrarId = "t1") {
  TakipFormu f;
  f.tekrarId = tekrarId;
  f.sonTarih = tarihOku(sonTarih);
  f.salt = salt;
  return f;
}

// Keeps the plan's order, so the comparisons also check that periods come out by date.
std::vector<std::string> yeniTarihler(const TekrarPlani& plan) {
  std::vector<std::string> t;
  for (const YeniDonem& y : plan.yeniler) t.push_back(isoTarih(y.sonTarih));
  return t;
}

struct UretimDurumu {
  const char* ad;
  const char* kural;  // JSON of the rule (id "t1")
  std::vector<const char*> donemler;
  Tarih bugun;
  std::vector<std::string> beklenen;
};

// A rule catches up on the days missing since its latest period and goes on until one day from
// today onwards is covered. With day 15, a latest period in July and today 20 October, it makes
// August, September and October, then November as the upcoming one. January to June stay unmade
// even though the rule starts in January, because the search begins at the latest period's month.
TEST(TekrarUret, CreatesTheMissingAndOneUpcomingPeriod) {
  // A deleted day still counts as the upcoming one: with 15 November in "atla", the result is
  // empty and December is not offered in its place. The case with no active months guards the
  // search's end, since no day would ever satisfy it.
  const std::vector<UretimDurumu> durumlar = {
      {"created after the day: first period next month",
       R"({"id":"t1","gunler":[15],"bas":"2026-10-20"})", {}, {2026, 10, 20}, {"2026-11-15"}},
      {"created before the day: this month's period is the upcoming one",
       R"({"id":"t1","gunler":[15],"bas":"2026-10-10"})", {}, {2026, 10, 10}, {"2026-10-15"}},
      {"3, 15, son in a 30-day month",
       R"({"id":"t1","gunler":[3,15,"son"],"bas":"2026-09-01"})", {}, {2026, 9, 1},
       {"2026-09-03", "2026-09-15", "2026-09-30"}},
      {"the days left of the latest period's month are filled in",
       R"({"id":"t1","gunler":[3,15,"son"],"bas":"2026-09-01"})", {"2026-09-03"}, {2026, 9, 20},
       {"2026-09-15", "2026-09-30"}},
      {"a deleted period is not created again",
       R"({"id":"t1","gunler":[15],"bas":"2026-08-01","atla":["2026-10-15"]})", {"2026-09-15"},
       {2026, 10, 20}, {"2026-11-15"}},
      {"a deleted upcoming period is not created again",
       R"({"id":"t1","gunler":[15],"bas":"2026-08-01","atla":["2026-11-15"]})", {"2026-10-15"},
       {2026, 10, 20}, {}},
      {"a paused rule generates nothing",
       R"({"id":"t1","gunler":[15],"bas":"2026-08-01","durdu":true})", {"2026-08-15"},
       {2026, 10, 20}, {}},
      {"months missed while the program was closed are caught up",
       R"({"id":"t1","gunler":[15],"bas":"2026-01-01"})", {"2026-07-15"}, {2026, 10, 20},
       {"2026-08-15", "2026-09-15", "2026-10-15", "2026-11-15"}},
      {"the summer months of the school year are skipped",
       R"({"id":"t1","gunler":[15],"aylar":[9,10,11,12,1,2,3,4,5,6],"bas":"2025-09-01"})",
       {"2026-06-15"}, {2026, 6, 20}, {"2026-09-15"}},
      {"a rule keeps running after five years",
       R"({"id":"t1","gunler":[15],"bas":"2020-01-10"})", {"2020-01-15", "2026-09-15"},
       {2026, 10, 20}, {"2026-10-15", "2026-11-15"}},
      {"the rule's start date holds back earlier days",
       R"({"id":"t1","gunler":[1,"son"],"bas":"2026-10-02"})", {}, {2026, 10, 2}, {"2026-10-31"}},
      {"an active month beyond the current one is searched for",
       R"({"id":"t1","gunler":[31],"aylar":[2],"bas":"2026-03-01"})", {}, {2026, 3, 1},
       {"2027-02-28"}},
      {"a rule without an id makes nothing it could not find again",
       R"({"gunler":[15],"bas":"2026-10-01"})", {}, {2026, 10, 1}, {}},
      {"without a start date: from today, or from the latest period",
       R"({"id":"t1","gunler":[1,20]})", {}, {2026, 10, 10}, {"2026-10-20"}},
      {"without a start date, missed months are still caught up",
       R"({"id":"t1","gunler":[1]})", {"2026-08-01"}, {2026, 10, 10}, {"2026-09-01", "2026-10-01", "2026-11-01"}},
      {"no active month: nothing, and the search ends",
       R"({"id":"t1","gunler":[31],"aylar":[],"bas":"2026-03-01"})", {}, {2026, 3, 1}, {}},
  };
  for (const UretimDurumu& d : durumlar) {
    std::vector<TakipFormu> formlar;
    for (const char* t : d.donemler) formlar.push_back(donem(t));
    const TekrarPlani plan = tekrarUret({tekrarKuraliOku(Tree::parse(d.kural))}, formlar, d.bugun);
    EXPECT_EQ(yeniTarihler(plan), d.beklenen) << d.ad;
  }
}

// The month has three days, so the subject names the day, and "son" appears as the actual 30th.
TEST(TekrarUret, NewPeriodsCarryTheirSubjectMonthAndSendingDate) {
  const TekrarKurali k =
      tekrarKuraliOku(Tree::parse(R"({"id":"t9","ad":"Nöbet","gunler":[3,15,"son"],"bas":"2026-09-01"})"));
  const TekrarPlani plan = tekrarUret({k}, {}, {2026, 9, 1});
  // Fatal on purpose, because the lines below index into the list.
  ASSERT_EQ(plan.yeniler.size(), 3u);
  EXPECT_EQ(plan.yeniler[0].konu, "Nöbet – Eylül 2026 – 3");
  EXPECT_EQ(plan.yeniler[2].konu, "Nöbet – Eylül 2026 – 30");
  EXPECT_EQ(plan.yeniler[2].donem, "2026-09");
  EXPECT_EQ(plan.yeniler[2].gon, "2026-09-01");
}

// Rule a has its 10 October, so 10 November comes next. Rule b already has 20 November, yet 20
// October, the first of its days from the 15th on, is missing and must still be made. The form of
// 25 October has no rule and affects neither.
TEST(TekrarUret, RulesKeepTheirOwnPeriods) {
  const std::vector<TekrarKurali> kurallar = {
      tekrarKuraliOku(Tree::parse(R"({"id":"a","gunler":[10],"bas":"2026-01-01"})")),
      tekrarKuraliOku(Tree::parse(R"({"id":"b","gunler":[20],"bas":"2026-01-01"})"))};
  const std::vector<TakipFormu> formlar = {donem("2026-10-10", false, "a"), donem("2026-11-20", false, "b"),
                                           donem("2026-10-25", false, "")};
  const TekrarPlani plan = tekrarUret(kurallar, formlar, {2026, 10, 15});
  ASSERT_EQ(plan.yeniler.size(), 2u);
  // This is the rule's position in kurallar, not its id.
  EXPECT_EQ(plan.yeniler[0].kural, 0u);
  EXPECT_EQ(isoTarih(plan.yeniler[0].sonTarih), "2026-11-10");
  EXPECT_EQ(plan.yeniler[1].kural, 1u);
  EXPECT_EQ(isoTarih(plan.yeniler[1].sonTarih), "2026-10-20");
}

// The rule's day is 15 and today is 20 October, so the four cases each create just 15 November and
// differ only in where its settings come from and which open period receives them.
TEST(TekrarUret, SettingsComeFromTheLatestPeriodWithABlankForm) {
  const TekrarKurali kural =
      tekrarKuraliOku(Tree::parse(R"({"id":"t1","gunler":[15],"bas":"2026-01-01"})"));
  // The flags in order: has a blank form, has replies, works without a form.
  auto f = [](const char* t, bool sablon, bool cevap = false, bool formsuz = false) {
    TakipFormu d = donem(t);
    d.sablonVar = sablon;
    d.cevapVar = cevap;
    d.formsuz = formsuz;
    return d;
  };
  struct Durum {
    const char* ad;
    std::vector<TakipFormu> formlar;
    std::optional<std::size_t> kaynak;
    std::vector<std::pair<std::size_t, std::size_t>> ayarlar;
  };
  // A pair in ayarlar is target, then source: {2, 0} copies from August to the open October
  // period. In the third case October works without a form, so it becomes the source, and nothing
  // is copied into it. The last case lists October before September to show that the latest date
  // decides, not the place in the list.
  const std::vector<Durum> durumlar = {
      {"the blank form reaches the open empty period, not the closed one",
       {f("2026-08-15", true, true), f("2026-09-15", false), f("2026-10-15", false)}, 0, {{2, 0}}},
      {"a period with replies keeps its own settings",
       {f("2026-08-15", true), f("2026-10-15", false, true)}, 0, {}},
      {"a formless period is a source too, and is left as it is",
       {f("2026-08-15", true), f("2026-10-15", false, false, true)}, 1, {}},
      {"without a blank form anywhere: the latest period", {f("2026-10-15", false), f("2026-09-15", false)},
       0, {}},
  };
  for (const Durum& d : durumlar) {
    // Missing September in the second and third cases is not filled in, as it lies before the
    // latest period's month. That keeps the count at one.
    const TekrarPlani plan = tekrarUret({kural}, d.formlar, {2026, 10, 20});
    ASSERT_EQ(plan.yeniler.size(), 1u) << d.ad;
    EXPECT_EQ(plan.yeniler[0].kaynak, d.kaynak) << d.ad;
    std::vector<std::pair<std::size_t, std::size_t>> ayarlar;
    for (const AyarKopyasi& a : plan.ayarlar) ayarlar.emplace_back(a.hedef, a.kaynak);
    EXPECT_EQ(ayarlar, d.ayarlar) << d.ad;
  }
  // Neither a rule without periods (a fresh form then) nor a paused rule.
  EXPECT_EQ(tekrarUret({kural}, {}, {2026, 10, 20}).yeniler.at(0).kaynak, std::nullopt);
  // Works on a copy, since kural is const. The forms are those of the first case, which does copy
  // settings while the rule runs, so the empty list can only come from the pause.
  TekrarKurali durdu = kural;
  durdu.durdu = true;
  EXPECT_TRUE(tekrarUret({durdu}, durumlar[0].formlar, {2026, 10, 20}).ayarlar.empty());
}

// The rule is paused, which stops new periods but not closing and reopening. August is closed
// already and must appear in neither list, so the plan holds changes only.
TEST(TekrarUret, PeriodsCloseWhenTheirMonthHasPassed) {
  const std::vector<TakipFormu> formlar = {donem("2026-09-30"), donem("2026-10-01", true),
                                           donem("2026-08-15", true), donem("2026-09-15", false, "")};
  const std::vector<TekrarKurali> kurallar = {
      tekrarKuraliOku(Tree::parse(R"({"id":"t1","gunler":[1],"bas":"2026-08-01","durdu":true})"))};
  // The last day of September: its periods stay open.
  TekrarPlani plan = tekrarUret(kurallar, formlar, {2026, 9, 30});
  EXPECT_EQ(plan.kapanan, (std::vector<std::size_t>{}));
  // Form 1 is marked closed although its month, October, is not over, so it is reopened. The plan
  // does not alter the forms, which is why the same index comes back in the second call.
  EXPECT_EQ(plan.acilan, (std::vector<std::size_t>{1}));
  // The first of October closes them; a form that is not a period is left.
  plan = tekrarUret(kurallar, formlar, {2026, 10, 1});
  EXPECT_EQ(plan.kapanan, (std::vector<std::size_t>{0}));
  EXPECT_EQ(plan.acilan, (std::vector<std::size_t>{1}));
  // True without a single new period: closing and reopening count as changes that need saving.
  EXPECT_TRUE(plan.degisti());
}

// A flag must be a real boolean, so "salt":1 reads as false, and a thirteenth month leaves the
// date unset.
TEST(TekrarUret, FormRecordsAreReadLeniently) {
  const TakipFormu f = takipFormuOku(
      Tree::parse(R"({"id":"y1","konu":"K","tekrarId":"t1","sonTarih":"2026-13-01","salt":1})"));
  EXPECT_EQ(f.tekrarId, "t1");
  EXPECT_FALSE(f.sonTarih);
  EXPECT_FALSE(f.salt);
  EXPECT_FALSE(f.sablonVar);
  // The blank form and the replies are recognised from the content of "tpl" and "cevaplar"; no
  // separate flags are stored for them.
  const TakipFormu g =
      takipFormuOku(Tree::parse(R"({"tpl":{"cols":[]},"cevaplar":[{}],"formsuz":true,"salt":true})"));
  EXPECT_TRUE(g.sablonVar && g.cevapVar && g.formsuz && g.salt);
}

TEST(TekrarUret, ANewPeriodCopiesTheSourceButNotItsOwnFields) {
  // The record mixes fields to inherit with fields tied to one period, such as id, replies,
  // hashes, closed state and log. "x" stands for a field the program does not know, which must be
  // copied and not lost.
  const Tree kaynak = Tree::parse(
      R"({"id":"y1","konu":"Eski","birimTuru":"okul","cevaplar":[1],"tpl":null,"hashes":{},)"
      R"("tekrarId":"t1","donem":"2026-09","sonTarih":"2026-09-15","gon":"2026-09-01",)"
      R"("salt":true,"tamam":true,"basit":false,"log":[],"duzen":{},"gkElle":{},"gkHaric":{},"x":2})");
  const TekrarKurali k = tekrarKuraliOku(Tree::parse(R"({"id":"t1","ad":"R","gunler":[15],"basit":true})"));
  // The source index stays empty because donemAlanlari is handed the source record directly.
  const YeniDonem y{0, std::nullopt, {2026, 10, 15}, "R – Ekim 2026", "2026-10", "2026-10-01"};
  // Comparing text also fixes the field order: inherited fields keep the source's order and the
  // period's own follow. "basit" is false in the source but true in the rule, and the rule wins.
  EXPECT_EQ(lib::json::stringify(donemAlanlari(kaynak, k, y)),
            R"({"birimTuru":"okul","tpl":null,"basit":true,"x":2,"konu":"R – Ekim 2026",)"
            R"("tekrarId":"t1","donem":"2026-10","sonTarih":"2026-10-15","gon":"2026-10-01"})");
}

}  // namespace
}  // namespace drv
