#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/metin/deger.hpp"

namespace drv {

// One cell to fill in a form whose cells are filled one by one.
struct HucreKaydi {
  std::uint32_t r = 0;  // 0-based sheet row
  std::uint32_t c = 0;  // 0-based sheet column
  Deger v;              // texts viewed here must outlive the call
  bool wrap = false;    // the text wraps in its cell
  bool formulDegistir = false;  // a formula cell may take this value
};

// Writes the cells into sheet `sayfa` without inserting rows. A formula
// gives way only where the record allows it; then the calculation chain
// goes and the workbook recalculates on opening. A sheet that does not
// exist gives the package back unchanged. Fails (Turkish message) on a
// package whose workbook or sheet parts cannot be read.
std::vector<std::uint8_t> hucreleriYaz(std::vector<std::uint8_t> paket, std::size_t sayfa,
                                       std::span<const HucreKaydi> hucreler);

}  // namespace drv
