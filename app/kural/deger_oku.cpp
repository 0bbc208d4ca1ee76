/*
 * Gives the rules one common reading of a cell as number, text or date, with nullopt where a
 * reading fails. Dates are counted as days from 30 December 1899 in both directions, so seriTarih
 * undoes gunSeri.
 */
#include "app/kural/deger_oku.hpp"

#include <cmath>
#include <cstdio>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/civil_date.hpp"

namespace drv {

namespace {

constexpr double SERI_SONU = 2958466;  // 1 January 10000

// A real day's serial from a text that starts with a date.
std::optional<double> metinTarihi(std::string_view s) {
  const std::optional<TarihParcalari> p = tarihParcalari(s);
  if (!p || !gercekGun(p->yil, p->ay, p->gun)) return std::nullopt;
  return gunSeri(p->yil, static_cast<int>(p->ay), static_cast<int>(p->gun));
}

}  // namespace

std::optional<double> kuralSayisi(const Deger& deger) {
  // NaN and infinity count as no number, so callers can compare and add the result freely.
  if (deger.sayi_mi()) return std::isfinite(deger.sayi()) ? std::optional<double>(deger.sayi()) : std::nullopt;
  if (bosMu(deger)) return std::nullopt;
  return sayiOku(deger);
}

std::string karsilastirmaBicimi(const Deger& deger) {
  const std::string m = metne(deger);
  return norm(jsKirp(m));
}

std::optional<double> tarihSeri(const Deger& deger) {
  if (deger.sayi_mi()) {
    const double n = deger.sayi();
    // The fraction, a time of day, is kept; callers that compare whole days must floor it
    // themselves.
    return n > 0 && n < SERI_SONU ? std::optional<double>(n) : std::nullopt;
  }
  if (!deger.metin_mi()) return std::nullopt;
  return metinTarihi(jsKirp(deger.metin()));
}

std::string seriTarih(double seri) {
  // Rounding down drops the time: 45292.75 and 45292 both give 01.01.2024.
  const std::int64_t gun = static_cast<std::int64_t>(std::floor(seri));
  const lib::text::CivilDate d = lib::text::civil_from_days(gun + lib::text::days_from_civil(1899, 12, 30));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04lld", d.day, d.month, static_cast<long long>(d.year));
  return buf;
}

double gunSeri(long yil, int ay, int gun) {
  return static_cast<double>(lib::text::days_from_civil(yil, ay, gun) - lib::text::days_from_civil(1899, 12, 30));
}

}  // namespace drv
