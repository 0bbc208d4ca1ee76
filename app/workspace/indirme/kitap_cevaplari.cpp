#include "app/workspace/indirme/kitap_cevaplari.hpp"

#include "app/okuma/gelen_ad.hpp"

namespace drv {

std::vector<KitapCevabi> kullanilirCevaplar(const Yazi& yazi, const HamDosyalar& ham) {
  std::vector<KitapCevabi> out;
  const std::string& yaziId = metinAlani(yazi.alanlar, "id");
  for (const Cevap& c : yazi.cevaplar) {
    const std::string& durum = metinAlani(c.alanlar, "durum");
    if (durum == "MÜKERRER" || durum == "BOS") continue;
    const std::string& dosya = metinAlani(c.alanlar, "dosya");
    if (!sonuylaBiter(dosya, ".xlsx")) continue;
    if (auto bayt = ham.bul(yaziId, metinAlani(c.alanlar, "h"))) out.push_back({dosya, std::move(bayt)});
  }
  return out;
}

}  // namespace drv
