/*
 * Does calendar arithmetic by two routes: month steps work on one running month number, while day
 * differences and weekdays go through the day count from gunSayisi. The text functions write
 * zero-padded forms, and tarihOku reads the dashed day form back.
 */
#include "app/takip/tarih.hpp"

#include <cstdio>

namespace drv {

using lib::text::civil_from_days;
using lib::text::days_from_civil;

Tarih bugun(const Ortam& ortam) { return lib::text::civil_from_ms(yerelMs(ortam)).date; }

int aydakiGunSayisi(std::int64_t yil, int ay) {
  static constexpr int gunler[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (ay == 2) {
    const bool artik = (yil % 4 == 0 && yil % 100 != 0) || yil % 400 == 0;
    return artik ? 29 : 28;
  }
  return gunler[(ay - 1) % 12];
}

Tarih ayEkle(const Tarih& tarih, std::int64_t n) {
  const std::int64_t aylar = tarih.year * 12 + (tarih.month - 1) + n;
  // Floor division keeps years before 0 right.
  std::int64_t yil = aylar / 12;
  // Division truncates toward zero, so a negative total leaves a negative remainder. A total of -1
  // gives year 0 and month index -1, corrected to year -1 and index 11, December.
  std::int64_t ay = aylar % 12;
  if (ay < 0) {
    ay += 12;
    --yil;
  }
  return {yil, static_cast<int>(ay) + 1, tarih.day};
}

std::int64_t ayFarki(const Tarih& a, const Tarih& b) {
  return (b.year * 12 + b.month) - (a.year * 12 + a.month);
}

std::int64_t gunSayisi(const Tarih& tarih) {
  return days_from_civil(tarih.year, tarih.month, tarih.day);
}

int haftaGunu(const Tarih& tarih) {
  // 1970-01-01 was a Thursday (3 counting from Monday).
  const std::int64_t g = (gunSayisi(tarih) + 3) % 7;
  // Before 1970 the remainder can be negative: 1969-12-28 is day -4, (-4 + 3) % 7 is -1, and
  // adding 7 gives 6, Sunday.
  return static_cast<int>(g < 0 ? g + 7 : g);
}

std::int64_t gunFarki(const Tarih& a, const Tarih& b) { return gunSayisi(b) - gunSayisi(a); }

std::string isoTarih(const Tarih& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(t.year), t.month, t.day);
  return buf;
}

std::string isoAy(const Tarih& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02d", static_cast<long long>(t.year), t.month);
  return buf;
}

std::string sikiTarih(const Tarih& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld%02d%02d", static_cast<long long>(t.year), t.month, t.day);
  return buf;
}

std::optional<Tarih> tarihOku(std::string_view metin) {
  // An eleventh character must be T or a space, so "2026-01-155" is refused rather than read as
  // the 15th.
  if (metin.size() > 10 && metin[10] != 'T' && metin[10] != ' ') return std::nullopt;
  return lib::text::parse_iso_date(metin.substr(0, 10));
}

}  // namespace drv
