#pragma once

#include <vector>

#include "app/okuma/kaynak.hpp"

namespace drv {

// The side-by-side tables of a sheet as parts ("Ad / 1", "Ad / 2"), or the
// sheet itself when it holds one table.
std::vector<SayfaKaynak> yanYanaBol(const Kaynak& kaynak, const SayfaKaynak& sayfa);

// Run at the end of reading: replaces sheets holding side-by-side tables by
// their parts, and appends the combined sheet when the same table is filled
// on several sheets.
void sayfaBirlestir(Kaynak& kaynak);

}  // namespace drv
