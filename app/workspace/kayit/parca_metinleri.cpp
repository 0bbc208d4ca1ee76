/*
 * Files each text under its part's address, with a weak reference that tells a living part from a
 * dead one without keeping it alive.
 */
#include "app/workspace/kayit/parca_metinleri.hpp"

#include <utility>

namespace drv {

const std::string* ParcaMetinleri::bul(const void* parca) const {
  const auto k = kayitlar_.find(parca);
  if (k == kayitlar_.end() || k->second.parca.expired()) return nullptr;
  return &k->second.metin;
}

void ParcaMetinleri::koy(const std::shared_ptr<const void>& parca, std::string metin) {
  if (!parca) return;
  // Replaces whatever stood at this address, a dead part's entry included.
  kayitlar_[parca.get()] = Kayit{parca, std::move(metin)};
}

void ParcaMetinleri::buda() {
  std::erase_if(kayitlar_, [](const auto& k) { return k.second.parca.expired(); });
}

}  // namespace drv
