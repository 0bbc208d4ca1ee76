#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/metin/ortam.hpp"

namespace drv {

// Archive times are ISO 8601 UTC texts as JavaScript's toISOString writes
// them, so that comparing two of them as texts compares the moments.

// "2026-12-15T06:23:05.123Z".
std::string isoZaman(std::int64_t ms);

// The moment of such a text: a date alone, minutes, seconds and a fraction
// are accepted, with or without the final "Z"; anything else is nothing.
std::optional<std::int64_t> isoOku(std::string_view metin);

// Now minus `ay` calendar months of the local calendar, as an archive time.
// A day the earlier month lacks becomes its last day (31 March - 1 → 28/29
// February).
std::string saklamaSiniri(const Ortam& ortam, int ay);

// An archive time in local time: "15.12.2026 09:23", and the date alone
// "15.12.2026". A text that is not a time is given back as it is.
std::string yerelGunSaat(std::string_view metin, std::int32_t saatFarkiDakika);
std::string yerelGun(std::string_view metin, std::int32_t saatFarkiDakika);

}  // namespace drv
