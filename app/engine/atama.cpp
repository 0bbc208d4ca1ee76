/*
 * Names the sender of one reply by trying evidence from strongest to weakest and stopping at the
 * first hit. The reply's table goes first, then the file name, then the finder's name and last the
 * sheet name. Each hit stores the list index with the place it came from; if nothing matches, both
 * stay unset.
 */
#include "app/engine/atama.hpp"

#include "app/engine/norm.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

bool rakamlar(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  // Empty text passes too, which is how a bare "Tablo" counts as generic.
  return true;
}

}  // namespace

bool genelSayfaAdi(std::string_view ad) {
  const std::string anahtar = norm(ad);
  for (const std::string_view kelime : {"sayfa", "sheet", "tablo", "form", "faaliyet"}) {
    if (!anahtar.starts_with(kelime)) continue;
    std::string_view kalan = std::string_view(anahtar).substr(kelime.size());
    // "Sheet 2" leaves " 2", then "2", and matches; "Form 3-A" normalises to "form 3 a", leaves "3
    // a" and does not.
    if (kalan.starts_with(' ')) kalan.remove_prefix(1);
    if (rakamlar(kalan)) return true;
  }
  return false;
}

Atama gonderenAta(const Analiz& sablon, const SayfaKaynak& sayfa,
                  const Analiz& cevapAnalizi, const SutunHaritasi& harita,
                  std::string_view dosyaAdi, const GonderenListesi& liste,
                  const KurumBulSecenegi& secenek, bool bulguKullanilmaz) {
  Atama atama;
  // Identification never fails loudly: a step that throws yields nothing.
  try {
    if (const auto t = identify(sablon, cevapAnalizi, harita, liste)) {
      atama.gonderen = t->gonderen;
      atama.yer = t->yer;
      return atama;
    }
  } catch (const lib::Error&) {
  }
  try {
    if (const auto g = tahmin(liste, dosyaAdi)) {
      atama.gonderen = *g;
      atama.yer = YER_DOSYA_ADI;
      return atama;
    }
    if (const auto t = dosyaAdiTani(liste, dosyaAdi)) {
      atama.gonderen = t->gonderen;
      atama.yer = t->yer;
      return atama;
    }
  } catch (const lib::Error&) {
  }
  // With no list there is nothing to match, so the finder is not run and bulgu stays empty.
  if (liste.size() == 0) return atama;
  try {
    atama.bulgu = kurumBul(sablon, cevapAnalizi, dosyaAdi, secenek);
    // The finding stays in the result even when it is barred or matches no sender, so the caller
    // can still show it.
    if (atama.bulgu && !bulguKullanilmaz) {
      if (const auto g = listeEslestir(liste, atama.bulgu->ad)) {
        atama.gonderen = *g;
        atama.yer = atama.bulgu->yer;
        return atama;
      }
    }
  } catch (const lib::Error&) {
  }
  if (!genelSayfaAdi(sayfa.ad)) {
    if (const auto g = listeEslestir(liste, sayfa.ad)) {
      atama.gonderen = *g;
      atama.yer = YER_SAYFA_ADI;
    }
  }
  return atama;
}

}  // namespace drv
