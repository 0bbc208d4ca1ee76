#pragma once

#include "app/birlestirme/tablo.hpp"

namespace drv {

// Renumbers a combined table's row-number column ("S.No", "Sıra", "No")
// 1, 2, 3 … over its body rows, keeping the mark most of its numbers carry
// ("1." stays "1."). A column holding anything but numbers is left alone,
// and a continuation line (row number and the next two columns blank) gets
// no number. Returns whether the table was renumbered.
bool siraNoYenile(Tablo& tablo);

}  // namespace drv
