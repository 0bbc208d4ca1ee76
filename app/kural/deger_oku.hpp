#pragma once

// How the rules read a cell: as a number, as a compare form, as a date
// serial (whole days since 30 December 1899), and a serial as dd.mm.yyyy.
#include <optional>
#include <string>
#include <string_view>

#include "app/metin/deger.hpp"
#include "app/metin/tarih_metni.hpp"

namespace drv {

// A finite number as it is, nothing for an empty value, else the lenient
// reader ("1.234,56", "%12", "5 ton").
std::optional<double> kuralSayisi(const Deger& deger);

// The trimmed value normalised, for comparing texts.
std::string karsilastirmaBicimi(const Deger& deger);

// A number in (0, 2958466) is a serial; a text is day.month.yyyy (also with
// '/' or '-') or yyyy-m-d, anything may follow (a weekday name, a time), and
// must name a real day.
std::optional<double> tarihSeri(const Deger& deger);

// The serial's day as dd.mm.yyyy.
std::string seriTarih(double seri);

// The serial of a calendar day.
double gunSeri(long yil, int ay, int gun);

}  // namespace drv
