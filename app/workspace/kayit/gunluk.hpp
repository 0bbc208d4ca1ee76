#pragma once

#include <string>
#include <string_view>

#include "app/metin/ortam.hpp"
#include "lib/json/tree.hpp"

namespace drv {

// Local date and time as Turkish users write it: "15.12.2026 06:23:05".
std::string yerelTarihSaat(const Ortam& ortam);

// Today's local date as stored: "2026-12-15".
std::string yerelTarih(const Ortam& ortam);

// Adds a line to a form's event log, keeping the newest 500.
void gunlugeYaz(lib::json::Tree& yazi, std::string_view metin, const Ortam& ortam);

// The save status line: "Kaydedildi 06:23:05", or the failure text.
std::string kayitDurumu(bool basarili, const Ortam& ortam);

}  // namespace drv
