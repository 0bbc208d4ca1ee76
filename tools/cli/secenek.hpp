#pragma once

#include <string_view>

#include "app/gonderen/birim.hpp"
#include "lib/error.hpp"

namespace cli {

// The value of --birim: one of the four unit types, nothing else.
inline drv::BirimTuru birimSecenegi(std::string_view tur) {
  if (tur != "okul" && tur != "ilce" && tur != "il" && tur != "birim") {
    throw lib::Error("Birim türü okul, ilce, il ya da birim olmalı.");
  }
  return drv::birimTuruOku(tur);
}

}  // namespace cli
