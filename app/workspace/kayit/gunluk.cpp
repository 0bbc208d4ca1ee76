/*
 * Turns the local clock into the texts used for display, storage, the form log and the save
 * status. All of them take the time from one helper, which splits the local milliseconds into a
 * calendar date and whole seconds of the day.
 */
#include "app/workspace/kayit/gunluk.hpp"

#include "lib/text/civil_date.hpp"

namespace drv {

namespace {

constexpr std::size_t enFazlaSatir = 500;

std::string iki(std::int64_t n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); }

struct YerelZaman {
  lib::text::CivilDate tarih;
  std::int64_t saniye;  // of the day
};

YerelZaman yerel(const Ortam& ortam) {
  const lib::text::CivilMoment an = lib::text::civil_from_ms(yerelMs(ortam));
  return {an.date, an.ms_of_day / 1000};
}

std::string saat(std::int64_t s) {
  // 22985 seconds give 6 hours, 383 % 60 = 23 minutes and 5 seconds: "06:23:05".
  return iki(s / 3600).append(":").append(iki(s / 60 % 60)).append(":").append(iki(s % 60));
}

}  // namespace

std::string yerelTarihSaat(const Ortam& ortam) {
  const YerelZaman z = yerel(ortam);
  std::string metin = iki(z.tarih.day);
  metin.append(".").append(iki(z.tarih.month)).append(".").append(std::to_string(z.tarih.year));
  return metin.append(" ").append(saat(z.saniye));
}

std::string yerelTarih(const Ortam& ortam) {
  const YerelZaman z = yerel(ortam);
  std::string metin = std::to_string(z.tarih.year);
  return metin.append("-").append(iki(z.tarih.month)).append("-").append(iki(z.tarih.day));
}

void gunlugeYaz(lib::json::Tree& yazi, std::string_view metin, const Ortam& ortam) {
  // A missing log is created here as null; that or any other non-array value is replaced by an
  // empty list.
  lib::json::Tree& log = yazi["log"];
  if (!log.is_array()) log = lib::json::Tree::array();
  log.push_back(yerelTarihSaat(ortam).append("  ").append(metin));
  if (log.size() > enFazlaSatir) {
    // New lines go to the end, so the surplus is cut from the front, where the oldest are.
    const auto fazla = static_cast<std::ptrdiff_t>(log.size() - enFazlaSatir);
    log.erase(log.begin(), log.begin() + fazla);
  }
}

std::string kayitDurumu(bool basarili, const Ortam& ortam) {
  if (!basarili) return "Kaydedilemedi (depolama dolu olabilir; yedek alın)";
  return std::string("Kaydedildi ").append(saat(yerel(ortam).saniye));
}

}  // namespace drv
