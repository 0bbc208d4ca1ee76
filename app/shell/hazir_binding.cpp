// Ready-made blank forms as the page reaches them: the list, using and
// downloading one, the editor's steps and the user's own forms. The editor's
// copy lives in the page as a plain object; each step takes it and gives the
// changed copy back, so every rule stays here. Failures come back as
// {hata: message}.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/shell/baglama.hpp"
#include "app/shell/calisma_oturumu.hpp"
#include "app/workspace/hazir/hazir_formlar.hpp"

namespace {

using emscripten::val;
using namespace baglama;

std::string metinVeya(const val& v) { return metinOf(v).value_or(std::string()); }

// The page's copy, read defensively: it is rebuilt from what the core gave,
// but a script may hand in anything.
drv::HazirForm formOf(const val& v) {
  if (v.isNull() || v.isUndefined() || v.typeOf().as<std::string>() != "object") {
    throw lib::Error("Listeden bir form seçin.");
  }
  drv::HazirForm f;
  f.grup = metinVeya(v["grup"]);
  f.id = metinVeya(v["id"]);
  f.ad = metinVeya(v["ad"]);
  f.baslik = metinVeya(v["baslik"]);
  const val cols = v["cols"];
  if (cols.isArray()) {
    // One past the limit at most, so the core's own check refuses the form
    // without the page's array being copied whole.
    const std::size_t n = cols["length"].as<std::size_t>();
    for (std::size_t i = 0; i < n && i <= drv::HAZIR_EN_FAZLA_SUTUN; ++i) f.cols.push_back(metinVeya(cols[i]));
  }
  const double satir = sayi(v["satir"]);
  if (std::isfinite(satir)) drv::satirSayisiKoy(f, static_cast<std::int64_t>(std::fmax(-1, std::fmin(satir, 1e6))));
  f.kurum = !v["kurum"].isFalse();
  return f;
}

val formVal(const drv::HazirForm& f) {
  val o = val::object();
  o.set("grup", f.grup);
  o.set("id", f.id);
  o.set("ad", f.ad);
  o.set("baslik", f.baslik);
  o.set("cols", diziOf(f.cols));
  o.set("satir", static_cast<double>(f.satir));
  o.set("kurum", f.kurum);
  o.set("kendi", f.grup == drv::KENDI_SABLONLARIM);
  return o;
}

// A column index from the page; anything else names no column.
std::size_t sutunOf(const val& v) {
  const double d = sayi(v);
  if (!std::isfinite(d) || d < 0 || std::trunc(d) != d || d >= 4294967296.0) throw lib::Error("Sütun bulunamadı.");
  return static_cast<std::size_t>(d);
}

val hazirListe(CalismaOturumu& s) {
  return korumali([&] {
    val dizi = val::array();
    for (const drv::HazirForm& f : drv::hazirFormlar(s.calisma())) dizi.call<void>("push", formVal(f));
    return dizi;
  });
}

val hazirKullan(CalismaOturumu& s, const val& form, const val& ortam) {
  return korumali([&] {
    if (form.isNull() || form.isUndefined()) return val(drv::hazirFormKullan(s.calisma(), nullptr, ortamOf(ortam)));
    const drv::HazirForm f = formOf(form);
    return val(drv::hazirFormKullan(s.calisma(), &f, ortamOf(ortam)));
  });
}

val hazirIndir(const val& form) {
  return korumali([&] { return dosyaOf(drv::hazirFormIndir(formOf(form))); });
}

// One editor step over a copy of the page's form.
template <class Adim>
val duzenle(const val& form, Adim&& adim) {
  return korumali([&] {
    drv::HazirForm f = formOf(form);
    adim(f);
    return formVal(f);
  });
}

val hazirSutunAdi(const val& form, const val& sutun, const val& ad) {
  return duzenle(form, [&](drv::HazirForm& f) { drv::sutunAdiKoy(f, sutunOf(sutun), metinVeya(ad)); });
}

val hazirSutunTasi(const val& form, const val& sutun, bool yukari) {
  return duzenle(form, [&](drv::HazirForm& f) { drv::sutunTasi(f, sutunOf(sutun), yukari); });
}

val hazirSutunSil(const val& form, const val& sutun) {
  return duzenle(form, [&](drv::HazirForm& f) { drv::sutunSil(f, sutunOf(sutun)); });
}

val hazirSutunEkle(const val& form) {
  return duzenle(form, [](drv::HazirForm& f) { drv::sutunEkle(f); });
}

val hazirSatirSayisi(const val& form, double satir) {
  return duzenle(form, [&](drv::HazirForm& f) {
    if (std::isfinite(satir)) drv::satirSayisiKoy(f, static_cast<std::int64_t>(std::fmax(-1, std::fmin(satir, 1e6))));
  });
}

val hazirKaydet(CalismaOturumu& s, const val& form, const val& ad, const val& ortam) {
  return korumali([&] {
    return val(drv::kendiSablonumKaydet(s.calisma(), formOf(form), metinVeya(ad), ortamOf(ortam)));
  });
}

val hazirSil(CalismaOturumu& s, const val& id) {
  return korumali([&] { return val(drv::kendiSablonumSil(s.calisma(), metinVeya(id))); });
}

}  // namespace

EMSCRIPTEN_BINDINGS(hazir) {
  emscripten::function("hazirListe", &hazirListe);
  emscripten::function("hazirKullan", &hazirKullan);
  emscripten::function("hazirIndir", &hazirIndir);
  emscripten::function("hazirSutunAdi", &hazirSutunAdi);
  emscripten::function("hazirSutunTasi", &hazirSutunTasi);
  emscripten::function("hazirSutunSil", &hazirSutunSil);
  emscripten::function("hazirSutunEkle", &hazirSutunEkle);
  emscripten::function("hazirSatirSayisi", &hazirSatirSayisi);
  emscripten::function("hazirKaydet", &hazirKaydet);
  emscripten::function("hazirSil", &hazirSil);
}
