// The matching memory and the operation archive as the page reaches them:
// free functions over the workspace session. Failures come back as
// {hata: message}.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/shell/baglama.hpp"
#include "app/shell/calisma_oturumu.hpp"
#include "app/workspace/arsiv/arsiv.hpp"
#include "app/workspace/arsiv/arsiv_disa.hpp"
#include "app/workspace/arsiv/arsiv_secim.hpp"
#include "app/workspace/arsiv/eslesme_hafizasi.hpp"

namespace {

using emscripten::val;
using namespace baglama;

// Far more persons than one output names; a larger list is refused rather
// than stored.
constexpr std::size_t kEnFazlaKisi = 100'000;

// Gives the text of a page value, or "" when it is not a JavaScript string. A missing field and a
// number both end as "", so the number 5 is dropped and not turned into "5".
std::string metinVeya(const val& v) { return metinOf(v).value_or(std::string()); }

// Null and undefined are handled before the first property read, because reading a property of
// either throws in JavaScript. The filter then keeps its default values, and a field that is not a
// text arrives as "".
drv::ArsivSuzgeci suzgecOf(const val& v) {
  drv::ArsivSuzgeci s;
  if (v.isNull() || v.isUndefined()) return s;
  s.tur = metinVeya(v["tur"]);
  s.yil = metinVeya(v["yil"]);
  s.ara = metinVeya(v["ara"]);
  return s;
}

// Null and undefined entries are skipped, so the result can be shorter than the page's array.
// Anything but an array counts as an empty list.
std::vector<drv::ArsivKisisi> kisilerOf(const val& v) {
  std::vector<drv::ArsivKisisi> kisiler;
  if (!v.isArray()) return kisiler;
  const std::size_t n = v["length"].as<std::size_t>();
  // Checked before the reserve, so an excessive length costs no memory: 100,000 persons pass,
  // 100,001 throw, and korumali in arsivYaz turns the throw into {hata}.
  if (n > kEnFazlaKisi) throw lib::Error("Arşive yazılacak kişi sayısı çok büyük.");
  kisiler.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const val k = v[i];
    if (k.isNull() || k.isUndefined()) continue;
    kisiler.push_back({metinVeya(k["ad"]), metinVeya(k["rol"]), metinVeya(k["birim"]), metinVeya(k["yer"])});
  }
  return kisiler;
}

// Each row carries both indeks and islem, the two values arsivKayitSil takes to name a record.
val satirOf(const drv::ArsivSatiri& s) {
  val o = val::object();
  o.set("indeks", static_cast<double>(s.indeks));
  o.set("islem", s.islem);
  o.set("tarih", s.tarih);
  o.set("ad", s.ad);
  o.set("rol", s.rol);
  o.set("birim", s.birim);
  o.set("sablon", s.sablon);
  o.set("yer", s.yer);
  o.set("tur", s.tur);
  return o;
}

// The session reference is not const, so s.calisma() picks the overload that first completes a
// running load. The same holds for the other functions here, even those that only read.
val hafizaSayilari(CalismaOturumu& s) {
  return korumali([&] {
    const drv::HafizaSayilari h = drv::hafizaSayilari(s.calisma());
    val o = val::object();
    o.set("cift", static_cast<double>(h.cift));
    o.set("liste", static_cast<double>(h.liste));
    o.set("metin", drv::hafizaOzeti(h));
    return o;
  });
}

val hafizaTemizle(CalismaOturumu& s) {
  return korumali([&] { return val(drv::hafizaTemizle(s.calisma())); });
}

val etiketSutunlariKaydet(CalismaOturumu& s, const std::string& ad, const std::string& gorev,
                          const std::string& birim) {
  return korumali([&] {
    // The core call gives the page nothing, so success is undefined and a failure is the {hata}
    // object.
    drv::etiketSutunlariKaydet(s.calisma(), ad, gorev, birim);
    return val::undefined();
  });
}

val arsivYaz(CalismaOturumu& s, const std::string& tur, const std::string& sablon, const std::string& ozet,
             const val& kisiler, const val& ortam) {
  // The persons and the environment are converted inside the guarded lambda, so their errors are
  // reported like those of the archive itself.
  return korumali([&] {
    return val(drv::arsivYaz(s.calisma(), tur, sablon, ozet, kisilerOf(kisiler), ortamOf(ortam)));
  });
}

val arsivTemizle(CalismaOturumu& s, const val& ortam) {
  return korumali([&] { return val(static_cast<double>(drv::arsivTemizle(s.calisma(), ortamOf(ortam)))); });
}

val arsivGorunumu(CalismaOturumu& s, const val& suzgec, const val& ortam) {
  return korumali([&] {
    const drv::ArsivGorunumu g = drv::arsivGorunumu(s.calisma(), suzgecOf(suzgec), ortamOf(ortam));
    val o = val::object();
    o.set("turler", diziOf(g.turler));
    o.set("yillar", diziOf(g.yillar));
    o.set("saklaAy", g.saklaAy);
    o.set("secilen", static_cast<double>(g.secilen));
    val satirlar = val::array();
    for (const drv::ArsivSatiri& r : g.satirlar) satirlar.call<void>("push", satirOf(r));
    o.set("satirlar", satirlar);
    o.set("ozet", g.ozet);
    // The person block exists only when the core filled g.kisi. Otherwise the field is set to null
    // explicitly, so the page finds the key in either case.
    if (g.kisi) {
      val kisi = val::object();
      kisi.set("ad", g.kisi->ad);
      kisi.set("roller", diziOf(g.kisi->roller));
      o.set("kisi", kisi);
    } else {
      o.set("kisi", val::null());
    }
    o.set("gunluk", diziOf(g.gunluk));
    return o;
  });
}

// The retention chosen in the window; the message to show ("" when nothing went).
val arsivSaklamaKoy(CalismaOturumu& s, double ay, const val& ortam) {
  return korumali([&] {
    // NaN, the infinities and fractions such as 2.5 are refused. What passes is a whole number,
    // though it may still be far outside the range of int.
    if (!std::isfinite(ay) || ay != std::floor(ay)) throw lib::Error("Geçersiz saklama süresi.");
    // The value is clamped before the cast, because converting a double that int cannot hold is
    // undefined. For example -7 becomes -1 and 5e9 becomes 1000000.
    const std::size_t silinen = drv::saklamaAyiKoy(s.calisma(), static_cast<int>(std::fmax(-1, std::fmin(ay, 1e6))),
                                                   ortamOf(ortam));
    return val(silinen > 0 ? drv::eskiKayitMesaji(silinen) : std::string());
  });
}

val arsivKayitSil(CalismaOturumu& s, double indeks, const std::string& islem) {
  return korumali([&] {
    if (!std::isfinite(indeks) || indeks < 0 || indeks > 1e12) throw lib::Error("Silinecek kayıt bulunamadı.");
    drv::kayitSil(s.calisma(), static_cast<std::size_t>(indeks), islem);
    return val::undefined();
  });
}

val arsivSuzulenleriSil(CalismaOturumu& s, const val& suzgec) {
  return korumali([&] {
    std::vector<std::size_t> secilen = drv::arsivSec(s.calisma(), suzgecOf(suzgec));
    // The count is taken before the vector is moved into kayitlariSil, since its size cannot be
    // relied on afterwards.
    const std::size_t n = secilen.size();
    drv::kayitlariSil(s.calisma(), std::move(secilen));
    return val(static_cast<double>(n));
  });
}

val arsivBosalt(CalismaOturumu& s) {
  return korumali([&] {
    drv::arsivBosalt(s.calisma());
    return val::undefined();
  });
}

val arsivDisaAktar(CalismaOturumu& s, const val& suzgec, const val& ortam) {
  return korumali([&] {
    std::size_t n = 0;
    // arsivDisaAktar reports its count through &n, so the message on the next line can only be
    // made after this call. dosyaOf copies the bytes out, so the file object may die at the end of
    // the statement.
    val o = dosyaOf(drv::arsivDisaAktar(s.calisma(), suzgecOf(suzgec), ortamOf(ortam), &n));
    o.set("mesaj", drv::arsivAktarildiMesaji(n));
    return o;
  });
}

}  // namespace

// These are registered as free functions, so the page passes its CalismaOturumu object as the
// first argument instead of calling a method on it.
EMSCRIPTEN_BINDINGS(arsiv) {
  emscripten::function("hafizaSayilari", &hafizaSayilari);
  emscripten::function("hafizaTemizle", &hafizaTemizle);
  emscripten::function("etiketSutunlariKaydet", &etiketSutunlariKaydet);
  emscripten::function("arsivYaz", &arsivYaz);
  emscripten::function("arsivTemizle", &arsivTemizle);
  emscripten::function("arsivGorunumu", &arsivGorunumu);
  emscripten::function("arsivSaklamaKoy", &arsivSaklamaKoy);
  emscripten::function("arsivKayitSil", &arsivKayitSil);
  emscripten::function("arsivSuzulenleriSil", &arsivSuzulenleriSil);
  emscripten::function("arsivBosalt", &arsivBosalt);
  emscripten::function("arsivDisaAktar", &arsivDisaAktar);
}
