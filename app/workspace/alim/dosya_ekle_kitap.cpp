// Book answers: the .xlsx files of a form whose blank form is no table.
#include "app/analiz/kaynak_oku.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/workspace/alim/basit_mod.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"
#include "lib/text/sha256.hpp"

namespace drv {

bool kitapCevabiAlir(const Yazi& yazi) {
  const lib::json::Tree& y = yazi.alanlar;
  return !yazi.tpl && sonuylaBiter(metinAlani(y, "tplHamAd"), ".xlsx") && !metinAlani(y, "tplHam").empty() &&
         !bayrakAlani(y, "formsuz") && !bayrakAlani(y, "basit");
}

std::string sablonParmakIzi(const Yazi& yazi) {
  const std::string& ham = metinAlani(yazi.alanlar, "tplHam");
  return ham.empty() ? std::string() : lib::text::sha256_hex(lib::text::base64_decode(ham));
}

bool kitapDosyasi(const Yazi& yazi, std::string_view ad, std::string_view h) {
  return sonuylaBiter(ad, ".xlsx") && h != sablonParmakIzi(yazi);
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
