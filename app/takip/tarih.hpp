#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/metin/ortam.hpp"
#include "lib/text/civil_date.hpp"

namespace drv {

// Calendar arithmetic on civil dates. Days between dates are counted on the
// calendar, never as milliseconds divided by a day, so a clock change
// between two dates never shifts the count.
using Tarih = lib::text::CivilDate;

// The local calendar day of the moment the caller hands in.
Tarih bugun(const Ortam& ortam);

// The number of days of a month (28-31).
int aydakiGunSayisi(std::int64_t yil, int ay);

// A month moved by n months (either way); the day is kept as it is, so
// callers clamp it themselves when they need a real day.
Tarih ayEkle(const Tarih& tarih, std::int64_t n);

// Months from a's month to b's month (negative when b is earlier).
std::int64_t ayFarki(const Tarih& a, const Tarih& b);

// 0 for Monday up to 6 for Sunday.
int haftaGunu(const Tarih& tarih);

// Calendar days from a to b (negative when b is earlier).
std::int64_t gunFarki(const Tarih& a, const Tarih& b);

// The day as a count from 1970-01-01, for ordering and sets.
std::int64_t gunSayisi(const Tarih& tarih);

// "yyyy-mm-dd" and "yyyy-mm" as records keep them, and "yyyymmdd" for
// calendar files.
std::string isoTarih(const Tarih& tarih);
std::string isoAy(const Tarih& tarih);
std::string sikiTarih(const Tarih& tarih);

// A record's date text read leniently: "yyyy-mm-dd" naming a real day, with
// anything after the tenth character (a time) ignored; nothing otherwise.
std::optional<Tarih> tarihOku(std::string_view metin);

}  // namespace drv
