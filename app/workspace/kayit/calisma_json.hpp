#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/workspace/kayit/calisma.hpp"
#include "app/workspace/kayit/parca_metinleri.hpp"

namespace drv {

// The workspace record's JSON text, as the stores, backups and the offline
// worker hold it: every field under its own name, numbers as JavaScript
// writes them, unknown fields kept in their place.

// Reads a stored copy or a backup. Text that is not JSON is lib::Error; a
// document that is not a workspace gives nothing. A heavy part that cannot
// be read as its type is kept as it came, never dropped. With `metinler`,
// the heavy parts' texts are remembered for the next save.
std::optional<Calisma> calismaOku(std::string_view metin, ParcaMetinleri* metinler = nullptr);

// With `metinler`, heavy parts already written or read are copied as text.
std::string calismaJson(const Calisma& calisma, ParcaMetinleri* metinler = nullptr);

}  // namespace drv
