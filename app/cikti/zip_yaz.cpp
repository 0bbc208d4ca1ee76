/*
 * Packs the given files into a ZIP archive in memory, stamping them with the caller's local time,
 * which is first brought into the DOS date range.
 */
#include "app/cikti/zip_yaz.hpp"

#include "lib/text/civil_date.hpp"

namespace drv {

lib::zip::DosDateTime yerelDosZamani(const Ortam& ortam) {
  const lib::text::CivilMoment an = lib::text::civil_from_ms(yerelMs(ortam));
  const lib::text::CivilDate& tarih = an.date;
  if (tarih.year < 1980) return lib::zip::dos_date_time(1980, 1, 1, 0, 0, 0);
  // DOS times count seconds in steps of two, so 58 is the last one.
  if (tarih.year > 2107) return lib::zip::dos_date_time(2107, 12, 31, 23, 59, 58);
  const auto saniye = static_cast<int>(an.ms_of_day / 1000);
  // For example, 45296 seconds give 12:34:56.
  return lib::zip::dos_date_time(static_cast<int>(tarih.year), tarih.month, tarih.day, saniye / 3600,
                                 saniye / 60 % 60, saniye % 60);
}

std::vector<std::uint8_t> zipYaz(const std::vector<ZipOgesi>& ogeler, const Ortam& ortam) {
  std::vector<std::string> adlar;
  adlar.reserve(ogeler.size());
  for (const ZipOgesi& o : ogeler) adlar.push_back(o.ad);
  // The names are settled together because uniqueness depends on the whole list; temiz[i] belongs
  // to ogeler[i].
  const std::vector<std::string> temiz = lib::zip::archive_names(adlar);
  lib::zip::Writer yazici(yerelDosZamani(ortam));
  for (std::size_t i = 0; i < ogeler.size(); ++i) yazici.add(temiz[i], ogeler[i].bayt);
  return yazici.finish();
}

}  // namespace drv
