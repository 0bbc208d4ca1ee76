#include "app/cikti/gorunum.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lib/text/civil_date.hpp"

namespace drv {

namespace {

using lib::workbook::NumberKind;

// Day serials a workbook can show as a date (up to 31.12.9999).
constexpr double k_son_gun = 2958466;

void ikiHane(std::string& out, std::int64_t n) {
  if (n < 10) out += '0';
  out += std::to_string(n);
}

std::string tarihMetni(double seri) {
  const auto gun = static_cast<std::int64_t>(std::floor(seri));
  // The 1900 system counts a 29 February 1900 that never was.
  if (gun == 60) return "29.02.1900";
  const std::int64_t epoch = lib::text::days_from_civil(1899, 12, gun < 60 ? 31 : 30);
  const lib::text::CivilDate t = lib::text::civil_from_days(epoch + gun);
  std::string out;
  ikiHane(out, t.day);
  out += '.';
  ikiHane(out, t.month);
  out += '.';
  out += std::to_string(t.year);
  return out;
}

// Seconds into the day, rounded; a time that rounds up to midnight stays
// on its own day.
std::int64_t gunSaniyesi(double seri) {
  const double kesir = seri - std::floor(seri);
  return std::min<std::int64_t>(std::llround(kesir * 86400), 86399);
}

std::string saatMetni(std::int64_t saniye, std::int64_t saat) {
  std::string out;
  ikiHane(out, saat);
  out += ':';
  ikiHane(out, saniye / 60 % 60);
  if (saniye % 60 != 0) {
    out += ':';
    ikiHane(out, saniye % 60);
  }
  return out;
}

bool tarihOlur(double v) { return std::isfinite(v) && v >= 0 && v < k_son_gun; }

// Percentages to two decimals at most, without float noise (7.000000000000001).
double yuzdeDegeri(double v) { return std::round(v * 100 * 100) / 100; }

}  // namespace

std::string gorunenMetin(const Deger& d) {
  if (!d.sayi_mi()) return metne(d);
  const double v = d.sayi();
  switch (d.sayiTuru()) {
    case NumberKind::date:
      if (tarihOlur(v)) return tarihMetni(v);
      break;
    case NumberKind::date_time:
      if (tarihOlur(v)) {
        const std::int64_t s = gunSaniyesi(v);
        return tarihMetni(v) + " " + saatMetni(s, s / 3600);
      }
      break;
    case NumberKind::time:
      if (tarihOlur(v)) {
        // A duration over a day keeps counting hours ([h]:mm).
        const std::int64_t s = gunSaniyesi(v);
        return saatMetni(s, static_cast<std::int64_t>(std::floor(v)) * 24 + s / 3600);
      }
      break;
    case NumberKind::percent:
      if (std::isfinite(v)) return lib::text::js_number_to_string(yuzdeDegeri(v)) + "%";
      break;
    default: break;
  }
  return metne(d);
}

std::string_view sayiBicimi(const Deger& d) {
  if (!d.sayi_mi()) return {};
  const double v = d.sayi();
  switch (d.sayiTuru()) {
    case NumberKind::date: return tarihOlur(v) ? "dd.mm.yyyy" : "";
    case NumberKind::date_time: return tarihOlur(v) ? "dd.mm.yyyy hh:mm" : "";
    case NumberKind::time:
      if (!tarihOlur(v)) return {};
      if (v >= 1) return gunSaniyesi(v) % 60 ? "[h]:mm:ss" : "[h]:mm";
      return gunSaniyesi(v) % 60 ? "hh:mm:ss" : "hh:mm";
    case NumberKind::percent:
      if (!std::isfinite(v)) return {};
      return yuzdeDegeri(v) == std::round(v * 100) ? "0%" : "0.00%";
    default: return {};
  }
}

}  // namespace drv
