// Control rules from the page: the "Kontrol ve İcmal" box and its settings,
// the rule list and dialog, "Hepsini denetle", the error list, the previous
// period and correction requests. Free functions over the workspace session
// acting on the open form; failures come back as {hata: message}.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/gonderen/birim.hpp"
#include "app/shell/baglama.hpp"
#include "app/shell/calisma_oturumu.hpp"
#include "app/workspace/kural/duzeltme_istegi.hpp"
#include "app/workspace/kural/hata_listesi_indir.hpp"
#include "app/workspace/kural/kontrol_kutusu.hpp"
#include "app/workspace/kural/kural_denetimi.hpp"
#include "app/workspace/kural/kural_formu.hpp"
#include "app/workspace/kural/kural_guncelle.hpp"
#include "app/workspace/kural/kural_kaydet.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"
#include "app/workspace/kural/onceki_donem_yukle.hpp"
#include "lib/error.hpp"

namespace {

using emscripten::val;
using namespace baglama;

constexpr const char* LISTE_SABLONSUZ = "Kontrol kuralları için önce boş formu (şablonu) yükleyin.";
constexpr const char* DUZELTME_SABLONSUZ = "Düzeltme isteği için şablonlu bir form gerekli.";
// Thrown by acikDuzeltme both when no check is stored and when the stored one belongs to another
// form, so one message covers a closed dialog and a switched form.
constexpr const char* DUZELTME_KAPALI = "Düzeltme isteği penceresini yeniden açın.";

// Works as the key that ties a stored correction check to its form: duzeltmeAc saves it and
// acikDuzeltme compares it with the form open at that moment.
std::string yaziKimligi(const drv::Yazi& yazi) { return drv::metinAlani(yazi.alanlar, "id"); }

std::string birimSozcugu(const drv::Yazi& yazi) {
  return std::string(drv::etiket(drv::Etiket::sayim, drv::yaziBirimTuru(yazi)));
}

// The workbook rules brought up to date before anything shows them; true
// when the record changed and must be saved.
bool kurallariGuncelle(CalismaOturumu& s, drv::Yazi& yazi) {
  // The test comes first, so a form that does not qualify is never updated and gives false. Only
  // the presence of the update's result matters here; its value is dropped.
  return drv::kuralaUygun(yazi) && drv::kuralExcelGuncelle(s.calisma(), yazi, false).has_value();
}

// Throws instead of returning an empty value, so callers can use the result directly; their
// korumali wrapper turns the throw into {hata: message}.
std::uint32_t sutunOf(const val& v) {
  const auto i = indeksOf(v);
  if (!i) throw lib::Error("Sütun bulunamadı.");
  return static_cast<std::uint32_t>(*i);
}

// A property without a text becomes an empty string, so the rules and settings code sees a missing
// field and a cleared one alike.
std::string alan(const val& o, const char* ad) { return metinOf(o[ad]).value_or(""); }

val kontrolKutusu(CalismaOturumu& s) {
  return korumali([&] {
    drv::Yazi& yazi = s.acikYazi();
    // Must run before kontrolKutusu reads the form, or the box would show rules older than the
    // workbook's. The result travels to the page as `kaydet`.
    const bool kaydet = kurallariGuncelle(s, yazi);
    const drv::KontrolKutusu k = drv::kontrolKutusu(s.calisma(), yazi);
    val o = val::object();
    o.set("gorunur", k.gorunur);
    o.set("metin", k.metin);
    o.set("sonDenetim", k.sonDenetim);
    o.set("kuralNot", k.kuralNot);
    o.set("esik", k.esik);
    o.set("onceki", k.onceki);
    val secenekler = val::array();
    for (const auto& [deger, ad] : k.secenekler) {
      val sec = val::object();
      sec.set("deger", deger);
      sec.set("ad", ad);
      secenekler.call<void>("push", sec);
    }
    o.set("secenekler", secenekler);
    o.set("kaydet", kaydet);
    return o;
  });
}

val kuralAyar(CalismaOturumu& s, const val& ayar, const val& deger) {
  return korumali([&] {
    // Missing texts are passed on as empty strings. Success returns undefined, which the page can
    // tell apart from a {hata} object.
    drv::kuralAyar(s.acikYazi(), metinOf(ayar).value_or(""), metinOf(deger).value_or(""));
    return val::undefined();
  });
}

val kuralListesi(CalismaOturumu& s) {
  return korumali([&] {
    drv::Yazi& yazi = s.acikYazi();
    // The list refuses an unsuitable form with a message, while kontrolKutusu still builds its box
    // for one and reports through `gorunur`.
    if (!drv::kuralaUygun(yazi)) throw lib::Error(LISTE_SABLONSUZ);
    const bool kaydet = kurallariGuncelle(s, yazi);
    val satirlar = val::array();
    for (const drv::KuralSatiri& k : drv::kuralListesi(s.calisma(), yazi)) {
      val satir = val::object();
      satir.set("sutun", k.sutun);
      satir.set("ad", k.ad);
      satir.set("ozet", k.ozet);
      satir.set("ex", k.ex);
      satir.set("mesaj", k.mesaj);
      satirlar.call<void>("push", satir);
    }
    val o = val::object();
    o.set("satirlar", satirlar);
    o.set("kuralNot", drv::metinAlani(yazi.alanlar, "kuralNot"));
    o.set("kaydet", kaydet);
    return o;
  });
}

val kuralExcelYenile(CalismaOturumu& s) {
  return korumali([&] { return val(drv::kuralExcelYenile(s.calisma(), s.acikYazi())); });
}

// The dialog of one column: its name, the other columns for the equality,
// and the fields of its stored rule.
val kuralFormu(CalismaOturumu& s, const val& sutunV) {
  return korumali([&] {
    drv::Yazi& yazi = s.acikYazi();
    if (!yazi.tpl) throw lib::Error(drv::SABLON_ONCE);
    const std::uint32_t sutun = sutunOf(sutunV);
    // Kept in a named local because `kural` below points into this map; reading the rule straight
    // from the call's temporary would leave that pointer dangling.
    const drv::KuralHaritasi kurallar = drv::formKurallari(yazi);
    const auto kayitli = kurallar.find(sutun);
    // Null means the column has no stored rule. kuralFormu is called with that null as well, and
    // the later reads of `kural` test it first.
    const drv::Kural* kural = kayitli == kurallar.end() ? nullptr : &kayitli->second;
    const drv::KuralFormu f = drv::kuralFormu(kural);
    val o = val::object();
    val digerleri = val::array();
    bool var = false;
    // One pass splits the list: the asked column gives the dialog its name, the rest become
    // choices for the equality. With columns 0, 1 and 2 and `sutun` 1, `digerleri` holds 0 and 2.
    for (const drv::KuralSatiri& k : drv::kuralListesi(s.calisma(), yazi)) {
      if (k.sutun == sutun) {
        var = true;
        o.set("ad", k.ad);
        continue;
      }
      val d = val::object();
      d.set("sutun", k.sutun);
      d.set("ad", k.ad);
      digerleri.call<void>("push", d);
    }
    // A column number can be well formed and still not be in this form's list; without this check
    // the dialog would open with no name.
    if (!var) throw lib::Error("Sütun bulunamadı.");
    // `ex` is reported only for a rule that has content, so an empty stored rule looks the same as
    // none. The message needs only a rule not marked `yok`.
    const bool dolu = kural && !drv::kuralBos(*kural);
    o.set("ex", dolu && kural->ex);
    o.set("mesaj", kural && !kural->yok ? kural->mesaj : std::string());
    o.set("digerleri", digerleri);
    o.set("zorunlu", f.zorunlu);
    o.set("tam", f.tam);
    o.set("sayiEnAz", f.sayiEnAz);
    o.set("sayiEnCok", f.sayiEnCok);
    o.set("tarihEnErken", f.tarihEnErken);
    o.set("tarihEnGec", f.tarihEnGec);
    o.set("uzunlukEnAz", f.uzunlukEnAz);
    o.set("uzunlukEnCok", f.uzunlukEnCok);
    o.set("liste", f.liste);
    o.set("esit", diziOf(f.esit));
    o.set("sayiNotu", f.sayiNotu);
    o.set("tarihNotu", f.tarihNotu);
    return o;
  });
}

// Reads back the fields that kuralFormu sent, except the two notes, which are for display only.
// Limits stay as the typed text, and kuralKaydet reports what it rejects through `hatalar`. A new
// dialog field has to be added in both functions.
drv::KuralFormu kuralFormuOf(const val& o) {
  drv::KuralFormu f;
  // Only a real true ticks the box; a missing property or a 1 counts as unticked.
  f.zorunlu = o["zorunlu"].isTrue();
  f.tam = o["tam"].isTrue();
  f.sayiEnAz = alan(o, "sayiEnAz");
  f.sayiEnCok = alan(o, "sayiEnCok");
  f.tarihEnErken = alan(o, "tarihEnErken");
  f.tarihEnGec = alan(o, "tarihEnGec");
  f.uzunlukEnAz = alan(o, "uzunlukEnAz");
  f.uzunlukEnCok = alan(o, "uzunlukEnCok");
  f.liste = alan(o, "liste");
  for (const std::size_t c : indekslerOf(o["esit"])) f.esit.push_back(static_cast<std::uint32_t>(c));
  return f;
}

val kuralKaydet(CalismaOturumu& s, const val& sutun, const val& form) {
  return korumali([&] {
    // The column and the dialog's fields are converted before the call starts, so a bad column
    // number throws while the stored rules are still untouched.
    const drv::KuralKaydi k = drv::kuralKaydet(s.calisma(), s.acikYazi(), sutunOf(sutun), kuralFormuOf(form));
    val o = val::object();
    // Rejected input is an ordinary result, not an exception: the page gets either `hatalar` or
    // `mesaj`, never both.
    if (!k.hatalar.empty()) {
      o.set("hatalar", diziOf(k.hatalar));
    } else {
      o.set("mesaj", k.mesaj);
    }
    return o;
  });
}

val kuralKaldir(CalismaOturumu& s, const val& sutun) {
  return korumali([&] { return val(drv::kuralKaldir(s.calisma(), s.acikYazi(), sutunOf(sutun))); });
}

// "Hepsini denetle": the message and its style; the record always changed.
val hepsiniDenetle(CalismaOturumu& s, const val& ortam) {
  return korumali([&] {
    const drv::HepsiniDenetleSonucu h = drv::hepsiniDenetle(s.calisma(), s.acikYazi(), ortamOf(ortam));
    val o = val::object();
    o.set("mesaj", h.mesaj);
    // The flag is sent as `uyari` because `hata` is the key under which failures come back.
    o.set("uyari", h.hata);
    return o;
  });
}

val hataListesiIndir(CalismaOturumu& s, const val& ortam) {
  return korumali([&] {
    const drv::HataListesiIndirmesi h = drv::hataListesiIndir(s.calisma(), s.acikYazi(), ortamOf(ortam));
    val o = val::object();
    // The `dosya` key is left out when there is nothing to download; `mesaj` is set either way, so
    // the page must test for the file.
    if (h.dosya) o.set("dosya", dosyaOf(*h.dosya));
    o.set("mesaj", h.mesaj);
    return o;
  });
}

val oncekiDonemYukle(CalismaOturumu& s, const val& bytes, const val& ad, const val& ortam) {
  return korumali([&] {
    return val(drv::oncekiDonemYukle(s.calisma(), s.acikYazi(), baytlarOf(bytes), metinOf(ad).value_or(""),
                                     ortamOf(ortam)));
  });
}

// --- Correction requests -------------------------------------------------

val duzeltmeAyariVal(const drv::DuzeltmeAyari& a) {
  val o = val::object();
  o.set("form", a.form);
  o.set("sonTarih", a.sonTarih);
  o.set("kurum", a.kurum);
  o.set("sablon", a.sablon);
  o.set("aykiriDa", a.aykiriDa);
  return o;
}

// Reverse of duzeltmeAyariVal. The settings make a round trip through the page, so a field added
// to one of the two must be added to the other or it is lost on the way.
drv::DuzeltmeAyari duzeltmeAyariOf(const val& o) {
  drv::DuzeltmeAyari a;
  a.form = alan(o, "form");
  a.sonTarih = alan(o, "sonTarih");
  a.kurum = alan(o, "kurum");
  a.sablon = alan(o, "sablon");
  // On unless the page sends a real false: a missing property gives true. This is the opposite
  // default from the tick boxes in kuralFormuOf.
  a.aykiriDa = !o["aykiriDa"].isFalse();
  return a;
}

// Gate for the dialog's actions: it returns the stored check only while the form it was made for
// is still open. The reference points into the session, so it must not be kept past a call to
// duzeltmeAc or duzeltmeKapat, which both clear the store.
const drv::KuralDenetimSonucu& acikDuzeltme(CalismaOturumu& s) {
  const auto& d = s.duzeltmeDenetimi();
  if (!d || d->yid != yaziKimligi(s.acikYazi())) throw lib::Error(DUZELTME_KAPALI);
  return d->sonuc;
}

// Opens the dialog: the check runs once and is kept for its actions.
val duzeltmeAc(CalismaOturumu& s, const val& ortam) {
  return korumali([&] {
    drv::Yazi& yazi = s.acikYazi();
    // Cleared before anything can fail. If opening throws further down, no earlier check remains,
    // and later actions answer with DUZELTME_KAPALI instead of working on old results.
    s.duzeltmeDenetimi().reset();
    if (!drv::kuralaUygun(yazi)) throw lib::Error(DUZELTME_SABLONSUZ);
    // Declared outside the try block so that the result outlives it; the try covers the check
    // alone, and only its failures get the "Denetim yapılamadı" prefix.
    std::optional<drv::KuralDenetimSonucu> k;
    try {
      k = drv::kuralDenetimiYap(s.calisma(), yazi);
    } catch (const std::exception& e) {
      throw lib::Error(std::string("Denetim yapılamadı: ") + e.what());
    }
    // The check can also finish without a result; that is answered with the same message as a form
    // without a template.
    if (!k) throw lib::Error(DUZELTME_SABLONSUZ);
    // Stored only after the check succeeded, together with the form's id. The result is moved, so
    // `k` must not be read after this line.
    s.duzeltmeDenetimi() = CalismaOturumu::DuzeltmeDenetimi{yaziKimligi(yazi), std::move(*k)};
    val o = val::object();
    o.set("ayar", duzeltmeAyariVal(drv::duzeltmeVarsayilani(s.calisma(), yazi, ortamOf(ortam))));
    o.set("varsayilan", std::string(drv::DUZ_SABLON));
    o.set("br", birimSozcugu(yazi));
    return o;
  });
}

val duzeltmeKapat(CalismaOturumu& s) {
  // Clearing an empty store does nothing, so closing twice, or closing after a failed opening, is
  // fine.
  s.duzeltmeDenetimi().reset();
  return val::undefined();
}

val duzeltmeAyarSakla(CalismaOturumu& s, const val& ayar) {
  return korumali([&] {
    // Needs neither an open form nor a stored check, since the settings go to the workspace; the
    // dialog's other actions pass through acikDuzeltme.
    drv::duzeltmeAyariniSakla(s.calisma(), duzeltmeAyariOf(ayar));
    return val::undefined();
  });
}

val duzeltmeGorunumu(CalismaOturumu& s, const val& ayar) {
  return korumali([&] {
    // Works from the stored check and the settings as they stand on the page, so it can be called
    // after each change of a setting without running the check again.
    const drv::DuzeltmeGorunumu g =
        drv::duzeltmeGorunumu(acikDuzeltme(s), duzeltmeAyariOf(ayar), drv::yaziBirimTuru(s.acikYazi()));
    val alicilar = val::array();
    for (const drv::DuzeltmeSatiri& a : g.alicilar) {
      val satir = val::object();
      satir.set("ad", a.ad);
      satir.set("kod", a.kod);
      satir.set("ozet", a.ozet);
      satir.set("metin", a.metin);
      alicilar.call<void>("push", satir);
    }
    val o = val::object();
    o.set("alicilar", alicilar);
    o.set("sayim", g.sayim);
    o.set("bos", g.bos);
    o.set("tumu", g.tumu);
    return o;
  });
}

val duzeltmeExceli(CalismaOturumu& s, const val& ayar, const val& alici) {
  return korumali(
      [&] { return dosyaOf(drv::duzeltmeExceli(acikDuzeltme(s), duzeltmeAyariOf(ayar), gerekliIndeks(alici))); });
}

val duzeltmeZipi(CalismaOturumu& s, const val& ayar, const val& ortam) {
  return korumali([&] { return dosyaOf(drv::duzeltmeZipi(acikDuzeltme(s), duzeltmeAyariOf(ayar), ortamOf(ortam))); });
}

// Names are matched exactly, so "Excel" is unknown while "excel" is not. A new action needs its
// line here, or duzeltmeKaydet refuses it.
std::optional<drv::DuzeltmeEylemi> eylemOf(const std::string& ad) {
  using E = drv::DuzeltmeEylemi;
  if (ad == "kopya") return E::kopya;
  if (ad == "eposta") return E::eposta;
  if (ad == "whatsapp") return E::whatsapp;
  if (ad == "excel") return E::excel;
  if (ad == "tumuKopya") return E::tumuKopya;
  if (ad == "zip") return E::zip;
  return std::nullopt;
}

// Records a sending action (archive and log); its summary.
val duzeltmeKaydet(CalismaOturumu& s, const val& ayar, const val& eylem, const val& alici, const val& ortam) {
  return korumali([&] {
    // A missing action name becomes an empty text, which matches no action and ends in the error
    // below before anything is recorded.
    const auto e = eylemOf(metinOf(eylem).value_or(""));
    if (!e) throw lib::Error("Bilinmeyen işlem.");
    const drv::KuralDenetimSonucu& d = acikDuzeltme(s);
    // A missing recipient index is passed as 0, which cannot be told from the first recipient, so
    // the page has to send the index whenever the action concerns one recipient.
    return val(drv::duzeltmeKaydet(s.calisma(), s.acikYazi(), d, duzeltmeAyariOf(ayar), *e,
                                   indeksOf(alici).value_or(0), ortamOf(ortam)));
  });
}

}  // namespace

// The quoted names are what the page calls, so changing one breaks its callers, while the C++
// names are free to change. Functions taking a CalismaOturumu& expect the page to pass its session
// object first.
EMSCRIPTEN_BINDINGS(kural) {
  emscripten::function("kontrolKutusu", &kontrolKutusu);
  emscripten::function("kuralAyar", &kuralAyar);
  emscripten::function("kuralListesi", &kuralListesi);
  emscripten::function("kuralExcelYenile", &kuralExcelYenile);
  emscripten::function("kuralFormu", &kuralFormu);
  emscripten::function("kuralKaydet", &kuralKaydet);
  emscripten::function("kuralKaldir", &kuralKaldir);
  emscripten::function("hepsiniDenetle", &hepsiniDenetle);
  emscripten::function("hataListesiIndir", &hataListesiIndir);
  emscripten::function("oncekiDonemYukle", &oncekiDonemYukle);
  emscripten::function("duzeltmeAc", &duzeltmeAc);
  emscripten::function("duzeltmeKapat", &duzeltmeKapat);
  emscripten::function("duzeltmeAyarSakla", &duzeltmeAyarSakla);
  emscripten::function("duzeltmeGorunumu", &duzeltmeGorunumu);
  emscripten::function("duzeltmeExceli", &duzeltmeExceli);
  emscripten::function("duzeltmeZipi", &duzeltmeZipi);
  emscripten::function("duzeltmeKaydet", &duzeltmeKaydet);
}
