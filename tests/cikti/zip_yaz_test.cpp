/*
 * Checks the ZIP writer in two steps: first the turning of a UTC instant and an offset in minutes
 * into a DOS timestamp, then a whole archive, read back through the library's reader to compare
 * names, times, flags and content.
 */
#include "app/cikti/zip_yaz.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "lib/zip/reader.hpp"

namespace drv {
namespace {

// Months count from 1 here, unlike in tm. timegm reads the fields as UTC, so the zone of the test
// machine does not matter.
std::int64_t utcMs(int yil, int ay, int gun, int saat, int dakika, int saniye) {
  std::tm t{};
  t.tm_year = yil - 1900;
  t.tm_mon = ay - 1;
  t.tm_mday = gun;
  t.tm_hour = saat;
  t.tm_min = dakika;
  t.tm_sec = saniye;
  return std::int64_t{timegm(&t)} * 1000;
}

TEST(ZipYaz, TimestampIsTheCallersLocalTime) {
  struct Durum {
    std::int64_t simdiMs;
    std::int32_t fark;
    lib::zip::DosDateTime beklenen;
  };
  // 21:30:59.999 UTC plus 180 minutes is 00:30:59.999 on the next day; DOS seconds go in steps of
  // two, hence 58. Times outside 1980 to 2107 are clamped to the nearer end.
  const Durum durumlar[] = {
      // Istanbul, three hours ahead: New Year has come there already.
      {utcMs(2025, 12, 31, 21, 30, 59) + 999, 180, lib::zip::dos_date_time(2026, 1, 1, 0, 30, 58)},
      {utcMs(2026, 3, 1, 2, 0, 1), -300, lib::zip::dos_date_time(2026, 2, 28, 21, 0, 0)},
      {utcMs(1979, 12, 31, 23, 59, 59), 0, lib::zip::dos_date_time(1980, 1, 1, 0, 0, 0)},
      {-1, 0, lib::zip::dos_date_time(1980, 1, 1, 0, 0, 0)},
      {utcMs(2200, 1, 1, 0, 0, 0), 0, lib::zip::dos_date_time(2107, 12, 31, 23, 59, 58)},
  };
  for (const Durum& d : durumlar) {
    const auto z = yerelDosZamani({d.simdiMs, d.fark, 0});
    EXPECT_EQ(z.date, d.beklenen.date) << d.simdiMs;
    EXPECT_EQ(z.time, d.beklenen.time) << d.simdiMs;
  }
}

TEST(ZipYaz, EntriesAreStoredUnderCleanUniqueNames) {
  const Ortam ortam{utcMs(2026, 5, 4, 9, 15, 31), 180, 7};
  const std::string pdf = "%PDF-1.4", xlsx = "PK\x03\x04 zaten sıkışık";
  const std::vector<ZipOgesi> ogeler = {{"rapor.pdf", lib::as_bytes(pdf)},
                                        {"rapor.pdf", lib::as_bytes(pdf)},
                                        {"\\Şube\\Şube Listesi.xlsx", lib::as_bytes(xlsx)},
                                        {"/liste", {}},
                                        {"liste", {}}};
  const std::vector<std::uint8_t> zip = zipYaz(ogeler, ortam);
  // Flag bit 11 in the first local header; the directory's is read back below.
  EXPECT_EQ(lib::load_u16le(zip.data() + 6), 0x0800);
  lib::zip::Archive arsiv(zip);
  std::vector<std::string> adlar;
  const auto zaman = lib::zip::dos_date_time(2026, 5, 4, 12, 15, 30);
  for (const auto& e : arsiv.entries()) {
    adlar.push_back(e.name);
    EXPECT_TRUE(e.utf8);
    EXPECT_EQ(e.method, 0);
    EXPECT_EQ(e.dos_date, zaman.date);
    EXPECT_EQ(e.dos_time, zaman.time);
  }
  // Backslashes become slashes and a leading one is dropped, so "/liste" turns into "liste" and
  // the plain "liste" after it gets "_2". The suffix goes before the extension.
  EXPECT_EQ(adlar, (std::vector<std::string>{"rapor.pdf", "rapor_2.pdf", "Şube/Şube Listesi.xlsx", "liste", "liste_2"}));
  EXPECT_EQ(arsiv.read_text(arsiv.entries()[2]), xlsx);

  // With no entries only the 22-byte end of central directory record remains.
  EXPECT_EQ(zipYaz({}, ortam).size(), 22u);
}

}  // namespace
}  // namespace drv
