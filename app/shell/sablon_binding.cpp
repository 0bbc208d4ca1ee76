// Filling the user's own templates from the page: the label fill and its
// titles, and the book fill. Free functions over the workspace
// session; failures come back as {hata: message}.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "app/shell/baglama.hpp"
#include "app/shell/calisma_oturumu.hpp"
#include "app/workspace/arsiv/arsiv_islemi.hpp"
#include "app/workspace/indirme/etiket_indir.hpp"
#include "app/workspace/indirme/kimlik_kitabi.hpp"
#include "app/workspace/indirme/kitap_etiket.hpp"
#include "app/workspace/indirme/kitap_indir.hpp"
#include "app/workspace/kayit/gunluk.hpp"

namespace {

using emscripten::val;
using namespace baglama;

drv::Yazi& acikYazi(CalismaOturumu& s) {
  drv::Calisma& c = s.calisma();
  return c.yazilar[drv::aktifIndeks(c)];
}

// The result of a fill as the page takes it: the file to hand out (its
// archive record already written), the message and its style, and whether
// the form's log changed.
val doldurmaOf(CalismaOturumu& s, drv::Yazi& yazi, const std::optional<drv::IndirilecekDosya>& dosya,
               const std::optional<drv::ArsivIslemi>& arsiv, const std::vector<std::string>& gunluk,
               const std::string& mesaj, bool hataMi, const val& ortam) {
  const drv::Ortam o = ortamOf(ortam);
  val sonuc = val::object();
  if (dosya) {
    sonuc.set("dosya", dosyaOf(*dosya));
    if (arsiv) drv::arsivIslemiYaz(s.calisma(), *arsiv, o);
  }
  for (const std::string& satir : gunluk) drv::gunlugeYaz(yazi.alanlar, satir, o);
  sonuc.set("mesaj", mesaj);
  sonuc.set("hata", hataMi);
  sonuc.set("kaydet", !gunluk.empty() || (dosya && arsiv));
  return sonuc;
}

val kitapDoldur(CalismaOturumu& s, const val& ortam) {
  return korumali([&] {
    drv::Calisma& c = s.calisma();
    drv::Yazi& yazi = acikYazi(s);
    const drv::KitapEtiketi etiket(c, yazi);
    const drv::KitapDoldurma k = drv::kitapDoldurAc(c, yazi, s.hamDosyalar(), ortamOf(ortam), &etiket.kancalar());
    val sonuc = doldurmaOf(s, yazi, k.dosya, std::nullopt, {}, k.mesaj, k.uyari, ortam);
    // The archive record was written with the file.
    sonuc.set("kaydet", k.dosya.has_value());
    return sonuc;
  });
}

val etikettenDoldur(CalismaOturumu& s, const val& ortam) {
  return korumali([&] {
    drv::Yazi& yazi = acikYazi(s);
    // An identity book without any box takes the button over.
    if (!drv::sablondaEtiketVar(s.calisma(), yazi) && drv::sabitKimlikUygun(yazi, s.hamDosyalar())) {
      return kitapDoldur(s, ortam);
    }
    const drv::EtiketIndirmesi e = drv::etikettenDoldurIndir(s.calisma(), yazi);
    val sonuc = doldurmaOf(s, yazi, e.dosya, e.arsiv, e.gunluk, e.mesaj, e.hata, ortam);
    if (e.sor) {
      // The column chooser asks about this sheet, then the fill runs again.
      val sor = val::object();
      sor.set("basliklar", diziOf(drv::etiketSutunSecenekleri(yazi, *e.sor)));
      sor.set("dosya", drv::metinAlani(yazi.cevaplar.at(e.sor->cevap).alanlar, "dosya"));
      sonuc.set("sor", sor);
    }
    return sonuc;
  });
}

val etiketRolleri(CalismaOturumu& s) {
  return korumali([&] { return diziOf(drv::etiketRolleri(s.calisma())); });
}

val etiketRolEkle(CalismaOturumu& s, const val& unvan) {
  return korumali([&] { return val(drv::etiketRolEkle(s.calisma(), metinOf(unvan).value_or(std::string()))); });
}

val etiketRolSil(CalismaOturumu& s, const val& sira) {
  return korumali([&] {
    if (const auto i = indeksOf(sira)) drv::etiketRolSil(s.calisma(), *i);
    return val::undefined();
  });
}

}  // namespace

EMSCRIPTEN_BINDINGS(sablon) {
  emscripten::function("etikettenDoldur", &etikettenDoldur);
  emscripten::function("kitapDoldur", &kitapDoldur);
  emscripten::function("etiketRolleri", &etiketRolleri);
  emscripten::function("etiketRolEkle", &etiketRolEkle);
  emscripten::function("etiketRolSil", &etiketRolSil);
}
