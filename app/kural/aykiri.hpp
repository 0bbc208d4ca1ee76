#pragma once

// Outlier warnings: a unit's total far from the other units' median, or far
// from its own total of the previous period.
#include <cstddef>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/kural/kayitlar.hpp"

namespace drv {

inline constexpr std::string_view AYKIRI_BIRIMLER = "Birimler arası";
inline constexpr std::string_view AYKIRI_ONCEKI = "Önceki dönem";

struct AykiriSecenegi {
  double esik = 3;             // ratio threshold; never below 1.5
  std::size_t enAzBirim = 5;   // fewer unit values: no comparison between units
  double enAzFark = 5;         // a smaller absolute difference is never reported
};

// The middle value (the mean of the two middle ones for an even count);
// 0 for none.
double medyan(std::vector<double> degerler);

// Between units per numeric column (robust score of at least 3.5 and a ratio
// to the median beyond the threshold), then, with a previous snapshot, per
// unit and column against that period. Units in key order, columns in the
// given order.
std::vector<Aykiri> aykiriBul(const BirimToplamlari& toplamlar, const std::vector<SutunTanimi>& sayisal,
                              const AnlikGoruntu* onceki, const AykiriSecenegi& secenek = {});

}  // namespace drv
