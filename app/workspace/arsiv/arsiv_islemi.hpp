#pragma once

#include <string>
#include <vector>

#include "app/workspace/arsiv/arsiv.hpp"

namespace drv {

// Records an output made for people (ArsivIslemi) once it has been handed
// out; a failure never stops the output that was made, so it is
// dropped. Returns the operation's id, empty after a failure.
inline std::string arsivIslemiYaz(Calisma& calisma, const ArsivIslemi& islem, const Ortam& ortam) {
  try {
    return arsivYaz(calisma, islem.tur, islem.sablon, islem.ozet, islem.kisiler, ortam);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace drv
