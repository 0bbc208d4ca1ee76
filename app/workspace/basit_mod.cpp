/*
 * Stores the working mode and opens simple-merge forms, leaving the form's naming to adliYeniYazi
 * and then flagging it.
 */
#include "app/workspace/basit_mod.hpp"

#include <string>

#include "app/workspace/formlar.hpp"
#include "app/workspace/gunluk.hpp"
#include "lib/error.hpp"

namespace drv {

void modSec(Calisma& calisma, std::string_view mod) {
  if (mod != "kurum" && mod != "basit") throw lib::Error("Bilinmeyen çalışma biçimi.");
  calisma.alanlar["mod"] = std::string(mod);
}

std::size_t basitBasla(Calisma& calisma, const Ortam& ortam) {
  // "15.12.2026 06:23:05" without its seconds.
  std::string zaman = yerelTarihSaat(ortam);
  zaman.resize(zaman.size() - 3);
  adliYeniYazi(calisma, std::string("Birleştirme ").append(zaman), ortam);
  // The flags go on whichever form the call above left open, so it has to run first.
  Yazi& yazi = acikYazi(calisma);
  yazi.alanlar["basit"] = true;
  yazi.alanlar["ilkOrnek"] = true;
  return aktifIndeks(calisma);
}

}  // namespace drv
