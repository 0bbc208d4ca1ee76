#pragma once

#include <cstddef>

#include "app/analiz/analiz.hpp"
#include "app/metin/deger.hpp"

namespace drv {

// Whether a text opens a TOTAL line: after optional spaces, "toplam" or
// "genel toplam" in any letter case.
bool toplamlaBaslar(const Deger& deger);

// Where a list reply's data ends (exclusive): at its first row from the data
// start whose first two filled cells hold a TOTAL text. Official forms close
// with such a row and a signature block below it ("Okul Müdürü", "İmza",
// footnotes), which is never data. The grid's end when there is none.
std::size_t veriSonu(const Analiz& an);

}  // namespace drv
