#pragma once

#include <cstddef>
#include <string_view>

#include "app/workspace/calisma.hpp"
#include "app/workspace/ortam.hpp"

namespace drv {

// The working mode: "kurum" (with a sender list) or "basit" (simple merge).
// Any other value is refused.
void modSec(Calisma& calisma, std::string_view mod);

// "Yeni birleştirme başlat": a simple-merge form taking its first file as
// sample, named "Birleştirme 15.12.2026 06:23" in local time; the only form
// is reused while still untouched. Opens it and returns its index.
std::size_t basitBasla(Calisma& calisma, const Ortam& ortam);

}  // namespace drv
