#pragma once

// What every binding file of the page's core shares: failures as {hata},
// the caller's environment, texts, lists and bytes crossing to JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/cikti/dosya_adi.hpp"
#include "app/metin/ortam.hpp"
#include "lib/bytes.hpp"
#include "lib/error.hpp"

namespace baglama {

using emscripten::val;

inline val hata(const std::string& mesaj) {
  val o = val::object();
  o.set("hata", mesaj);
  return o;
}

// Runs an operation; a failure becomes its message, so the page never sees
// an exception of the core.
template <class F>
val korumali(F&& islem) {
  try {
    return islem();
  } catch (const lib::Error& e) {
    return hata(e.what());
  } catch (const std::bad_alloc&) {
    return hata("İşlem için bellek yetmedi.");
  } catch (const std::exception&) {
    return hata("İşlem tamamlanamadı.");
  }
}

inline double sayi(const val& v) {
  return v.typeOf().as<std::string>() == "number" ? v.as<double>() : std::nan("");
}

// {simdiMs, saatFarkiDakika, rastgele} as the page reads them.
inline drv::Ortam ortamOf(const val& v) {
  drv::Ortam o;
  if (!v.isNull() && !v.isUndefined()) {
    const double ms = sayi(v["simdiMs"]);
    const double fark = sayi(v["saatFarkiDakika"]);
    const double r = sayi(v["rastgele"]);
    if (std::isfinite(ms) && std::fabs(ms) < 9e15) o.simdiMs = static_cast<std::int64_t>(ms);
    if (std::isfinite(fark) && std::fabs(fark) <= 24 * 60) o.saatFarkiDakika = static_cast<std::int32_t>(fark);
    if (std::isfinite(r) && r >= 0 && r < 4294967296.0) o.rastgele = static_cast<std::uint32_t>(r);
  }
  return o;
}

inline std::optional<std::string> metinOf(const val& v) {
  if (v.typeOf().as<std::string>() != "string") return std::nullopt;
  return v.as<std::string>();
}

// A whole non-negative number from the page, or nothing.
inline std::optional<std::size_t> indeksOf(const val& v) {
  const double d = sayi(v);
  if (!std::isfinite(d) || d < 0 || std::trunc(d) != d || d >= 4294967296.0) return std::nullopt;
  return static_cast<std::size_t>(d);
}

inline std::size_t gerekliIndeks(const val& v) {
  const auto i = indeksOf(v);
  if (!i) throw lib::Error("Dosya bulunamadı.");
  return *i;
}

inline std::vector<std::size_t> indekslerOf(const val& v) {
  std::vector<std::size_t> out;
  if (!v.isArray()) return out;
  const auto n = v["length"].as<std::size_t>();
  for (std::size_t i = 0; i < n; ++i) {
    if (const auto k = indeksOf(v[i])) out.push_back(*k);
  }
  return out;
}

template <class Liste>
val diziOf(const Liste& liste) {
  val dizi = val::array();
  for (const auto& x : liste) dizi.call<void>("push", val(x));
  return dizi;
}

// A copy the page keeps after the core's memory moves on.
inline val baytlar(lib::Bytes b) {
  return val(emscripten::typed_memory_view(b.size(), b.data())).call<val>("slice");
}

// A Uint8Array from the page, copied into the core.
inline std::vector<std::uint8_t> baytlarOf(const val& v) {
  const std::size_t n = v["length"].as<std::size_t>();
  std::vector<std::uint8_t> b(n);
  val(emscripten::typed_memory_view(n, b.data())).call<void>("set", v);
  return b;
}

inline val dosyaOf(const drv::IndirilecekDosya& d) {
  val o = val::object();
  o.set("ad", d.ad);
  o.set("bytes", baytlar(d.bytes));
  return o;
}

}  // namespace baglama
