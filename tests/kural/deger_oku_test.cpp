/*
 * Checks how cell values are read as dates and numbers: day serials and several text layouts must
 * meet at the same serial, and unusable input must give no value.
 */
#include "app/kural/deger_oku.hpp"

#include <gtest/gtest.h>

namespace drv {
namespace {

TEST(DegerOku, DatesFromSerialsAndTexts) {
  const double eylul = gunSeri(2024, 9, 1);
  EXPECT_EQ(eylul, 45536);
  EXPECT_EQ(seriTarih(eylul), "01.09.2024");
  // The fraction is the time of day and is dropped, so 45536.75 is still 1 September.
  EXPECT_EQ(seriTarih(45536.75), "01.09.2024");
  EXPECT_EQ(tarihSeri(Deger("1.9.2024")), eylul);
  EXPECT_EQ(tarihSeri(Deger(" 01/09/2024 Pazar")), eylul);
  EXPECT_EQ(tarihSeri(Deger("2024-9-1 10:30")), eylul);
  EXPECT_EQ(tarihSeri(Deger(45536.0)), eylul);
  for (const char* kotu : {"31.02.2025", "2025-13-01", "1.9.24", "yarın", ""}) {
    EXPECT_FALSE(tarihSeri(Deger(kotu)).has_value()) << kotu;
  }
  EXPECT_FALSE(tarihSeri(Deger(0.0)).has_value());
  // 2958465 is 31.12.9999 in the spreadsheet calendar, so this is the first serial past the end.
  EXPECT_FALSE(tarihSeri(Deger(2958466.0)).has_value());
}

TEST(DegerOku, NumbersAndCompareForms) {
  EXPECT_EQ(kuralSayisi(Deger("1.234,56")), 1234.56);
  EXPECT_EQ(kuralSayisi(Deger("5 ton")), 5);
  EXPECT_FALSE(kuralSayisi(Deger()).has_value());
  EXPECT_FALSE(kuralSayisi(Deger("  ")).has_value());
  EXPECT_EQ(karsilastirmaBicimi(Deger("  EVET ")), karsilastirmaBicimi(Deger("evet")));
}

}  // namespace
}  // namespace drv
