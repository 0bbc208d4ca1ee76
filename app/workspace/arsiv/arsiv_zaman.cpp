/*
 * Converts between millisecond moments, archive time texts and local display dates, and works out
 * the retention limit. Moments are split by bol into a calendar date and the milliseconds of that
 * day; isoZaman writes those parts and isoOku reads them back strictly. Local time is made by
 * adding the offset in minutes before splitting, so a moment near midnight can land on the
 * neighbouring date. The display functions go through isoOku first.
 */
#include "app/workspace/arsiv/arsiv_zaman.hpp"

#include <algorithm>

#include "lib/text/civil_date.hpp"

namespace drv {

namespace {

constexpr std::int64_t gunMs = 86'400'000;

struct Parcalar {
  lib::text::CivilDate tarih;
  std::int64_t gununMs = 0;
};

Parcalar bol(std::int64_t ms) {
  const lib::text::CivilMoment an = lib::text::civil_from_ms(ms);
  return {an.date, an.ms_of_day};
}

// The sign is not counted in `hane`: 7 with two digits gives "07", -5 gives "-05".
std::string sifirli(std::int64_t n, std::size_t hane) {
  std::string s = std::to_string(n < 0 ? -n : n);
  if (s.size() < hane) s.insert(0, hane - s.size(), '0');
  return n < 0 ? std::string("-").append(s) : s;
}

// Reads exactly `hane` digits at `pos`.
bool rakamlar(std::string_view m, std::size_t pos, std::size_t hane, int& deger) {
  if (pos + hane > m.size()) return false;
  deger = 0;
  for (std::size_t i = pos; i < pos + hane; ++i) {
    if (m[i] < '0' || m[i] > '9') return false;
    deger = deger * 10 + (m[i] - '0');
  }
  return true;
}

// `ay` must be 1 to 12, as it indexes the table directly. The century rule makes 2000 a leap year
// and 1900 not.
int ayinGunleri(std::int64_t yil, int ay) {
  static constexpr int gunler[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool artik = (yil % 4 == 0 && yil % 100 != 0) || yil % 400 == 0;
  return ay == 2 && artik ? 29 : gunler[ay - 1];
}

std::string gunMetni(const lib::text::CivilDate& t) {
  return sifirli(t.day, 2).append(".").append(sifirli(t.month, 2)).append(".").append(std::to_string(t.year));
}

}  // namespace

std::string isoZaman(std::int64_t ms) {
  const Parcalar p = bol(ms);
  // Example: 22,985,123 ms of the day are 22,985 whole seconds, which give 6 h, 23 min and 5 s,
  // with 123 ms left. Padding every part keeps the texts comparable as texts.
  const std::int64_t s = p.gununMs / 1000;
  std::string metin = sifirli(p.tarih.year, 4);
  metin.append("-").append(sifirli(p.tarih.month, 2)).append("-").append(sifirli(p.tarih.day, 2));
  metin.append("T").append(sifirli(s / 3600, 2)).append(":").append(sifirli(s / 60 % 60, 2));
  metin.append(":").append(sifirli(s % 60, 2)).append(".").append(sifirli(p.gununMs % 1000, 3));
  return metin.append("Z");
}

std::optional<std::int64_t> isoOku(std::string_view m) {
  int yil = 0, ay = 0, gun = 0, saat = 0, dakika = 0, saniye = 0;
  if (!rakamlar(m, 0, 4, yil) || m.size() < 10 || m[4] != '-' || !rakamlar(m, 5, 2, ay) || m[7] != '-' ||
      !rakamlar(m, 8, 2, gun)) {
    return std::nullopt;
  }
  // The month is tested before ayinGunleri is called, which relies on it.
  if (ay < 1 || ay > 12 || gun < 1 || gun > ayinGunleri(yil, ay)) return std::nullopt;
  std::size_t pos = 10;
  std::int64_t kesir = 0;
  if (pos < m.size() && m[pos] == 'T') {
    if (!rakamlar(m, 11, 2, saat) || m.size() < 16 || m[13] != ':' || !rakamlar(m, 14, 2, dakika)) return std::nullopt;
    pos = 16;
    if (pos < m.size() && m[pos] == ':') {
      if (!rakamlar(m, 17, 2, saniye)) return std::nullopt;
      pos = 19;
      if (pos < m.size() && m[pos] == '.') {
        // Milliseconds from the first three digits; further digits only finer.
        std::size_t son = pos + 1;
        int hane = 0;
        // The fraction is scaled to milliseconds: ".5" reads 5 and is padded to 500, while ".1239"
        // stops at 123 and the 9 is only passed over. A point without digits is refused.
        while (son < m.size() && m[son] >= '0' && m[son] <= '9') {
          if (hane < 3) {
            kesir = kesir * 10 + (m[son] - '0');
            ++hane;
          }
          ++son;
        }
        if (son == pos + 1) return std::nullopt;
        for (; hane < 3; ++hane) kesir *= 10;
        pos = son;
      }
    }
    if (saat > 23 || dakika > 59 || saniye > 59) return std::nullopt;
  }
  if (pos < m.size() && m[pos] == 'Z') ++pos;
  // Leftover text makes the whole reading fail, so a zone such as "+03:00" is refused instead of
  // being taken for UTC.
  if (pos != m.size()) return std::nullopt;
  const std::int64_t gunler = lib::text::days_from_civil(yil, ay, gun);
  return gunler * gunMs + ((saat * 60 + dakika) * 60 + saniye) * std::int64_t{1000} + kesir;
}

std::string saklamaSiniri(const Ortam& ortam, int ay) {
  const std::int64_t fark = std::int64_t{ortam.saatFarkiDakika} * 60'000;
  const Parcalar p = bol(ortam.simdiMs + fark);
  // Months are counted on one running scale so that years carry over by themselves. For March 2026
  // less 1 month: 2026 * 12 + 2 - 1 = 24313, which is year 2026, remainder 1, so February; day 31
  // then becomes 28.
  const std::int64_t ayIndeksi = p.tarih.year * 12 + (p.tarih.month - 1) - ay;
  std::int64_t yil = ayIndeksi / 12;
  std::int64_t ayi = ayIndeksi % 12;
  // C++ division rounds towards zero, so a negative index needs moving down: -1 gives year 0,
  // remainder -1, corrected to December of year -1.
  if (ayi < 0) {
    ayi += 12;
    --yil;
  }
  const int yeniAy = static_cast<int>(ayi) + 1;
  const int yeniGun = std::min(p.tarih.day, ayinGunleri(yil, yeniAy));
  const std::int64_t gunler = lib::text::days_from_civil(yil, yeniAy, yeniGun);
  // The time of day is kept, and the offset added above is taken off again to return to UTC.
  return isoZaman(gunler * gunMs + p.gununMs - fark);
}

std::string yerelGunSaat(std::string_view metin, std::int32_t saatFarkiDakika) {
  const auto ms = isoOku(metin);
  if (!ms) return std::string(metin);
  const Parcalar p = bol(*ms + std::int64_t{saatFarkiDakika} * 60'000);
  const std::int64_t dk = p.gununMs / 60'000;
  return gunMetni(p.tarih).append(" ").append(sifirli(dk / 60, 2)).append(":").append(sifirli(dk % 60, 2));
}

std::string yerelGun(std::string_view metin, std::int32_t saatFarkiDakika) {
  const auto ms = isoOku(metin);
  if (!ms) return std::string(metin);
  return gunMetni(bol(*ms + std::int64_t{saatFarkiDakika} * 60'000).tarih);
}

}  // namespace drv
