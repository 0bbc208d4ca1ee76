#include "app/kural/deger_oku.hpp"

#include <cmath>
#include <cstdio>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/civil_date.hpp"

namespace drv {

namespace {

constexpr double SERI_SONU = 2958466;  // 1 January 10000

std::optional<long> rakamlar(std::string_view s, std::size_t& i, std::size_t enAz, std::size_t enCok) {
  const std::size_t bas = i;
  long v = 0;
  while (i < s.size() && i - bas < enCok && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  if (i - bas < enAz) return std::nullopt;
  return v;
}

// A real day's serial from a text that starts with a date.
std::optional<double> metinTarihi(std::string_view s) {
  const std::optional<TarihParcalari> p = tarihParcalari(s);
  if (!p || !gercekGun(p->yil, p->ay, p->gun)) return std::nullopt;
  return gunSeri(p->yil, static_cast<int>(p->ay), static_cast<int>(p->gun));
}

}  // namespace

bool gercekGun(long yil, long ay, long gun) {
  if (ay < 1 || ay > 12 || gun < 1) return false;
  const lib::text::CivilDate d = lib::text::civil_from_days(lib::text::days_from_civil(yil, ay, gun));
  return d.year == yil && d.month == ay && d.day == gun;
}

std::optional<TarihParcalari> tarihParcalari(std::string_view s) {
  std::size_t i = 0;
  const auto ayrac = [&](bool yalnizTire) {
    if (i < s.size() && (s[i] == '-' || (!yalnizTire && (s[i] == '.' || s[i] == '/')))) return ++i, true;
    return false;
  };
  if (const auto gun = rakamlar(s, i, 1, 2); gun && ayrac(false)) {
    const auto ay = rakamlar(s, i, 1, 2);
    if (!ay || !ayrac(false)) return std::nullopt;
    const auto yil = rakamlar(s, i, 4, 4);
    if (!yil) return std::nullopt;
    return TarihParcalari{*gun, *ay, *yil};
  }
  i = 0;
  const auto yil = rakamlar(s, i, 4, 4);
  if (!yil || !ayrac(true)) return std::nullopt;
  const auto ay = rakamlar(s, i, 1, 2);
  if (!ay || !ayrac(true)) return std::nullopt;
  const auto gun = rakamlar(s, i, 1, 2);
  if (!gun) return std::nullopt;
  return TarihParcalari{*gun, *ay, *yil};
}

std::optional<double> kuralSayisi(const Deger& deger) {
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
    return n > 0 && n < SERI_SONU ? std::optional<double>(n) : std::nullopt;
  }
  if (!deger.metin_mi()) return std::nullopt;
  return metinTarihi(jsKirp(deger.metin()));
}

std::string seriTarih(double seri) {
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
