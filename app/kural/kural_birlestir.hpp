#pragma once

// Hand-written rules win over the rules read from the template workbook,
// and rules follow their columns when the template is replaced.
#include <cstdint>
#include <map>

#include "app/kural/kural.hpp"

namespace drv {

// Every current rule without `ex` stays as it is (a removal marker `yok`
// too); every non-empty workbook rule for a column without such a rule is
// added as a copy marked `ex`. Older automatic rules go, so reading the
// workbook again refreshes them.
KuralHaritasi birlestir(const KuralHaritasi& mevcut, const KuralHaritasi& excelden);

// Old grid column → new grid column.
using SutunEslemesi = std::map<std::uint32_t, std::uint32_t>;

// Each rule moves to its column's new index; a column without one loses its
// rule. `esit` members move alike, unmapped ones dropped, an emptied list
// removed.
KuralHaritasi yenidenEsle(const KuralHaritasi& kurallar, const SutunEslemesi& esleme);

}  // namespace drv
