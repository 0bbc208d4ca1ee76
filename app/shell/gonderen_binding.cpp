// Senders and working modes as the page drives them: the mode, the simple
// merge, the sender list, the finding of a file row, the incoming units,
// the on-screen tracking and the sender sheets added to downloads.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "app/gonderen/birim.hpp"
#include "app/shell/baglama.hpp"
#include "app/shell/calisma_oturumu.hpp"
#include "app/workspace/alim/basit_mod.hpp"
#include "app/workspace/alim/bulgu_duzenle.hpp"
#include "app/workspace/gonderenler/gelen_birimler.hpp"
#include "app/workspace/gonderenler/gonderen_duzenle.hpp"
#include "app/workspace/gonderenler/gonderen_tablolari.hpp"
#include "app/workspace/gonderenler/takip_ozeti.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/indirme/indir.hpp"
#include "app/workspace/kayit/gunluk.hpp"

namespace {

using emscripten::val;
using namespace baglama;

std::size_t acik(const CalismaOturumu& s) { return drv::aktifIndeks(s.calisma()); }
// Returns a reference into the session's own vector, not a copy. It holds only while yazilar is
// not resized, so use it within one call and do not keep it across a change to the list of forms.
const drv::Yazi& acikYazi(const CalismaOturumu& s) { return s.calisma().yazilar[acik(s)]; }

// Only the exact text "basit" counts as the simple mode. A missing field, an empty text or an
// unknown value all read as "kurum", so the page receives one of two values and needs no default
// of its own.
val mod(const CalismaOturumu& s) {
  const std::string& m = drv::metinAlani(s.calisma().alanlar, "mod");
  return val(m == "basit" ? m : std::string("kurum"));
}

// Hands back nothing on success; the page learns the resulting mode by calling mod.
val modSec(CalismaOturumu& s, const std::string& m) {
  return korumali([&] {
    drv::modSec(s.calisma(), m);
    return val::undefined();
  });
}

val basitBasla(CalismaOturumu& s, const val& ortam) {
  return korumali([&] { return val(drv::basitBasla(s.calisma(), ortamOf(ortam))); });
}

void ilkOrnekKoy(CalismaOturumu& s, bool acikMi) { drv::ilkOrnekKoy(s.calisma(), acikMi); }

// The shared sender list's rows, for the open list panel.
val gonderenListesi(const CalismaOturumu& s) {
  val liste = val::array();
  const auto okullar = s.calisma().alanlar.find("okullar");
  // A workspace with no `okullar`, or with something other than an array there, gives an empty
  // list instead of an error. The lookup must be compared with end() before it is dereferenced, so
  // the order of the two tests matters.
  if (okullar != s.calisma().alanlar.end() && okullar->is_array()) {
    for (const lib::json::Tree& o : *okullar) {
      val g = val::object();
      g.set("ad", drv::metinAlani(o, "ad"));
      // The code may be stored as a number or as text, hence the different reader from the fields
      // around it.
      g.set("kod", drv::metinYaDaSayiAlani(o, "kod"));
      g.set("tur", drv::metinAlani(o, "tur"));
      // Each stored entry is pushed, even one with empty fields, so a row's position in the result
      // equals its position in `okullar`. Filtering here would break that match.
      liste.call<void>("push", g);
    }
  }
  return liste;
}

// Its size and count line, for every redraw (no rows cross).
val listeSayisi(const CalismaOturumu& s) {
  const auto okullar = s.calisma().alanlar.find("okullar");
  val o = val::object();
  // Uses the same test as gonderenListesi, so the number agrees with the rows that function would
  // return: 0 where it gives an empty list.
  o.set("sayi", okullar != s.calisma().alanlar.end() && okullar->is_array() ? okullar->size() : 0);
  o.set("satir", drv::listeSayisiSatiri(s.calisma()));
  return o;
}

val listeyeYapistir(CalismaOturumu& s, const std::string& metin) {
  return korumali([&] { return val(drv::listeyeYapistir(s.calisma(), metin)); });
}

// The sender list from a picked workbook or CSV, replacing the list or
// added to it.
val okulListesiYukle(CalismaOturumu& s, const val& bytes, const std::string& dosyaAdi, bool ekle) {
  return korumali([&] {
    const std::vector<std::uint8_t> veri = baytlarOf(bytes);
    // The undo object is passed whether the list is replaced or added to. The upload's outcome
    // comes back as one record, copied field by field because embind cannot convert an
    // unregistered struct by itself.
    const drv::ListeYukleme y = drv::listeYukle(s.calisma(), veri, dosyaAdi, ekle, s.geri());
    val o = val::object();
    o.set("mesaj", y.mesaj);
    o.set("sayac", y.sayac);
    o.set("uyari", y.uyari);
    o.set("birim", y.birim);
    return o;
  });
}

// `cevap`: a file row of the open form to attribute to the new sender, or null.
val listeyeEkle(CalismaOturumu& s, const std::string& ad, const val& cevap) {
  return korumali([&] {
    std::optional<drv::CevapYeri> yer;
    // Null and undefined both mean that no row is to be attributed. Any other value has to pass
    // gerekliIndeks first, before the sender is added, so an error there leaves the list
    // untouched.
    if (!cevap.isNull() && !cevap.isUndefined()) yer = drv::CevapYeri{acik(s), gerekliIndeks(cevap)};
    return val(drv::listeyeEkle(s.calisma(), ad, yer));
  });
}

val listedenCikar(CalismaOturumu& s, const val& sira) {
  return korumali([&] { return val(drv::listedenCikar(s.calisma(), gerekliIndeks(sira), s.geri())); });
}

// All chosen positions go over in one call and refer to the list as it stands before it. With
// separate calls, removing position 1 would move the entry at 3 to 2, and the next removal would
// miss it.
val seciliCikar(CalismaOturumu& s, const val& secili) {
  return korumali([&] { return val(drv::seciliCikar(s.calisma(), indekslerOf(secili), s.geri())); });
}

// This and the next two functions change the finding of one file row and return undefined on
// success, so the page has to fetch the file table again to show the result.
val bulguYaz(CalismaOturumu& s, const val& cevap, const std::string& ad) {
  return korumali([&] {
    drv::bulguYaz(s.calisma(), acik(s), gerekliIndeks(cevap), ad);
    return val::undefined();
  });
}

val bulguTemizle(CalismaOturumu& s, const val& cevap) {
  return korumali([&] {
    drv::bulguTemizle(s.calisma(), acik(s), gerekliIndeks(cevap));
    return val::undefined();
  });
}

val bulguYenidenBul(CalismaOturumu& s, const val& cevap) {
  return korumali([&] {
    drv::bulguYenidenBul(s.calisma(), acik(s), gerekliIndeks(cevap));
    return val::undefined();
  });
}

// DRV_GELENLER with each unit's status, as the incoming-units view lists them.
val gelenBirimler(const CalismaOturumu& s) {
  return korumali([&] {
    const drv::Yazi& y = acikYazi(s);
    val dizi = val::array();
    // The units and their statuses are worked out from the same form reference, so a row's status
    // cannot refer to another form than its files do.
    for (const drv::GelenBirim& b : drv::gelenBirimler(s.calisma(), y)) {
      val o = val::object();
      o.set("ad", b.ad);
      o.set("anahtar", b.anahtar);
      o.set("dosyalar", diziOf(b.dosyalar));
      o.set("satir", b.satir);
      o.set("yerler", diziOf(b.yerler));
      // Turned into a std::string explicitly, as that is the type embind converts to a JavaScript
      // string.
      o.set("durum", std::string(drv::birimDurumu(b, y)));
      o.set("haric", b.haric);
      dizi.call<void>("push", o);
    }
    return dizi;
  });
}

val gelenBirimEkle(CalismaOturumu& s, const std::string& ad) {
  return korumali([&] { return val(drv::gelenBirimEkle(s.calisma(), acik(s), ad)); });
}

// Takes a unit's `anahtar`, as gelenBirimler lists it beside `ad`; gelenBirimEkle above is the one
// that takes a name. Removal here is not given s.geri(), unlike removal from the shared sender
// list, and gelenBirimGeriAl works by key as well.
val gelenBirimCikar(CalismaOturumu& s, const std::string& anahtar) {
  return korumali([&] { return val(drv::gelenBirimCikar(s.calisma(), acik(s), anahtar)); });
}

val gelenBirimGeriAl(CalismaOturumu& s, const std::string& anahtar) {
  return korumali([&] { return val(drv::gelenBirimGeriAl(s.calisma(), acik(s), anahtar)); });
}

val takipOzeti(const CalismaOturumu& s) {
  return korumali([&] {
    // Computed once and then only copied out, so the chips, the summary line and the list of
    // missing senders all describe the same state.
    const drv::TakipOzeti oz = drv::takipOzeti(s.calisma(), acikYazi(s));
    val cipler = val::array();
    for (const drv::GonderenCipi& g : oz.gonderenler) {
      val o = val::object();
      o.set("ad", g.ad);
      o.set("tur", g.tur);
      o.set("durum", g.durum);
      o.set("takip", g.takip);
      cipler.call<void>("push", o);
    }
    val o = val::object();
    o.set("gonderenler", cipler);
    o.set("satir", oz.satir);
    o.set("gelmeyenBasligi", oz.gelmeyenBasligi);
    o.set("gelmeyenler", diziOf(oz.gelmeyenler));
    return o;
  });
}

val cevapOrani(const CalismaOturumu& s) {
  return korumali([&] { return val(drv::cevapOraniSatiri(s.calisma(), acikYazi(s))); });
}

// The common download step's sender sheets for a workbook of the open form.
// A failure is logged on the form and returned; the page then downloads
// the file as it was.
val gonderenSayfalariEkle(CalismaOturumu& s, const val& bytes, const val& ortam) {
  return korumali([&] {
    // Taken outside the inner try because the handler writes its log entry to this form, and not
    // const for the same reason.
    drv::Yazi& y = s.calisma().yazilar[acik(s)];
    try {
      // A copy of the page's bytes; the page's own array is left as it was, so it can still be
      // downloaded if this step fails.
      const std::vector<std::uint8_t> paket = baytlarOf(bytes);
      return baytlar(drv::gonderenSayfalariEkle(s.calisma(), y, paket));
    } catch (const lib::Error& e) {
      const std::string mesaj = std::string("Gönderen/Gelmeyen sayfası eklenemedi: ").append(e.what());
      drv::gunlugeYaz(y.alanlar, mesaj, ortamOf(ortam));
      // Thrown again with the prefix, so the page shows the same sentence that was logged: a
      // failure "X" becomes "Gönderen/Gelmeyen sayfası eklenemedi: X" in both places. Without this
      // throw the lambda would have no bytes to return.
      throw lib::Error(mesaj);
    }
  });
}

}  // namespace

// Adding an operation takes both a function above and a line here. The quoted name is what the
// page calls, so the C++ function can be renamed freely as long as that text stays.
EMSCRIPTEN_BINDINGS(gonderen) {
  emscripten::function("mod", &mod);
  emscripten::function("modSec", &modSec);
  emscripten::function("basitBasla", &basitBasla);
  emscripten::function("ilkOrnekKoy", &ilkOrnekKoy);
  emscripten::function("gonderenListesi", &gonderenListesi);
  emscripten::function("listeSayisi", &listeSayisi);
  emscripten::function("listeyeYapistir", &listeyeYapistir);
  emscripten::function("listeyeEkle", &listeyeEkle);
  emscripten::function("okulListesiYukle", &okulListesiYukle);
  emscripten::function("listedenCikar", &listedenCikar);
  emscripten::function("seciliCikar", &seciliCikar);
  emscripten::function("bulguYaz", &bulguYaz);
  emscripten::function("bulguTemizle", &bulguTemizle);
  emscripten::function("bulguYenidenBul", &bulguYenidenBul);
  emscripten::function("gelenBirimler", &gelenBirimler);
  emscripten::function("gelenBirimEkle", &gelenBirimEkle);
  emscripten::function("gelenBirimCikar", &gelenBirimCikar);
  emscripten::function("gelenBirimGeriAl", &gelenBirimGeriAl);
  emscripten::function("takipOzeti", &takipOzeti);
  emscripten::function("cevapOrani", &cevapOrani);
  emscripten::function("gonderenSayfalariEkle", &gonderenSayfalariEkle);
}
