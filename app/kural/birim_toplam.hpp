#pragma once

// Which columns count as quantities, and each unit's sums of them: what the
// outlier warnings and the period snapshots compare.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/denetim/denetim.hpp"
#include "app/denetim/tipler.hpp"
#include "app/kural/kayitlar.hpp"
#include "app/kural/kural.hpp"

namespace drv {

// "k:" + the code for an official code; "a:" + the normalised name when the
// code is empty or one the application made up for a sender without one.
std::string birimAnahtar(std::string_view kod, std::string_view ad);

// Of the checked columns, those whose unit sums mean something: not a row
// total of an equality rule, not typed as anything but a number, not named
// like a code, a row number, an identity, a phone, a year or a class; then
// typed as a number or ruled as one, or mostly numbers (at least 2 values
// outside TOTAL rows, 80 % of them numbers).
std::vector<SutunTanimi> kuralSayisalSutunlar(const std::vector<SutunTanimi>& sutunlar, const FormTipleri& etkin,
                                              const KuralHaritasi& kurallar,
                                              std::span<const DenetimCevabi> cevaplar);

// Per unit (the sender, else the file name without its extension), the sums
// of the numeric columns outside TOTAL rows, by column name. A column that
// held no number for a unit has no entry there.
BirimToplamlari birimToplamlari(std::span<const DenetimCevabi> cevaplar, const std::vector<SutunTanimi>& sayisal);

}  // namespace drv
