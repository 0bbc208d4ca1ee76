// The core as the page sees it: each operation of the DRV facade, with JSON
// text or bytes in and out. No exception may cross into JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <new>
#include <optional>
#include <string>

#include "app/analiz/kaynak_oku.hpp"
#include "app/cikti/dosya_adi.hpp"
#include "app/metin/baslik.hpp"
#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/okuma/kaynak_json.hpp"
#include "lib/error.hpp"
#include "lib/json/writer.hpp"

namespace {

using emscripten::val;

// A JavaScript value as a cell value; `metin` keeps a text alive for the view.
drv::Deger degerOf(const val& v, std::string& metin) {
  if (v.isNull() || v.isUndefined()) return {};
  const std::string tur = v.typeOf().as<std::string>();
  if (tur == "number") return drv::Deger(v.as<double>());
  if (tur == "boolean") return drv::Deger::mantiksal(v.as<bool>());
  metin = tur == "string" ? v.as<std::string>() : val::global("String")(v).as<std::string>();
  return drv::Deger(metin);
}

val sayiYaDaNull(std::optional<double> sayi) { return sayi ? val(*sayi) : val::null(); }

std::string norm_js(const val& v) {
  std::string metin;
  return drv::norm(degerOf(v, metin));
}
double lev_js(const std::string& a, const std::string& b) { return static_cast<double>(drv::lev(a, b)); }
double sim_js(const std::string& a, const std::string& b) { return drv::sim(a, b); }
val num_js(const val& v) {
  std::string metin;
  return sayiYaDaNull(drv::num(degerOf(v, metin)));
}
val sayiOku_js(const val& v) {
  std::string metin;
  return sayiYaDaNull(drv::sayiOku(degerOf(v, metin)));
}
bool bosJeton_js(const val& v) {
  std::string metin;
  return drv::bosJeton(degerOf(v, metin));
}
bool kodEsit_js(const val& a, const val& b) {
  std::string metinA, metinB;
  return drv::kodEsit(degerOf(a, metinA), degerOf(b, metinB));
}
bool rakamFarkli_js(const std::string& a, const std::string& b) { return drv::rakamFarkli(a, b); }
double adBenzer_js(const std::string& a, const std::string& b) { return drv::adBenzer(a, b); }
std::string baslikKanon_js(const val& v) {
  std::string metin;
  const drv::Deger d = degerOf(v, metin);
  return drv::baslikKanon(drv::metne(d));
}

// The header synonym groups as JSON: an array of arrays of keys.
std::string baslikEs_js() {
  lib::json::Writer w;
  w.begin_array();
  for (const auto& grup : drv::BASLIK_ES) {
    w.begin_array();
    for (const auto anahtar : grup) w.value(anahtar);
    w.end_array();
  }
  w.end_array();
  return w.take();
}

std::string hataJson(std::string_view mesaj) {
  lib::json::Writer w;
  w.begin_object().key("hata").value(mesaj).end_object();
  return w.take();
}

// The bytes arrive as a Uint8Array copied into a string; the result is the
// source record's JSON, or {"hata": message}.
std::string kaynakOku_js(const std::string& bytes, const std::string& ad) {
  try {
    return drv::kaynakJson(drv::kaynakOku(lib::as_bytes(bytes), ad));
  } catch (const lib::Error& hata) {
    return hataJson(hata.what());
  } catch (const std::bad_alloc&) {
    return hataJson("Dosya okunurken bellek yetmedi.");
  }
}

std::string asciiAd_js(const std::string& ad) { return drv::asciiAd(ad); }

}  // namespace

EMSCRIPTEN_BINDINGS(drv) {
  emscripten::function("norm", &norm_js);
  emscripten::function("lev", &lev_js);
  emscripten::function("sim", &sim_js);
  emscripten::function("num", &num_js);
  emscripten::function("sayiOku", &sayiOku_js);
  emscripten::function("bosJeton", &bosJeton_js);
  emscripten::function("kodEsit", &kodEsit_js);
  emscripten::function("rakamFarkli", &rakamFarkli_js);
  emscripten::function("adBenzer", &adBenzer_js);
  emscripten::function("baslikKanon", &baslikKanon_js);
  emscripten::function("baslikEs", &baslikEs_js);
  emscripten::function("kaynakOku", &kaynakOku_js);
  emscripten::function("asciiAd", &asciiAd_js);
}
