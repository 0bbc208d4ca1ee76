#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/metin/deger.hpp"

namespace drv {

// One output row for a template: grid column (0-based, from the first
// column of the sheet's used range) → value. Columns it does not name are
// left as the template has them. Kept sorted by column, each at most once.
struct SatirNesnesi {
  std::vector<std::pair<std::uint32_t, Deger>> hucreler;
};

}  // namespace drv
