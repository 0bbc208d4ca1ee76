#pragma once

// The rule dialog's fields: what they show for a stored rule, and the rule
// they make when saved.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/kural/kural.hpp"

namespace drv {

struct KuralFormu {
  bool zorunlu = false;
  bool tam = false;
  std::string sayiEnAz, sayiEnCok;        // lenient numbers
  std::string tarihEnErken, tarihEnGec;   // dd.mm.yyyy
  std::string uzunlukEnAz, uzunlukEnCok;  // character counts
  std::string liste;                      // one allowed value per line
  std::vector<std::uint32_t> esit;        // ticked columns
  // A workbook condition of another operator that the bound fields cannot
  // show: its text, kept when both fields stay empty.
  std::string sayiNotu, tarihNotu;
};

// The fields of a stored rule (an empty form without one).
KuralFormu kuralFormu(const Kural* kural);

// The rule the fields make, or the messages (shown together) of the fields
// that do not read. `eski` keeps a condition of another operator when its
// bound fields are empty, and the workbook's error text.
struct KuralFormuOkuma {
  Kural kural;
  std::vector<std::string> hatalar;
};
KuralFormuOkuma kuralFormuOku(const KuralFormu& form, const Kural* eski);

}  // namespace drv
