#pragma once

// The label fill as a book's hooks, so a book whose sheets include boxed
// ones fills them from the form's people list.
#include <optional>
#include <vector>

#include "app/sablon/kitap/kitap_uret.hpp"
#include "app/workspace/indirme/etiket_indir.hpp"

namespace drv {

// Reads which template sheets hold boxes, and the people list, only when
// the book asks for them. Holds references to the form: use it while
// the form stays as it is.
class KitapEtiketi {
 public:
  KitapEtiketi(const Calisma& calisma, const Yazi& yazi);
  KitapEtiketi(const KitapEtiketi&) = delete;
  KitapEtiketi& operator=(const KitapEtiketi&) = delete;

  const EtiketKancalari& kancalar() const noexcept { return kancalar_; }

 private:
  // Filled on first use; a const KitapEtiketi still reads them once.
  const std::vector<bool>& etiketli() const;
  const EtiketKaynagi& kaynak() const;

  const Calisma& calisma_;
  const Yazi& yazi_;
  mutable std::optional<std::vector<bool>> etiketli_;
  mutable std::optional<EtiketKaynagi> kaynak_;
  EtiketKancalari kancalar_;
};

}  // namespace drv
