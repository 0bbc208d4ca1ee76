/*
 * Runs the simple merge, where the first file added can serve as the blank form. basitBasla opens
 * a form with the flags that ilkOrnekBekliyor tests, and ilkOrnekAl installs the file through
 * sablonKoy and picks the output mode. Once the form holds a blank form, ilkOrnekBekliyor turns
 * false.
 */
#include "app/workspace/alim/basit_mod.hpp"

#include <string>

#include "app/okuma/kaynak.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/gonderenler/gelen_birimler.hpp"
#include "app/workspace/kayit/formlar.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

void modSec(Calisma& calisma, std::string_view mod) {
  if (mod != "kurum" && mod != "basit") throw lib::Error("Bilinmeyen çalışma biçimi.");
  calisma.alanlar["mod"] = std::string(mod);
}

std::size_t basitBasla(Calisma& calisma, const Ortam& ortam) {
  // "15.12.2026 06:23:05" without its seconds.
  std::string zaman = yerelTarihSaat(ortam);
  zaman.resize(zaman.size() - 3);
  adliYeniYazi(calisma, std::string("Birleştirme ").append(zaman), ortam);
  // The flags go on whichever form is open, so adliYeniYazi has to run first.
  Yazi& yazi = acikYazi(calisma);
  yazi.alanlar["basit"] = true;
  yazi.alanlar["ilkOrnek"] = true;
  return aktifIndeks(calisma);
}

bool ilkOrnekAcik(const Yazi& yazi) {
  const auto o = yazi.alanlar.find("ilkOrnek");
  // A missing or non-boolean value counts as on; only a stored false switches it off.
  return o == yazi.alanlar.end() || !o->is_boolean() || o->get<bool>();
}

bool ilkOrnekBekliyor(const Yazi& yazi) {
  return bayrakAlani(yazi.alanlar, "basit") && ilkOrnekAcik(yazi) && !yazi.tpl &&
         !bayrakAlani(yazi.alanlar, "formsuz");
}

void ilkOrnekKoy(Calisma& calisma, bool acik) { acikYazi(calisma).alanlar["ilkOrnek"] = acik; }

std::string ilkOrnekAl(Calisma& calisma, Yazi& yazi, lib::Bytes bayt, std::string_view ad, const Ortam& ortam) {
  constexpr std::string_view SABLON_OKUNAMADI = "Şablon okunamadı: ";
  try {
    sablonKoy(calisma, yazi, bayt, ad, ortam);
  } catch (const lib::Error& e) {
    std::string_view neden = e.what();
    // Drops the inner prefix so the user does not read two "could not be read" openings in one
    // message.
    if (neden.starts_with(SABLON_OKUNAMADI)) neden.remove_prefix(SABLON_OKUNAMADI.size());
    throw lib::Error(std::string("İlk dosya okunamadı: ").append(neden));
  }
  // Reached only after sablonKoy has succeeded, so a failed read skips these changes. The code
  // below relies on it having filled tpl and tplKaynak.
  Tree& y = yazi.alanlar;
  y["ilkOrnekAd"] = std::string(ad);
  // A filled sample or a Word table is merged as a plain table; an empty
  // sample keeps its title rows around the result.
  const bool tablo = yazi.tplKaynak->tur == KaynakTuru::docx || veriSatirlari(*yazi.tpl) > 0;
  Tree& cikti = y["cikti"];
  // An existing object is kept, so its other output settings survive.
  if (!cikti.is_object()) cikti = Tree::object();
  cikti["excel"] = tablo ? "tablo" : "sablon";
  cikti["word"] = "tek";
  std::string satir = std::string(ad).append(": ilk dosya örnek (boş form) olarak alındı");
  gunlugeYaz(y, satir, ortam);
  return satir;
}

}  // namespace drv
