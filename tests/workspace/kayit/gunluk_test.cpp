/*
 * Checks the form's log and the local time stamps it shares with the save status, using a fixed
 * clock.
 */
#include "app/workspace/kayit/gunluk.hpp"

#include <gtest/gtest.h>

namespace drv {
namespace {

TEST(Gunluk, LinesCarryTheLocalTimeAndTheNewest500Stay) {
  // 2026-12-15 03:04:05 UTC, three hours ahead locally.
  const Ortam ortam{1797303845000, 180, 0};
  EXPECT_EQ(yerelTarihSaat(ortam), "15.12.2026 06:04:05");
  // A time before the epoch must round down to the previous day, not towards zero.
  EXPECT_EQ(yerelTarihSaat(Ortam{-1000, 0, 0}), "31.12.1969 23:59:59");
  EXPECT_EQ(kayitDurumu(true, ortam), "Kaydedildi 06:04:05");
  EXPECT_EQ(kayitDurumu(false, ortam), "Kaydedilemedi (depolama dolu olabilir; yedek alın)");

  lib::json::Tree yazi = lib::json::Tree::object();
  // 502 lines go in, so the two oldest, 0 and 1, fall out.
  for (int i = 0; i < 502; ++i) gunlugeYaz(yazi, "olay " + std::to_string(i), ortam);
  ASSERT_EQ(yazi["log"].size(), 500u);
  EXPECT_EQ(yazi["log"][0], "15.12.2026 06:04:05  olay 2");
  EXPECT_EQ(yazi["log"][499], "15.12.2026 06:04:05  olay 501");
}

}  // namespace
}  // namespace drv
