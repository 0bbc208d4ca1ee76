/*
 * Checks that a total row is recognised by its first filled cell, after empty ones: that cell must
 * hold a form of the word "toplam", so "Toplama işlemi" or a leading number does not count.
 */
#include "app/kural/toplam_satiri.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace drv {
namespace {

TEST(KuralToplamSatiri, FirstFilledCellDecides) {
  const auto satir = [](std::vector<Deger> v) { return kuralToplamSatiri(v); };
  EXPECT_TRUE(satir({Deger(), Deger("GENEL TOPLAM"), Deger(12)}));
  EXPECT_TRUE(satir({Deger("  İlçe Toplamı"), Deger(3)}));
  EXPECT_TRUE(satir({Deger("TOPLAMLAR:")}));
  EXPECT_TRUE(satir({Deger("Toplam")}));
  EXPECT_FALSE(satir({Deger(1), Deger("TOPLAM")}));
  EXPECT_FALSE(satir({Deger("Toplama işlemi")}));
  EXPECT_FALSE(satir({Deger("Okul Adı"), Deger("Toplam")}));
  EXPECT_FALSE(satir({Deger(), Deger()}));
}

}  // namespace
}  // namespace drv
