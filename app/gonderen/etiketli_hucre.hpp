#pragma once

#include <string_view>

namespace drv {

// A title cell written as labelled values: "Okul Adı: ATATÜRK İLKOKULU
// Kurum Kodu: 701001", in any order. The cell must begin with a known label
// followed by a separator (":", "：", "=", "-"); each value ends where the
// next known label and its separator begin.
struct EtiketliHucre {
  bool adEtiketi = false;  // a name label stands in the cell
  std::string_view ad;     // the first name label's value, trimmed (may be empty)
  std::string_view kod;    // the first code label's value, trimmed (may be empty)
};

EtiketliHucre etiketliHucre(std::string_view metin);

}  // namespace drv
