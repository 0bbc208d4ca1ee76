#pragma once

#include <string>
#include <string_view>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The open form's own settings as the form screen and the advanced section
// change them. Each fails with lib::Error carrying the message to show.

void konuKoy(Calisma& calisma, std::string_view konu);
// The sending date: year-month-day, or empty to clear it.
void gonderimTarihiKoy(Calisma& calisma, std::string_view tarih);
void formsuzKoy(Calisma& calisma, bool formsuz);
// A unit type chosen by hand: never overridden by a guess afterwards.
std::string birimTuruSec(Calisma& calisma, std::string_view anahtar);
// An output choice of the form: `tur` "excel" ("sablon" or "tablo") or
// "word" ("tek" or "ayri").
void ciktiSec(Calisma& calisma, std::string_view tur, std::string_view secenek);
// The form's output choice of that kind, its default when unset.
std::string ciktiSecenegi(const Yazi& yazi, std::string_view tur);

// Empties the form's event log.
std::string gunlukTemizle(Calisma& calisma);

}  // namespace drv
