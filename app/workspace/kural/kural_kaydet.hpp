#pragma once

// Saving and removing a column's rule from the rule dialog, and the list of
// every column's rule.
#include <cstdint>
#include <string>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"
#include "app/workspace/kural/kural_formu.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"

namespace drv {

// The dialog's outcome: the message, or the field errors (nothing saved).
struct KuralKaydi {
  std::string mesaj;
  std::vector<std::string> hatalar;
};

// Stores the rule the fields make (an empty one removes the rule; an
// automatic rule is replaced by a removal marker so it does not come back)
// and writes the rule memory. Fails (lib::Error) without a template.
KuralKaydi kuralKaydet(Calisma& calisma, Yazi& yazi, std::uint32_t sutun, const KuralFormu& form);
// "Kuralı kaldır".
std::string kuralKaldir(Calisma& calisma, Yazi& yazi, std::uint32_t sutun);

// A blank-form column as the rule list and the dialog show it.
struct KuralSatiri {
  std::uint32_t sutun = 0;
  std::string ad;
  std::string ozet;  // the short rule text, empty without a rule
  bool ex = false;   // taken from the workbook
  std::string mesaj; // the workbook's error text
};
std::vector<KuralSatiri> kuralListesi(const Calisma& calisma, const Yazi& yazi);

// The short rule text of one column's rule under the form's column names.
std::string kuralOzeti(const KuralSutunAdlari& adlar, const Kural& kural);

}  // namespace drv
