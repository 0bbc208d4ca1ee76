#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/sablon/satir_nesnesi.hpp"

namespace drv {

// The grid columns a TOTAL row sums, ascending, of those the rows use: not a
// serial-number column (`sira`); a header (`ad` of the column) that names no
// code, identity, phone, year, date or number column ("Kurum Kodu",
// "T.C. Kimlik No", "Tel."); at least one number and nothing else but
// blanks; and, with two or more rows, not just 1, 2, 3 … down the rows.
// The serial-number header test is siraNoAnahtari over norm of the header
// (app/birlestirme/birlesim_kural.hpp).
std::vector<std::uint32_t> toplamSutunlari(std::span<const SatirNesnesi> veri,
                                           const std::unordered_set<std::uint32_t>& sira,
                                           const std::function<std::string(std::uint32_t)>& ad);

}  // namespace drv
