// The open form's files as the page drives them: the blank form, the intake
// of a batch (one file per call, so the page paints progress), the file
// table, the sheet and map panel, approval, removal and undo.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/gonderen/birim.hpp"
#include "app/shell/baglama.hpp"
#include "app/shell/calisma_oturumu.hpp"
#include "app/workspace/alim/birim_onerisi.hpp"
#include "app/workspace/alim/cevap_islemleri.hpp"
#include "app/workspace/alim/dosya_listesi.hpp"
#include "app/workspace/alim/esleme_paneli.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/indirme/toplu_ozet.hpp"
#include "lib/text/sha256.hpp"

namespace {

using emscripten::val;
using namespace baglama;

// Looked up anew on each call, not cached, so an operation acts on the form open at that moment.
// The callers index yazilar with it unchecked, so the result has to be a valid position.
std::size_t acik(CalismaOturumu& s) { return drv::aktifIndeks(s.calisma()); }

// Tests whether the index is present, not its value: position 0 reaches the page as 0 and only a
// missing index becomes null. Page code must therefore compare with null, as a plain truth test
// would lose row 0.
val yaDaNull(const std::optional<std::size_t>& i) { return i ? val(*i) : val::null(); }

val sablonYukle(CalismaOturumu& s, const std::string& ad, const val& bytes, const val& ortam) {
  return korumali([&] {
    const std::vector<std::uint8_t> b = baytlarOf(bytes);
    drv::Calisma& c = s.calisma();
    drv::Yazi& y = c.yazilar[acik(s)];
    std::string mesaj = drv::sablonKoy(c, y, b, ad, ortamOf(ortam));
    // Asked only once the blank form is in place, with the form as sablonKoy left it. A suggestion
    // is joined to the same message: "A" and "B" reach the page as "A. B"; without one the message
    // stays as it was.
    if (const auto birim = drv::birimTuruOner(c, y)) mesaj.append(". ").append(*birim);
    return val(mesaj);
  });
}

val alimBasla(CalismaOturumu& s) {
  return korumali([&] {
    // Dropping the old batch first means that if acik(s) or the constructor throws, none is left
    // over, and alimEkle then refuses instead of adding to a stale batch.
    s.alim().reset();
    s.alim().emplace(s.calisma(), acik(s));
    return val::undefined();
  });
}

// Handles one file of the batch begun by alimBasla. That batch was bound to the form open at the
// time, while the form is looked up again here, so the same form has to stay open until alimBitir.
// `tarih` is a val so that it can be missing; embind would reject a non-string for a std::string
// parameter before korumali is entered.
val alimEkle(CalismaOturumu& s, const std::string& ad, const val& bytes, const val& tarih, const val& ortam) {
  return korumali([&] {
    if (!s.alim()) throw lib::Error("Dosya ekleme başlatılmadı.");
    drv::GelenDosya dosya;
    dosya.ad = ad;
    std::vector<std::uint8_t> b = baytlarOf(bytes);
    dosya.bayt = b;
    dosya.tarih = metinOf(tarih);
    drv::Yazi& y = s.calisma().yazilar[acik(s)];
    // The count before ekle is the only sign used to tell whether an answer was added: 3 before
    // and 3 after means none, 3 and 4 means the new one is at the back.
    const std::size_t once = y.cevaplar.size();
    const std::string satir = s.alim()->ekle(dosya, ortamOf(ortam));
    val o = val::object();
    o.set("satir", satir);
    // A simple merge's first file that could not become its blank form adds nothing.
    if (y.cevaplar.size() == once) {
      o.set("durum", "");
      return o;
    }
    // Kept by content: a copy added again after a reload (a duplicate now)
    // gives its original back its bytes.
    const std::string h = lib::text::sha256_hex(b);
    // The bytes are moved away here, so this must stay after both ekle and the hash, which read
    // them. The key is the form's id plus the content hash, so two files with equal bytes in one
    // form share a key whatever their names.
    s.hamDosyalar().koy(drv::metinAlani(y.alanlar, "id"), h, std::move(b));
    o.set("durum", drv::metinAlani(y.cevaplar.back().alanlar, "durum"));
    return o;
  });
}

val alimBitir(CalismaOturumu& s, double atlanan, const val& ortam) {
  return korumali([&] {
    if (!s.alim()) throw lib::Error("Dosya ekleme başlatılmadı.");
    const std::vector<std::string> satirlar = s.alim()->bitir(ortamOf(ortam));
    // Closes the batch only after bitir has succeeded; from here on alimEkle and alimBitir refuse
    // until alimBasla is called again. If bitir throws, the batch stays open.
    s.alim().reset();
    drv::Yazi& y = s.calisma().yazilar[acik(s)];
    const auto birim = drv::birimTuruOner(s.calisma(), y);
    // The page's count of skipped files is a JavaScript number, and casting NaN, infinity or a
    // negative to an unsigned type is undefined. Those become 0, and a fraction is cut: 2.7 gives
    // 2, -1 gives 0.
    const std::size_t skip = std::isfinite(atlanan) && atlanan > 0 ? static_cast<std::size_t>(atlanan) : 0;
    const auto ozet = drv::topluOzet(s.calisma(), y, skip);
    val o = val::object();
    o.set("satirlar", diziOf(satirlar));
    // The counting label is read after birimTuruOner has run on the form, so the summary is worded
    // with the unit type as it stands after that call.
    o.set("ozet", drv::topluOzetSatiri(ozet, drv::etiket(drv::Etiket::sayim, drv::yaziBirimTuru(y))));
    o.set("birim", birim.value_or(""));
    return o;
  });
}

// Flattens one row into a plain object whose keys are what the page reads, so renaming one here
// breaks the page silently. The match figures come out of the nested d.eslesme, and `guvenli` is
// worked out by a call at this moment rather than stored in the row.
val satirOf(const drv::DosyaSatiri& d) {
  val o = val::object();
  o.set("indeks", d.indeks);
  o.set("dosya", d.dosya);
  o.set("durum", d.durum);
  o.set("rozet", d.rozet);
  o.set("durumMetni", d.durumMetni);
  o.set("tarih", d.tarih);
  o.set("gonderenKod", d.gonderenKod);
  o.set("gonderenAd", d.gonderenAd);
  o.set("bulgu", d.bulgu);
  o.set("bulguYer", d.bulguYer);
  o.set("bulguEmin", d.bulguEmin);
  o.set("dikkat", d.dikkat);
  o.set("cokDosyali", d.cokDosyali);
  o.set("sayfaSecilebilir", d.sayfaSecilebilir);
  o.set("sorunlar", diziOf(d.sorunlar));
  o.set("eslesen", d.eslesme.eslesen);
  o.set("sablonSutunu", d.eslesme.sablonSutunu);
  o.set("guvenli", d.eslesme.guvenli());
  o.set("otomatikEslendi", d.otomatikEslendi);
  // A reason is worked out only for the two states BOZUK and OKUNAMADI; in every other state the
  // key is still set, to an empty text, so the page need not test for its presence.
  o.set("neden", d.durum == "BOZUK" || d.durum == "OKUNAMADI" ? drv::bekleyenNedeni(d) : std::string());
  return o;
}

// The file table with what surrounds it: the batch summary line and the
// sender choices.
val dosyalar(CalismaOturumu& s) {
  return korumali([&] {
    const drv::Calisma& c = s.calisma();
    const drv::Yazi& y = c.yazilar[acik(s)];
    val satirlar = val::array();
    for (const drv::DosyaSatiri& d : drv::dosyaSatirlari(c, y)) satirlar.call<void>("push", satirOf(d));
    val secenekler = val::array();
    for (const drv::Gonderen& g : drv::gonderenler(c, y)) {
      val o = val::object();
      o.set("kod", g.kod);
      o.set("ad", g.ad);
      o.set("etiket", drv::gonderenEtiketi(g));
      secenekler.call<void>("push", o);
    }
    val o = val::object();
    o.set("satirlar", satirlar);
    o.set("gonderenler", secenekler);
    const drv::BirimTuru tur = drv::yaziBirimTuru(y);
    // An empty form gets an empty line instead of a summary of zero files. Unlike alimBitir, no
    // skipped count is passed: that number belongs to one batch and is not available on a later
    // redraw.
    o.set("ozet", y.cevaplar.empty() ? std::string() : drv::topluOzetSatiri(drv::topluOzet(c, y), drv::etiket(drv::Etiket::sayim, tur)));
    o.set("sayim", std::string(drv::etiket(drv::Etiket::sayim, tur)));
    return o;
  });
}

val sutunlarOf(const std::vector<drv::EslemePaneli::Sutun>& sutunlar) {
  val dizi = val::array();
  for (const auto& s : sutunlar) {
    val o = val::object();
    o.set("c", s.c);
    o.set("ad", s.ad);
    dizi.call<void>("push", o);
  }
  return dizi;
}

// One shape for both panels: eslemePaneli uses it for an answer's file and sablonPaneli for the
// blank form, so the page can draw them with the same code.
val panelOf(const drv::EslemePaneli& p) {
  val o = val::object();
  o.set("word", p.word);
  o.set("sayfalar", diziOf(p.sayfalar));
  o.set("sayfa", p.sayfa);
  o.set("baslikSatiri", yaDaNull(p.baslikSatiri));
  o.set("otomatikSatir", yaDaNull(p.otomatikSatir));
  o.set("sablon", sutunlarOf(p.sablon));
  o.set("dosya", sutunlarOf(p.dosya));
  val harita = val::array();
  // An unmapped place is pushed as null, not left out, because the position in the array carries
  // meaning: 0, none, 2 must arrive as [0, null, 2]. Skipping the gap would shift the last entry
  // to place 1.
  for (const auto& h : p.harita) harita.call<void>("push", h ? val(*h) : val::null());
  o.set("harita", harita);
  return o;
}

val eslemePaneli(CalismaOturumu& s, const val& cevap) {
  return korumali([&] {
    const drv::Yazi& y = s.calisma().yazilar[acik(s)];
    const std::size_t i = gerekliIndeks(cevap);
    // The index comes from the page and may be out of date, for instance after a removal. Vector
    // indexing does not check its range, so this test has to come before the access below.
    if (i >= y.cevaplar.size()) throw lib::Error("Dosya bulunamadı.");
    return panelOf(drv::eslemePaneli(y, y.cevaplar[i]));
  });
}

val sablonPaneli(CalismaOturumu& s) {
  return korumali([&] { return panelOf(drv::sablonPaneli(s.calisma().yazilar[acik(s)])); });
}

val sablonSecimUygula(CalismaOturumu& s, const val& sayfa, const val& baslikSatiri, const val& ortam) {
  return korumali([&] {
    drv::Calisma& c = s.calisma();
    return val(drv::sablonSecimUygula(c, c.yazilar[acik(s)], indeksOf(sayfa), indeksOf(baslikSatiri), ortamOf(ortam)));
  });
}

val uygula(CalismaOturumu& s, const val& cevap, const val& sayfa, const val& baslikSatiri, const val& ortam) {
  return korumali([&] {
    // A local intake object serves this single reread, so it neither needs a batch from alimBasla
    // nor disturbs one that is open. Only the file's index goes through gerekliIndeks; sheet and
    // header row go through indeksOf, which can give no value.
    drv::DosyaAlimi alim(s.calisma(), acik(s));
    return val(alim.yenidenOku(gerekliIndeks(cevap), indeksOf(sayfa), indeksOf(baslikSatiri), ortamOf(ortam)));
  });
}

// The approvals and removals from here to seciliSil all receive s.geri(), the same object that
// geriAl later applies to the workspace. The column map, sender and date changes further down are
// not given it.
val onayla(CalismaOturumu& s, const val& cevap, const val& ortam) {
  return korumali([&] { return val(drv::onayla(s.calisma(), acik(s), gerekliIndeks(cevap), s.geri(), ortamOf(ortam))); });
}

val guvenliOnayla(CalismaOturumu& s, const val& ortam) {
  return korumali([&] { return val(drv::guvenliOnayla(s.calisma(), acik(s), s.geri(), ortamOf(ortam))); });
}

val seciliOnayla(CalismaOturumu& s, const val& secili, const val& ortam) {
  return korumali(
      [&] { return val(drv::seciliOnayla(s.calisma(), acik(s), indekslerOf(secili), s.geri(), ortamOf(ortam))); });
}

val cevapSil(CalismaOturumu& s, const val& cevap) {
  return korumali([&] { return val(drv::cevapSil(s.calisma(), acik(s), gerekliIndeks(cevap), s.geri())); });
}

// Takes the whole selection in one call so that all indexes refer to the table as the page saw it.
// Removed singly, taking out row 1 would leave the old row 3 at place 2, and the next index would
// hit the wrong file.
val seciliSil(CalismaOturumu& s, const val& secili) {
  return korumali([&] { return val(drv::seciliSil(s.calisma(), acik(s), indekslerOf(secili), s.geri())); });
}

val geriAl(CalismaOturumu& s) {
  return korumali([&] { return val(s.geri().geriAl(s.calisma())); });
}

val haritaDegistir(CalismaOturumu& s, const val& cevap, double sablonSutunu, const val& cevapSutunu) {
  return korumali([&] {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too. The upper bound is 2 to the power 32, the first value a uint32 cannot hold; 2.9 passes
    // and is cut to 2 by the cast.
    if (!(sablonSutunu >= 0) || sablonSutunu >= 4294967296.0) throw lib::Error("Şablon sütunu bulunamadı.");
    const auto c = indeksOf(cevapSutunu);
    drv::haritaDegistir(s.calisma(), acik(s), gerekliIndeks(cevap), static_cast<std::uint32_t>(sablonSutunu),
                        c ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*c)) : std::nullopt);
    return val::undefined();
  });
}

val gonderenSec(CalismaOturumu& s, const val& cevap, const std::string& kod) {
  return korumali([&] { return val(drv::gonderenSec(s.calisma(), acik(s), gerekliIndeks(cevap), kod)); });
}

val cevapTarihiKoy(CalismaOturumu& s, const val& cevap, const std::string& tarih) {
  return korumali([&] {
    drv::cevapTarihiKoy(s.calisma(), acik(s), gerekliIndeks(cevap), tarih);
    return val::undefined();
  });
}

}  // namespace

// The quoted names are the page's interface and share one module object with the other binding
// files, so each must be unique across them. A function above that is not listed here cannot be
// reached from JavaScript, since the unnamed namespace hides it.
EMSCRIPTEN_BINDINGS(dosya) {
  emscripten::function("sablonYukle", &sablonYukle);
  emscripten::function("alimBasla", &alimBasla);
  emscripten::function("alimEkle", &alimEkle);
  emscripten::function("alimBitir", &alimBitir);
  emscripten::function("dosyalar", &dosyalar);
  emscripten::function("eslemePaneli", &eslemePaneli);
  emscripten::function("sablonPaneli", &sablonPaneli);
  emscripten::function("sablonSecimUygula", &sablonSecimUygula);
  emscripten::function("uygula", &uygula);
  emscripten::function("onayla", &onayla);
  emscripten::function("guvenliOnayla", &guvenliOnayla);
  emscripten::function("seciliOnayla", &seciliOnayla);
  emscripten::function("cevapSil", &cevapSil);
  emscripten::function("seciliSil", &seciliSil);
  emscripten::function("geriAl", &geriAl);
  emscripten::function("haritaDegistir", &haritaDegistir);
  emscripten::function("gonderenSec", &gonderenSec);
  emscripten::function("cevapTarihiKoy", &cevapTarihiKoy);
}
