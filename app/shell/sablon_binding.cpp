// Filling the user's own templates from the page: the label fill and its
// titles, and the book fill. Free functions over the workspace
// session; failures come back as {hata: message}.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/baglama.hpp"
#include "app/shell/calisma_oturumu.hpp"
#include "app/sablon/kitap/kimlik_json.hpp"
#include "app/workspace/arsiv/arsiv_islemi.hpp"
#include "app/workspace/indirme/bozmadan.hpp"
#include "app/workspace/indirme/etiket_indir.hpp"
#include "app/workspace/indirme/kimlik_kitabi.hpp"
#include "app/workspace/indirme/kitap_etiket.hpp"
#include "app/workspace/indirme/kitap_indir.hpp"
#include "app/workspace/kayit/gunluk.hpp"

namespace {

using emscripten::val;
using namespace baglama;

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
    drv::Yazi& yazi = s.acikYazi();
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
    drv::Yazi& yazi = s.acikYazi();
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

// The identity book the open form would write and that is not written
// ahead: its inputs for the worker, or null. `yer` is where it would be
// written: "kitap" (the book button), "etiket" (the label button, which a
// book without boxes takes over) or "indirme" (the workbook chain, which
// merges several senders unless the template is written as it stands).
val kimlikIsi(CalismaOturumu& s, const val& yer) {
  return korumali([&] {
    const drv::Yazi& yazi = s.acikYazi();
    const std::string y = metinOf(yer).value_or("");
    if (y == "indirme" && drv::cokGonderen(yazi) && !drv::bozmadanAcik(s.calisma())) return val::null();
    if (y == "etiket" && drv::sablondaEtiketVar(s.calisma(), yazi)) return val::null();
    const std::optional<drv::KimlikIsi> is = drv::kimlikIsi(yazi, s.hamDosyalar());
    if (!is) return val::null();
    val o = val::object();
    o.set("anahtar", is->anahtar);
    o.set("sablon", baytlar(is->sablon));
    val dosyalar = val::array(), icerikler = val::array();
    for (const drv::KitapCevabi& c : is->cevaplar) {
      dosyalar.call<void>("push", val(c.dosya));
      icerikler.call<void>("push", baytlar(*c.bayt));
    }
    o.set("dosyalar", dosyalar);
    o.set("baytlar", icerikler);
    return o;
  });
}

// Writes an identity book from its inputs alone: run by the core instance
// of the page's worker.
val kimlikKitabiUret(const val& sablon, const val& dosyalar, const val& baytlar_) {
  return korumali([&] {
    const std::vector<std::uint8_t> sablonBayt = baytlarOf(sablon);
    const std::size_t n = dosyalar["length"].as<std::size_t>();
    std::vector<std::vector<std::uint8_t>> tutulan;
    std::vector<drv::KimlikCevabi> cevaplar;
    tutulan.reserve(n);
    for (std::size_t i = 0; i < n; ++i) tutulan.push_back(baytlarOf(baytlar_[i]));
    for (std::size_t i = 0; i < n; ++i) cevaplar.push_back({dosyalar[i].as<std::string>(), tutulan[i]});
    drv::KimlikKitabiSonucu sonuc = drv::sabitKimlikUret(sablonBayt, cevaplar);
    val o = val::object();
    o.set("sonuc", drv::kimlikSonucuJson(sonuc));
    o.set("bytes", baytlar(sonuc.out));
    return o;
  });
}

// The worker's book, kept for the fill or download that follows.
val hazirKitapKoy(CalismaOturumu& s, const val& anahtar, const val& sonuc, const val& bytes) {
  return korumali([&] {
    auto kitap = std::make_shared<drv::KimlikKitabiSonucu>(drv::kimlikSonucuOku(metinOf(sonuc).value_or("")));
    kitap->out = baytlarOf(bytes);
    s.hamDosyalar().hazirKitapKoy(metinOf(anahtar).value_or(""), std::move(kitap));
    return val::undefined();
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
  emscripten::function("kimlikIsi", &kimlikIsi);
  emscripten::function("kimlikKitabiUret", &kimlikKitabiUret);
  emscripten::function("hazirKitapKoy", &hazirKitapKoy);
  emscripten::function("etiketRolleri", &etiketRolleri);
  emscripten::function("etiketRolEkle", &etiketRolEkle);
  emscripten::function("etiketRolSil", &etiketRolSil);
}
