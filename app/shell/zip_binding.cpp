// Archives: the ZIP writer for files handed to the user, and the bulk add's
// expansion of picked or dropped files, folders and archives.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/cikti/zip_yaz.hpp"
#include "app/okuma/toplu_ac.hpp"
#include "app/shell/baglama.hpp"
#include "lib/error.hpp"

namespace {

using emscripten::val;

// Array.isArray accepts only real arrays; a Uint8Array or an object that merely has a length is
// refused.
bool diziMi(const val& v) { return val::global("Array").call<bool>("isArray", v); }

bool baytDizisiMi(const val& v) { return v.instanceof(val::global("Uint8Array")); }

// Tests before reading the length, so undefined or null from the page gives the caller's own
// message instead of a JavaScript TypeError.
unsigned uzunluk(const val& dizi, const char* hata) {
  if (!diziMi(dizi)) throw lib::Error(hata);
  return dizi["length"].as<unsigned>();
}

// DRV_ZIP_YAZ([{ad, bytes}], ortam): bytes are a Uint8Array, or a text
// stored as UTF-8.
val zipYaz(const val& girdiler, const val& ortam) {
  return baglama::korumali([&] {
    const unsigned n = uzunluk(girdiler, "ZIP için dosya listesi gelmedi.");
    // All three lists get their full size here and never grow, so whatever an entry of `ogeler`
    // refers to in `icerikler` stays in place until the archive is written.
    std::vector<std::string> adlar(n);
    std::vector<std::vector<std::uint8_t>> icerikler(n);
    std::vector<drv::ZipOgesi> ogeler(n);
    for (unsigned i = 0; i < n; ++i) {
      const val g = girdiler[i];
      const auto ad = baglama::metinOf(g["ad"]);
      if (!ad) throw lib::Error("ZIP'e konacak dosyanın adı yok.");
      const val bytes = g["bytes"];
      // Bytes are tried first, then text, whose UTF-8 bytes are copied unchanged. Any other
      // content stops the whole archive and names the file, so no partial ZIP is returned.
      if (baytDizisiMi(bytes)) {
        icerikler[i] = baglama::baytlarOf(bytes);
      } else if (const auto metin = baglama::metinOf(bytes)) {
        icerikler[i].assign(metin->begin(), metin->end());
      } else {
        throw lib::Error(std::string("ZIP'e konacak dosyanın içeriği yok: ").append(*ad));
      }
      ogeler[i] = {*ad, icerikler[i]};
    }
    return baglama::baytlar(drv::zipYaz(ogeler, baglama::ortamOf(ortam)));
  });
}

// topluAc([{yol, bytes, tarih?}], herTur) → {dosyalar: [{ad, bytes, tarih}],
// atlananlar, mesaj}; tarih is null for files out of archives.
val topluAc(const val& girdiler, bool herTur) {
  return baglama::korumali([&] {
    const unsigned n = uzunluk(girdiler, "Eklenecek dosya listesi gelmedi.");
    std::vector<std::vector<std::uint8_t>> icerikler(n);
    std::vector<drv::TopluGirdi> liste(n);
    for (unsigned i = 0; i < n; ++i) {
      const val g = girdiler[i];
      const auto yol = baglama::metinOf(g["yol"]);
      if (!yol) throw lib::Error("Eklenecek dosyanın adı yok.");
      // Only a Uint8Array will do here; unlike zipYaz, a text is not taken as content. One
      // unreadable entry fails the whole call.
      if (!baytDizisiMi(g["bytes"])) throw lib::Error(std::string("Dosyanın içeriği okunamadı: ").append(*yol));
      icerikler[i] = baglama::baytlarOf(g["bytes"]);
      // The date is optional: without a text in `tarih` the entry goes on undated instead of
      // failing.
      liste[i] = {*yol, icerikler[i], baglama::metinOf(g["tarih"])};
    }
    const drv::TopluSonuc sonuc = drv::topluAc(liste, herTur);
    val dosyalar = val::array();
    for (const drv::TopluDosya& d : sonuc.dosyalar) {
      val o = val::object();
      o.set("ad", d.ad);
      o.set("bytes", baglama::baytlar(d.bayt));
      // An explicit null keeps the key on every returned file.
      o.set("tarih", d.tarih ? val(*d.tarih) : val::null());
      dosyalar.call<void>("push", o);
    }
    val o = val::object();
    o.set("dosyalar", dosyalar);
    o.set("atlananlar", baglama::diziOf(sonuc.atlananlar));
    o.set("mesaj", drv::atlananMesaji(sonuc.atlananlar));
    return o;
  });
}

}  // namespace

// The writer's page name, DRV_ZIP_YAZ, differs from its C++ name; callers depend on the quoted
// one.
EMSCRIPTEN_BINDINGS(zip) {
  emscripten::function("DRV_ZIP_YAZ", &zipYaz);
  emscripten::function("topluAc", &topluAc);
}
