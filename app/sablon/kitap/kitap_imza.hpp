#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/sablon/kitap/sayfa_gorunumu.hpp"

namespace drv {

// A sheet's layout signature: its first four non-empty cell texts
// (normalised, row by row) joined with "|", then "#" and the width of its
// used range.
std::string yerlesimImzasi(const SayfaGorunumu& sayfa);

// Whether a sheet holds any value.
bool degerVar(const SayfaGorunumu& sayfa);

// Whether a template is a book its answers fill sheet by sheet: at least
// two sheets, the sheets holding values of at least two layouts, and some
// answer (its sheet names) with two sheets whose normalised names are
// template sheet names.
bool kitapSablonuMu(std::span<const SayfaGorunumu> sablon,
                    std::span<const std::vector<std::string>> cevapSayfaAdlari);

}  // namespace drv
