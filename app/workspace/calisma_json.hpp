#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/workspace/calisma.hpp"

namespace drv {

// The workspace record's JSON text, as the stores, backups and the offline
// worker hold it: every field under its own name, numbers as JavaScript
// writes them, unknown fields kept in their place.

// Reads a stored copy or a backup. Text that is not JSON is lib::Error; a
// document that is not a workspace gives nothing. A heavy part that cannot
// be read as its type is kept as it came, never dropped.
std::optional<Calisma> calismaOku(std::string_view metin);

std::string calismaJson(const Calisma& calisma);

}  // namespace drv
