/*
 * Pins down the calendar arithmetic on year, month and day values: month lengths, month and day
 * distances, weekdays, the local day of a moment, and reading and writing dates as text. Results
 * are mostly compared as ISO text, so a failure shows a readable date.
 */
#include "app/takip/tarih.hpp"

#include <gtest/gtest.h>

namespace drv {
namespace {

// 1900 and 2000 tell the century rule apart: a year divisible by 100 is a leap year only if 400
// divides it too.
TEST(Tarih, MonthLengthsIncludingLeapYears) {
  struct Durum { std::int64_t yil; int ay; int gun; };
  for (const Durum& d : {Durum{2026, 1, 31}, Durum{2026, 2, 28}, Durum{2028, 2, 29},
                         Durum{1900, 2, 28}, Durum{2000, 2, 29}, Durum{2026, 4, 30},
                         Durum{2026, 12, 31}})
    EXPECT_EQ(aydakiGunSayisi(d.yil, d.ay), d.gun) << d.yil << "-" << d.ay;
}

TEST(Tarih, MonthArithmeticCrossesYearsBothWays) {
  EXPECT_EQ(isoTarih(ayEkle({2026, 11, 15}, 3)), "2027-02-15");
  EXPECT_EQ(isoTarih(ayEkle({2026, 1, 31}, -1)), "2025-12-31");
  // 27 months are two years and three months, so March 2026 goes back to December 2023.
  EXPECT_EQ(isoTarih(ayEkle({2026, 3, 1}, -27)), "2023-12-01");
  // Only year and month count: 31 December to 1 January is one day but a month difference of 1.
  // The sign follows the order of the arguments, so going back from June 2031 to January 2026
  // gives -(5 * 12 + 5) = -65.
  EXPECT_EQ(ayFarki({2025, 12, 31}, {2026, 1, 1}), 1);
  EXPECT_EQ(ayFarki({2031, 6, 1}, {2026, 1, 1}), -65);
}

TEST(Tarih, WeekdayStartsOnMonday) {
  EXPECT_EQ(haftaGunu({2026, 12, 14}), 0);  // Monday
  EXPECT_EQ(haftaGunu({2026, 12, 20}), 6);  // Sunday
  EXPECT_EQ(haftaGunu({1970, 1, 1}), 3);    // Thursday
  EXPECT_EQ(haftaGunu({1969, 12, 29}), 0);  // Monday before the epoch
}

TEST(Tarih, DaysBetweenAreCalendarDaysAcrossClockChanges) {
  // The last Sunday of March and of October move clocks in much of Europe;
  // the count of days must not care.
  EXPECT_EQ(gunFarki({2026, 3, 28}, {2026, 3, 30}), 2);
  EXPECT_EQ(gunFarki({2026, 10, 24}, {2026, 10, 26}), 2);
  EXPECT_EQ(gunFarki({2026, 12, 31}, {2026, 12, 1}), -30);
  EXPECT_EQ(gunFarki({2028, 2, 28}, {2028, 3, 1}), 2);
}

TEST(Tarih, TodayIsTheLocalDayOfTheGivenMoment) {
  Ortam ortam;
  ortam.simdiMs = 1'798'761'600'000 - 60'000;  // 2026-12-31 23:59 UTC
  EXPECT_EQ(isoTarih(bugun(ortam)), "2026-12-31");
  // The same moment is now 02:59 on 1 January, so the offset must be added before the day is
  // taken.
  ortam.saatFarkiDakika = 180;  // Istanbul
  EXPECT_EQ(isoTarih(bugun(ortam)), "2027-01-01");
}

// Text after a "T" is ignored, but a ninth digit directly after the day is refused, as are days
// the month does not have. Callers must check the result, since unreadable text gives no date.
TEST(Tarih, RecordDatesAreReadLeniently) {
  EXPECT_EQ(isoTarih(*tarihOku("2026-02-28")), "2026-02-28");
  EXPECT_EQ(isoTarih(*tarihOku("2026-02-28T10:00:00Z")), "2026-02-28");
  EXPECT_FALSE(tarihOku("2026-02-30"));
  EXPECT_FALSE(tarihOku("2026-2-3"));
  EXPECT_FALSE(tarihOku("2026-02-281"));
  EXPECT_FALSE(tarihOku(""));
  EXPECT_EQ(sikiTarih({2026, 3, 5}), "20260305");
  EXPECT_EQ(isoAy({2026, 3, 5}), "2026-03");
}

}  // namespace
}  // namespace drv
