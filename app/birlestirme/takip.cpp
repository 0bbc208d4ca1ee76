/*
 * Builds the tracking table in two steps. `durumMap` reduces the replies to one status and date
 * per sender code, and `takip` then walks the sender list, looks each code up and adds up the
 * figures for the two closing rows. The sender list decides the rows: a code found only in the
 * status map does not appear, and a sender without an entry is shown as DURUM_VERMEDI.
 */
#include "app/birlestirme/takip.hpp"

#include <cmath>
#include <optional>

#include "app/birlestirme/birlesim_kural.hpp"
#include "lib/text/civil_date.hpp"

namespace drv {

namespace {

// The workbook day serial of 1970-01-01.
constexpr std::int64_t GUN_1970 = 25569;

// Days since 1970 of a year-month-day text (a time may follow, as in ISO
// texts); nothing for anything else or an impossible date.
std::optional<std::int64_t> gunNo(std::string_view t) {
  if (t.size() < 10 || (t.size() > 10 && t[10] != 'T' && t[10] != ' ')) return std::nullopt;
  int alan[3] = {0, 0, 0};
  const std::size_t bas[3] = {0, 5, 8}, uzun[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (std::size_t k = bas[i]; k < bas[i] + uzun[i]; ++k) {
      if (t[k] < '0' || t[k] > '9') return std::nullopt;
      alan[i] = alan[i] * 10 + (t[k] - '0');
    }
  }
  if (t[4] != '-' || t[7] != '-') return std::nullopt;
  const std::int64_t gun = lib::text::days_from_civil(alan[0], alan[1], alan[2]);
  const lib::text::CivilDate geri = lib::text::civil_from_days(gun);
  // An impossible date does not survive the way there and back: 2023-02-30 returns as 2023-03-02
  // and is refused.
  if (geri.year != alan[0] || geri.month != alan[1] || geri.day != alan[2]) return std::nullopt;
  return gun;
}

}  // namespace

DurumHaritasi durumMap(std::span<const DurumCevabi> cevaplar) {
  DurumHaritasi durumlar;
  for (const DurumCevabi& c : cevaplar) {
    std::string_view durum;
    if (c.durum == "OK") {
      durum = DURUM_VERDI;
    } else if (c.durum == "BOZUK") {
      durum = DURUM_ONAY_BEKLIYOR;
    } else if (c.durum == "OKUNAMADI") {
      durum = DURUM_OKUNAMADI;
    } else {
      // Skipping here, before the map is touched, matters: `durumlar[...]` would create an entry
      // with an empty status, and `takip` would show that instead of DURUM_VERMEDI.
      continue;
    }
    GonderenDurumu& d = durumlar[std::string(c.kod)];
    // "OK" followed by "BOZUK" or a second "OK" keeps the first "OK" and its date; "BOZUK"
    // followed by "OK" takes the later one.
    if (d.durum == DURUM_VERDI) continue;
    d = {std::string(durum), std::string(c.tarih)};
  }
  return durumlar;
}

Tablo takip(std::span<const Gonderen> gonderenler, const DurumHaritasi& durumlar, std::string_view gon,
            BirimTuru tur) {
  Tablo t;
  t.satirlar.push_back({Deger(etiket(Etiket::kod, tur)), Deger(etiket(Etiket::gonderen, tur)), Deger("Tür"),
                        Deger("Durum"), Deger("Cevap tarihi"), Deger("Gün")});
  const std::optional<std::int64_t> gonderim = gunNo(gon);
  std::size_t verdi = 0, gunSayisi = 0;
  double gunToplami = 0;
  for (const Gonderen& g : gonderenler) {
    const auto it = durumlar.find(g.kod);
    const GonderenDurumu* d = it == durumlar.end() ? nullptr : &it->second;
    std::vector<Deger> satir{t.metin(g.kod), t.metin(g.ad), t.metin(g.tur),
                             d ? t.metin(d->durum) : Deger(DURUM_VERMEDI), Deger(), Deger()};
    if (d) {
      if (d->durum == DURUM_VERDI) ++verdi;
      const std::optional<std::int64_t> cevap = gunNo(d->tarih);
      // A date cell, so the sheet sorts and filters it as a date.
      if (cevap) {
        // 2024-01-01 is day 19723 since 1970, so the cell holds 45292.
        satir[4] = Deger(static_cast<double>(*cevap + GUN_1970), lib::workbook::NumberKind::date);
      } else if (!d->tarih.empty()) {
        // A date text that cannot be read is shown as it came and adds nothing to the mean.
        satir[4] = t.metin(d->tarih);
      }
      // Any status with a readable date counts towards the mean, not just DURUM_VERDI. A reply
      // dated before `gon` gives a negative number of days.
      if (gonderim && cevap) {
        const auto gun = static_cast<double>(*cevap - *gonderim);
        satir[5] = Deger(gun);
        gunToplami += gun;
        ++gunSayisi;
      }
    }
    t.satirlar.push_back(std::move(satir));
  }
  t.satirlar.emplace_back();
  Deger oran("-");
  if (!gonderenler.empty()) {
    // The rate is taken over the whole sender list, with DURUM_VERDI alone counted as answered: 2
    // of 3 is 66.67, written "%67". An empty list keeps "-", which avoids dividing by zero.
    const double yuzde = 100.0 * static_cast<double>(verdi) / static_cast<double>(gonderenler.size());
    std::string metin = std::to_string(static_cast<long long>(std::floor(yuzde + 0.5)));
    metin.insert(metin.begin(), '%');
    oran = t.metin(std::move(metin));
  }
  t.satirlar.push_back({Deger("Cevap oranı"), oran});
  const Deger ortalama = gunSayisi == 0 ? Deger("-") : Deger(yuvarla(gunToplami / static_cast<double>(gunSayisi), 1));
  t.satirlar.push_back({Deger("Ortalama cevap süresi (gün)"), ortalama});
  return t;
}

}  // namespace drv
