/*
 * Flattens a batch of picked files into one list for the intake, sorting each by the kind its path
 * suggests. Plain files pass through as views of the caller's bytes, while archive contents get an
 * owner stored beside their view. One budget runs through the loop, so later archives get only
 * what earlier ones left.
 */
#include "app/okuma/toplu_ac.hpp"

#include "app/okuma/gelen_ad.hpp"

namespace drv {

TopluSonuc topluAc(const std::vector<TopluGirdi>& girdiler, bool herTur, const AcmaSiniri& sinir) {
  TopluSonuc sonuc;
  AcmaButcesi butce{sinir};
  std::vector<ArsivDosyasi> arsivden;
  for (const TopluGirdi& g : girdiler) {
    switch (gelenTur(g.yol)) {
      case GelenTur::gereksiz:
        break;
      case GelenTur::desteklenmeyen:
        if (!herTur) {
          sonuc.atlananlar.push_back(std::string(g.yol).append(": desteklenmeyen tür"));
          break;
        }
        [[fallthrough]];
      case GelenTur::form:
        sonuc.dosyalar.push_back({klasorluAd(g.yol), g.bayt, g.tarih, nullptr});
        break;
      case GelenTur::arsiv:
        // zipAc appends, so files left from the previous archive would be added again.
        arsivden.clear();
        zipAc(g.yol, g.bayt, 0, arsivden, sonuc.atlananlar, butce);
        for (ArsivDosyasi& d : arsivden) {
          auto sahip = std::make_shared<const std::vector<std::uint8_t>>(std::move(d.bayt));
          const lib::Bytes bayt(*sahip);
          // The view points into the shared vector's buffer, which stays put when the record is
          // moved or copied.
          sonuc.dosyalar.push_back({std::move(d.ad), bayt, std::nullopt, std::move(sahip)});
        }
        break;
    }
  }
  return sonuc;
}

std::string atlananMesaji(const std::vector<std::string>& atlananlar) {
  if (atlananlar.empty()) return {};
  std::string mesaj = std::to_string(atlananlar.size()).append(" dosya atlandı: ");
  for (std::size_t i = 0; i < atlananlar.size() && i < 3; ++i) {
    if (i > 0) mesaj.append("; ");
    mesaj.append(atlananlar[i]);
  }
  if (atlananlar.size() > 3) mesaj.append(" …");
  return mesaj;
}

}  // namespace drv
