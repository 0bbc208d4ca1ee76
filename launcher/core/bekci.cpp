/*
 * Blocks the launcher while the browser profile is in use, asking the system at a steady rhythm
 * and letting Bekci judge each answer.
 */
#include "launcher/core/bekci.hpp"

namespace baslatici {

bool Bekci::denetle(bool kullanimda, std::chrono::milliseconds baslangictanBeri) {
  if (kullanimda) {
    kacirma_ = 0;
    goruldu_ = true;
    return false;
  }
  ++kacirma_;
  // Misses before the first sighting do not count towards the two, because that sighting has set
  // kacirma_ back to 0.
  return goruldu_ ? kacirma_ >= 2 : baslangictanBeri > sinir_;
}

void bekciCalistir(Sistem& sistem, const Ayarlar& ayarlar, const std::string& profil,
                   std::chrono::steady_clock::time_point baslangic) {
  Bekci bekci(ayarlar.gorulmedenSinir);
  // Ticks keep their rhythm from the start, however long a check takes.
  auto sonraki = baslangic;
  for (;;) {
    sonraki += ayarlar.bekciAraligi;
    const auto kalan = sonraki - sistem.monoton();
    if (kalan > std::chrono::steady_clock::duration::zero()) {
      // Rounded up, as a wait cut to whole milliseconds could end before the tick.
      sistem.bekle(std::chrono::ceil<std::chrono::milliseconds>(kalan));
    }
    const auto gecen =
        std::chrono::duration_cast<std::chrono::milliseconds>(sistem.monoton() - baslangic);
    if (bekci.denetle(sistem.profilKullanimda(profil), gecen)) return;
  }
}

}  // namespace baslatici
