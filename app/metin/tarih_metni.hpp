#pragma once

// Dates written as text, as the checks read them: the digits, the day,
// month and year at the start of a text, and whether the day exists.
#include <cstddef>
#include <optional>
#include <string_view>

namespace drv {

// Reads enAz..enCok ASCII digits at `i` and moves past them.
std::optional<long> rakamOku(std::string_view s, std::size_t& i, std::size_t enAz, std::size_t enCok);

// The day, month and year written at the start of a text: d.m.yyyy (with
// '.', '/' or '-') or yyyy-m-d; not checked against the calendar. `son`
// receives where the date ends.
struct TarihParcalari {
  long gun = 0, ay = 0, yil = 0;
  bool gunOnce = true;  // d.m.yyyy rather than yyyy-m-d
};
std::optional<TarihParcalari> tarihParcalari(std::string_view metin, std::size_t* son = nullptr);

// Whether the day exists in the (proleptic Gregorian) calendar.
bool gercekGun(long yil, long ay, long gun);

}  // namespace drv
