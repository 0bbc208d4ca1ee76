#include "app/workspace/basit_mod.hpp"

#include <gtest/gtest.h>

#include "app/workspace/formlar.hpp"
#include "lib/error.hpp"

namespace drv {
namespace {

// 2026-03-05 21:47:30 UTC; three hours ahead locally it is the next day.
const Ortam ortam{1'772'747'250'000, 180, 3};

TEST(BasitMod, ModeIsStoredAndUnknownModesRefused) {
  Calisma c = yeniCalisma(ortam);
  modSec(c, "basit");
  EXPECT_EQ(c.alanlar["mod"], "basit");
  modSec(c, "kurum");
  EXPECT_EQ(c.alanlar["mod"], "kurum");
  EXPECT_THROW(modSec(c, "okul"), lib::Error);
  EXPECT_EQ(c.alanlar["mod"], "kurum");
}

TEST(BasitMod, StartReusesTheUntouchedOnlyFormAndNamesItFromLocalTime) {
  Calisma c = yeniCalisma(ortam);
  EXPECT_EQ(basitBasla(c, ortam), 0u);
  ASSERT_EQ(c.yazilar.size(), 1u);
  const lib::json::Tree& y = c.yazilar[0].alanlar;
  EXPECT_EQ(y["konu"], "Birleştirme 06.03.2026 00:47");
  EXPECT_EQ(y["basit"], true);
  EXPECT_EQ(y["ilkOrnek"], true);

  // The form is named now, so the next start adds a form and opens it.
  EXPECT_EQ(basitBasla(c, ortam), 1u);
  EXPECT_EQ(c.yazilar.size(), 2u);
  EXPECT_EQ(aktifIndeks(c), 1u);
  EXPECT_EQ(c.yazilar[1].alanlar["basit"], true);
}

TEST(BasitMod, StartAddsAFormWhenTheOnlyFormIsInUse) {
  Calisma c = yeniCalisma(ortam);
  c.yazilar[0].alanlar["formsuz"] = true;
  EXPECT_EQ(basitBasla(c, ortam), 1u);
  EXPECT_FALSE(c.yazilar[0].alanlar.contains("basit"));
}

}  // namespace
}  // namespace drv
