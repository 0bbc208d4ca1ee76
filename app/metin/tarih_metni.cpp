/*
 * Parses a date at the head of a text: tarihParcalari tries the day-first form, then the
 * year-first one, taking each number through rakamOku at a shared index. gercekGun is a separate
 * step that the parser does not call.
 */
#include "app/metin/tarih_metni.hpp"

#include "lib/text/civil_date.hpp"

namespace drv {

std::optional<long> rakamOku(std::string_view s, std::size_t& i, std::size_t enAz, std::size_t enCok) {
  const std::size_t bas = i;
  long v = 0;
  while (i < s.size() && i - bas < enCok && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  if (i - bas < enAz) return std::nullopt;
  return v;
}

std::optional<TarihParcalari> tarihParcalari(std::string_view s, std::size_t* son) {
  std::size_t i = 0;
  const auto ayrac = [&](bool yalnizTire) {
    if (i < s.size() && (s[i] == '-' || (!yalnizTire && (s[i] == '.' || s[i] == '/')))) return ++i, true;
    return false;
  };
  const auto bitti = [&](long gun, long ay, long yil, bool gunOnce) {
    if (son) *son = i;
    return TarihParcalari{gun, ay, yil, gunOnce};
  };
  // At most two digits are taken here, so "2024-05-01" gives 20, meets '2' where a separator is
  // due and falls through to the year-first form. Once a separator has matched, a later failure is
  // final.
  if (const auto gun = rakamOku(s, i, 1, 2); gun && ayrac(false)) {
    const auto ay = rakamOku(s, i, 1, 2);
    if (!ay || !ayrac(false)) return std::nullopt;
    const auto yil = rakamOku(s, i, 4, 4);
    if (!yil) return std::nullopt;
    return bitti(*gun, *ay, *yil, true);
  }
  i = 0;
  const auto yil = rakamOku(s, i, 4, 4);
  if (!yil || !ayrac(true)) return std::nullopt;
  const auto ay = rakamOku(s, i, 1, 2);
  if (!ay || !ayrac(true)) return std::nullopt;
  const auto gun = rakamOku(s, i, 1, 2);
  if (!gun) return std::nullopt;
  return bitti(*gun, *ay, *yil, false);
}

bool gercekGun(long yil, long ay, long gun) {
  if (ay < 1 || ay > 12 || gun < 1) return false;
  // A day that does not exist cannot come back from the round trip unchanged, so 30 February fails
  // the comparison.
  const lib::text::CivilDate d = lib::text::civil_from_days(lib::text::days_from_civil(yil, ay, gun));
  return d.year == yil && d.month == ay && d.day == gun;
}

}  // namespace drv
