/*
 * Packs named byte blocks into a ZIP archive held in memory. The environment's clock is converted
 * to local time once, and that single stamp is given to the writer for the whole archive.
 */
#include "app/engine/zip_yaz.hpp"

#include "lib/text/civil_date.hpp"

namespace drv {

lib::zip::DosDateTime yerelDosZamani(const Ortam& ortam) {
  constexpr std::int64_t gunMs = 86'400'000;
  const std::int64_t ms = ortam.simdiMs + std::int64_t{ortam.saatFarkiDakika} * 60'000;
  std::int64_t gun = ms / gunMs;
  std::int64_t kalan = ms % gunMs;
  // Division truncates toward zero, so -1 ms gives day 0 and remainder -1; this turns it into day
  // -1 with 86399999 ms.
  if (kalan < 0) {
    kalan += gunMs;
    --gun;
  }
  const lib::text::CivilDate tarih = lib::text::civil_from_days(gun);
  // DOS dates span 1980 to 2107 in two-second steps, so times outside are clamped and the last
  // second is 58.
  if (tarih.year < 1980) return lib::zip::dos_date_time(1980, 1, 1, 0, 0, 0);
  if (tarih.year > 2107) return lib::zip::dos_date_time(2107, 12, 31, 23, 59, 58);
  const auto saniye = static_cast<int>(kalan / 1000);
  return lib::zip::dos_date_time(static_cast<int>(tarih.year), tarih.month, tarih.day, saniye / 3600,
                                 saniye / 60 % 60, saniye % 60);
}

std::vector<std::uint8_t> zipYaz(const std::vector<ZipOgesi>& ogeler, const Ortam& ortam) {
  std::vector<std::string> adlar;
  adlar.reserve(ogeler.size());
  for (const ZipOgesi& o : ogeler) adlar.push_back(o.ad);
  // Names are processed as one batch, and the result is read by the same index as the entries.
  const std::vector<std::string> temiz = lib::zip::archive_names(adlar);
  lib::zip::Writer yazici(yerelDosZamani(ortam));
  for (std::size_t i = 0; i < ogeler.size(); ++i) yazici.add(temiz[i], ogeler[i].bayt);
  return yazici.finish();
}

}  // namespace drv
