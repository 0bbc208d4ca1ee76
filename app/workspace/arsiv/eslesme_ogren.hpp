#pragma once

#include <cstddef>
#include <string>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// Learning from approval: every blank-form column the reply's map assigns
// is compared by its normalised heading with the reply column's; when both
// are present and their similarity is below 0.8 (the engine would not pair
// them by itself), the pair is counted up in `eslesmeHafiza.cift`. Runs
// before the approval is tried. Returns the number of pairs learnt.
std::size_t eslesmeOgren(Calisma& calisma, const Yazi& yazi, const Cevap& cevap);

// "3 sütun eşlemesi hatırlandı; aynı başlıklarla gelen dosyalar bir dahaki
// sefere otomatik eşlenir."
std::string eslesmeOgrenildiMesaji(std::size_t n);

}  // namespace drv
