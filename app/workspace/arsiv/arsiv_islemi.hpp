#pragma once

#include <string>
#include <vector>

#include "app/workspace/arsiv/arsiv.hpp"

namespace drv {

// An output made for people, as the operation archive records it once the
// file has been handed out.
struct ArsivIslemi {
  std::string tur;
  std::string sablon;
  std::string ozet;
  std::vector<ArsivKisisi> kisiler;
};

// Records it; a failure never stops the output that was made, so it is
// dropped. Returns the operation's id, empty after a failure.
inline std::string arsivIslemiYaz(Calisma& calisma, const ArsivIslemi& islem, const Ortam& ortam) {
  try {
    return arsivYaz(calisma, islem.tur, islem.sablon, islem.ozet, islem.kisiler, ortam);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace drv
