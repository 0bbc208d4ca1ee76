// Book answers: the .xlsx files of a form whose blank form is no table.
#include "app/analiz/kaynak_oku.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/workspace/alim/basit_mod.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"
#include "lib/error.hpp"

namespace drv {

bool kitapCevabiAlir(const Yazi& yazi) {
  const lib::json::Tree& y = yazi.alanlar;
  return !yazi.tpl && sonuylaBiter(metinAlani(y, "tplHamAd"), ".xlsx") && !metinAlani(y, "tplHam").empty() &&
         !bayrakAlani(y, "formsuz") && !bayrakAlani(y, "basit");
}

bool kitapDosyasi(const Yazi& yazi, std::string_view ad) {
  return sonuylaBiter(ad, ".xlsx") && ad != metinAlani(yazi.alanlar, "tplHamAd");
}

std::string DosyaAlimi::kitapCevabi(Cevap& cevap, const GelenDosya& dosya) {
  lib::json::Tree& a = cevap.alanlar;
  a["durum"] = "OK";
  a["kitap"] = true;
  try {
    cevap.kaynak = std::make_shared<const Kaynak>(kaynakOku(dosya.bayt, dosya.ad));
  } catch (const lib::Error&) {
    // the book reads the bytes itself; the source only helps the lists
  }
  kitapCevabiEklendi_ = true;
  return std::string(dosya.ad).append(": form kitabı cevabı olarak alındı");
}

}  // namespace drv
