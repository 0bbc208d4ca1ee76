#pragma once

// The label fill as a book's hooks, so a book whose sheets include boxed
// ones fills them from the form's people list.
#include <optional>
#include <vector>

#include "app/sablon/kitap/kitap_uret.hpp"
#include "app/workspace/indirme/etiket_indir.hpp"

namespace drv {

// Reads which template sheets hold boxes at once; the people list only
// when the book asks for it. Holds references to the form: use it while
// the form stays as it is.
class KitapEtiketi {
 public:
  KitapEtiketi(const Calisma& calisma, const Yazi& yazi);
  KitapEtiketi(const KitapEtiketi&) = delete;
  KitapEtiketi& operator=(const KitapEtiketi&) = delete;

  const EtiketKancalari& kancalar() const noexcept { return kancalar_; }

 private:
  const EtiketKaynagi& kaynak();

  const Calisma& calisma_;
  const Yazi& yazi_;
  std::vector<bool> etiketli_;
  std::optional<EtiketKaynagi> kaynak_;
  EtiketKancalari kancalar_;
};

}  // namespace drv
