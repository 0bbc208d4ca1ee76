#pragma once

#include <span>

#include "app/metin/deger.hpp"

namespace drv {

// Whether the rules skip a row as a TOTAL row: its first non-empty cell is
// a text (not a number) whose normalised form starts with toplam, toplamlar
// or toplami, optionally after genel, ara, il, ilce or okul, and the word
// ends there or at a space.
bool kuralToplamSatiri(std::span<const Deger> satir);

}  // namespace drv
