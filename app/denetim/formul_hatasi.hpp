#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/okuma/kaynak.hpp"

namespace drv {

// A data cell of a reply whose own formula gave an error. The grid holds it
// empty, so every sum silently misses it; the sender has to be told.
struct FormulHatasi {
  std::string adres;  // the file's own address, "D12"
  std::string deger;  // as a Turkish spreadsheet shows it, "#DEĞER!"
};

// The A1 address of a cell at zero-based sheet row and column.
std::string hucreAdresi(std::uint32_t satir, std::uint32_t sutun);

// The error cells among a reply's data: mapped columns, and the rows the
// merge reads (a list reply's up to its TOTAL row, a fixed-row reply's
// item rows), in row order. `sayfa` is the reply's sheet under `cevap`.
std::vector<FormulHatasi> formulHatalari(const SayfaKaynak& sayfa, const Analiz& sablon, const Analiz& cevap,
                                         const SutunHaritasi& harita);

// "Formül hatası: D12 (#DEĞER!), E14 (#BAŞV!)", at most five cells named
// and the rest counted; "" when there is none.
std::string formulHatasiNotu(std::span<const FormulHatasi> hatalar);

}  // namespace drv
