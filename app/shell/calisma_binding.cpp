// The workspace session as the page sees it: one record held in the core,
// changed only through these operations. The clock, time zone and chance
// come from the caller with each operation that needs them. Failures come
// back as {hata: message}; no exception crosses into JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/baglama.hpp"
#include "app/shell/calisma_oturumu.hpp"
#include "app/workspace/arsiv/arsiv_islemi.hpp"
#include "app/workspace/indirme/bozmadan.hpp"
#include "app/workspace/indirme/excel_indir.hpp"
#include "app/workspace/indirme/indir.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "app/workspace/kayit/calisma_json.hpp"
#include "app/workspace/kayit/form_ozeti.hpp"
#include "app/workspace/kayit/formlar.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "app/workspace/kayit/kartlar.hpp"
#include "app/workspace/kayit/kayit.hpp"
#include "app/workspace/kayit/kayit_zamani.hpp"
#include "app/workspace/kayit/yazi_ayarlari.hpp"
#include "lib/error.hpp"
#include "lib/text/civil_date.hpp"

namespace {

using emscripten::val;
using namespace baglama;

// The backup name of a moment: its UTC calendar date.
std::string yedekAdiAn(double simdiMs) {
  // A time that is not finite or is out of range falls back to 0, which names the backup after
  // 1970-01-01. The test also keeps the cast to a 64-bit integer defined.
  const double ms = std::isfinite(simdiMs) && std::fabs(simdiMs) < 9e15 ? simdiMs : 0;
  // The date is the UTC one: 1000000000000 ms gives 2001-09-09, and a backup made at 01:30 in a
  // UTC+3 zone bears the previous day.
  const lib::text::CivilDate t = lib::text::civil_from_ms(static_cast<std::int64_t>(ms)).date;
  return drv::yedekAdi(static_cast<int>(t.year), t.month, t.day);
}

// Clamps `aktif` and keeps it unsigned: the clamp writes a signed number,
// which the open-form lookup would read as form 0.
void aktifIsaretsiz(drv::Calisma& calisma) {
  drv::aktifSinirla(calisma);
  lib::json::Tree& a = calisma.alanlar["aktif"];
  // Only the stored number type changes, not the value: a signed 2 becomes an unsigned 2. A
  // negative number is left alone, because it would wrap to a huge index.
  if (a.is_number_integer() && !a.is_number_unsigned() && a.get<std::int64_t>() >= 0) {
    a = a.get<std::uint64_t>();
  }
}

// The switch lists each mark without a default, so a compiler can warn when an enumerator is added
// but not handled. The mark yok ends as "".
const char* isaretAdi(drv::AdimIsareti i) {
  switch (i) {
    case drv::AdimIsareti::tamam:
      return "tamam";
    case drv::AdimIsareti::uyari:
      return "uyari";
    case drv::AdimIsareti::hazir:
      return "hazir";
    case drv::AdimIsareti::yok:
      break;
  }
  return "";
}

// The clamp runs last, so aktif is checked against the record as the repair left it.
void onarVeSinirla(drv::Calisma& calisma, const drv::Ortam& ortam) {
  drv::onar(calisma, ortam);
  aktifIsaretsiz(calisma);
}

// A stored text as the page hands it over: its UTF-8 bytes, which the page
// encodes natively (a text crossing is converted character by character,
// far slower for megabytes), or a text, or nothing.
std::optional<std::string> kayitMetniOf(const val& v) {
  // Null and undefined mean that there is no stored copy, which differs from an empty text: an
  // array of length 0 gives an empty string, not nothing.
  if (v.isNull() || v.isUndefined()) return std::nullopt;
  if (v.typeOf().as<std::string>() == "string") return v.as<std::string>();
  const std::size_t n = v["length"].as<std::size_t>();
  std::string metin(n, '\0');
  // The string already has its full size, and JavaScript copies straight into its buffer. The view
  // must be used at once, since growth of the core's memory would detach it.
  val(emscripten::typed_memory_view(n, reinterpret_cast<std::uint8_t*>(metin.data()))).call<void>("set", v);
  return metin;
}

}  // namespace

// The session starts with a new record, so the screens have one to read before and during a load.
CalismaOturumu::CalismaOturumu(const val& ortam) : calisma_(drv::yeniCalisma(ortamOf(ortam))) {}

// The intake, the correction check, the undo stack and the pending reply parts all belong to the
// old record and go before the new one takes its place. A reading under way in secici_ and the raw
// files in ham_ are not touched here, so a caller that must end them does so itself.
void CalismaOturumu::kaydiDegistir(drv::Calisma yeni) {
  alim_.reset();
  duzeltme_.reset();
  geri_.temizle();
  parcalar_ = drv::CevapParcalari();
  calisma_ = std::move(yeni);
}

// SIZE_MAX asks for all remaining replies in one call. This completes the replies of the current
// record only; a stored copy still being read by secici_ is not waited for.
void CalismaOturumu::yuklemeyiBitir() { parcalar_.ilerle(calisma_, SIZE_MAX); }

val CalismaOturumu::yuklemeyeBasla(const val& veritabani, const val& yerel, const val& ortam) {
  return korumali([&] {
    // Cleared first, so okunanDepo cannot report the store of an earlier load while this one runs.
    okunan_.reset();
    // Kept for later, because the repair that needs the environment happens in the okumaDilimi
    // call that finishes the reading.
    okumaOrtami_ = ortamOf(ortam);
    secici_.emplace(kayitMetniOf(veritabani), kayitMetniOf(yerel), &metinler_);
    return val::undefined();
  });
}

// Returns true when there is nothing left to read, also when no reading was started, and false
// while another call is needed. The record is replaced only in the call that ends the reading.
bool CalismaOturumu::okumayiIlerlet(std::size_t bayt) {
  if (!secici_) return true;
  std::optional<drv::SecilenKopya> secilen;
  try {
    if (!secici_->ilerle(bayt)) return false;
    secilen = secici_->sonuc();
  } catch (...) {
    secici_.reset();  // a failed reading ends; the record stays as it was
    throw;
  }
  // The result is already held in secilen, so the reader can go. From here yuklemeSuruyor depends
  // on parcalar_ alone.
  secici_.reset();
  // Neither copy was usable: the reading is over, the current record stays and okunan_ remains
  // empty, so okunanDepo gives null.
  if (!secilen) return true;
  // The repair reads light fields and templates only.
  onarVeSinirla(secilen->calisma, okumaOrtami_);
  // This must come before the next line. kaydiDegistir empties parcalar_, so parts assigned
  // earlier would be lost and the replies would never be built.
  kaydiDegistir(std::move(secilen->calisma));
  parcalar_ = std::move(secilen->parcalar);
  okunan_ = secilen->depo;
  return true;
}

val CalismaOturumu::okumaDilimi(double bayt) {
  return korumali([&] {
    // NaN, zero, negatives and fractions below 1 become 1, so a call never asks for an empty step.
    const std::size_t n = std::isfinite(bayt) && bayt >= 1 ? static_cast<std::size_t>(std::min(bayt, 1e15)) : 1;
    return val(okumayiIlerlet(n));
  });
}

val CalismaOturumu::okunanDepo() const {
  if (!okunan_) return val::null();
  return val(*okunan_ == drv::Depo::veritabani ? "veritabani" : "yerel");
}

val CalismaOturumu::yuklemeDilimi(double n) {
  return korumali([&] {
    // The same lower limit as in okumaDilimi, with a cap of a million replies: 2.9 becomes 2, 0
    // becomes 1 and 5e9 becomes 1000000.
    const std::size_t adet = std::isfinite(n) && n >= 1 ? static_cast<std::size_t>(std::min(n, 1e6)) : 1;
    return val(parcalar_.ilerle(calisma_, adet));
  });
}

val CalismaOturumu::yukle(const val& veritabani, const val& yerel, const val& ortam) {
  const val basladi = yuklemeyeBasla(veritabani, yerel, ortam);
  // yuklemeyeBasla answers undefined on success, so any other value is its {hata} object and goes
  // to the page as it is.
  if (!basladi.isUndefined()) return basladi;
  return korumali([&] {
    // The work is done in the condition; the body has nothing to add.
    while (!okumayiIlerlet(SIZE_MAX)) {
    }
    yuklemeyiBitir();
    return okunanDepo();
  });
}

val CalismaOturumu::kurumVarsayilanTemizle() {
  // Works on calisma_ directly, so unlike the operations that go through calisma() it does not
  // complete a running load.
  return korumali([&] { return val(drv::kurumVarsayilanTemizle(calisma_)); });
}

val CalismaOturumu::kaydet(double simdiMs) {
  return korumali([&] {
    drv::Calisma& c = calisma();  // never a half-loaded record
    const double onceki = drv::kayitZamani(c);
    // The time is part of the saved text, so it has to be set before the record is written out.
    // The previous value is kept in case the writing fails.
    drv::kayitZamaniKoy(c, simdiMs);
    try {
      kayitMetni_ = drv::calismaJson(c, &metinler_);
    } catch (...) {
      drv::kayitZamaniKoy(c, onceki);  // nothing was saved
      throw;
    }
    // The view points into kayitMetni_, a member, so the bytes outlive this function. A local
    // string would be gone before the page could decode them.
    return val(
        emscripten::typed_memory_view(kayitMetni_.size(), reinterpret_cast<const std::uint8_t*>(kayitMetni_.data())));
  });
}

// Swapping with an empty temporary gives the buffer back. clear() would usually keep its capacity,
// which can be megabytes.
void CalismaOturumu::kayitMetniniBirak() { std::string().swap(kayitMetni_); }

double CalismaOturumu::kayitZamani() const { return drv::kayitZamani(calisma_); }

// Null or undefined gives -1. Otherwise the time is taken from the given text, and the session's
// own record is not changed.
double CalismaOturumu::metinKayitZamani(const val& metin) const {
  const auto m = kayitMetniOf(metin);
  return m ? drv::metinKayitZamani(*m) : -1;
}

std::string CalismaOturumu::yedekAdi(double simdiMs) const { return yedekAdiAn(simdiMs); }

val CalismaOturumu::yedekYukle(const std::string& metin, const val& ortam) {
  return korumali([&] {
    // The backup is read and repaired in a local record first. If either step throws, the session
    // still holds its old record and any reading under way.
    drv::Calisma yeni = drv::yedekOku(metin, &metinler_);
    onarVeSinirla(yeni, ortamOf(ortam));
    secici_.reset();  // the backup replaces a stored copy still being read too
    kaydiDegistir(std::move(yeni));
    // The message is made from calisma_, because yeni has been moved from.
    return val(drv::yedekYuklendiMesaji(calisma_));
  });
}

double CalismaOturumu::aktif() const { return static_cast<double>(drv::aktifIndeks(calisma_)); }

void CalismaOturumu::formAc(double indeks) {
  // The form screen that follows works on the replies.
  drv::Calisma& c = calisma();
  // The correction check was made for the form that was open before.
  duzeltme_.reset();
  // The page's number is stored as it came, with 0 in place of NaN or an infinity. The call that
  // follows brings it into range and makes it unsigned.
  c.alanlar["aktif"] = std::isfinite(indeks) ? indeks : 0.0;
  aktifIsaretsiz(c);
}

val CalismaOturumu::kartlar() const {
  return korumali([&] {
    val liste = val::array();
    const auto kartlar = drv::formKartlari(calisma_);
    for (std::size_t i = 0; i < kartlar.size(); ++i) {
      // Card i and yazilar[i] must describe the same form, since the subject is read from the
      // record by the card's position.
      const drv::FormKarti& k = kartlar[i];
      val kart = val::object();
      kart.set("baslik", k.baslik);
      kart.set("konu", drv::metinAlani(calisma_.yazilar[i].alanlar, "konu"));
      kart.set("ozet", k.ozet);
      liste.call<void>("push", kart);
    }
    return liste;
  });
}

val CalismaOturumu::yeniYazi(const val& ortam) {
  return korumali([&] {
    // Going through calisma() completes a running load before the list of forms changes. The other
    // operations that change the record do the same.
    drv::yeniYazi(calisma(), ortamOf(ortam));
    return val::undefined();
  });
}

val CalismaOturumu::adliYeniYazi(const std::string& ad, const val& ortam) {
  return korumali([&] {
    drv::adliYeniYazi(calisma(), ad, ortamOf(ortam));
    return val::undefined();
  });
}

val CalismaOturumu::yaziSil(const val& ortam) {
  alim_.reset();  // form indices move
  return korumali([&] { return val(drv::yaziSil(calisma(), ortamOf(ortam))); });
}

val CalismaOturumu::formSil(double indeks, const val& ortam) {
  return korumali([&] {
    // Written as a negation so that NaN fails too, as every comparison with NaN is false. -1, 1.5
    // and 4294967296 are refused as well, and since this comes before the reset, a bad index
    // leaves the intake alone.
    if (!(indeks >= 0) || std::trunc(indeks) != indeks || indeks >= 4294967296.0) {
      throw lib::Error("Form bulunamadı.");
    }
    alim_.reset();  // form indices move
    return val(drv::formSil(calisma(), static_cast<std::size_t>(indeks), ortamOf(ortam)));
  });
}

val CalismaOturumu::tplKaldir() {
  return korumali([&] { return val(drv::tplKaldir(calisma())); });
}

// The intake, the correction check, the undo stack and the raw files refer to forms that are about
// to go, so they are dropped before the reset starts. They stay dropped even if the reset fails.
val CalismaOturumu::herSeyiSifirla(bool kurumDa, const val& ortam) {
  alim_.reset();
  duzeltme_.reset();
  geri_.temizle();
  ham_.temizle();
  return korumali([&] { return val(drv::herSeyiSifirla(calisma(), kurumDa, ortamOf(ortam))); });
}

val CalismaOturumu::formOzeti() const {
  return korumali([&] {
    // Reads calisma_ and not calisma(), which keeps this summary from completing a load.
    const drv::Calisma& c = calisma_;
    const drv::FormOzeti oz = drv::formOzeti(c, drv::aktifIndeks(c));
    const drv::Yazi& y = c.yazilar[drv::aktifIndeks(c)];
    val o = val::object();
    o.set("baslik", oz.baslik);
    o.set("konu", drv::metinAlani(y.alanlar, "konu"));
    o.set("gon", drv::metinAlani(y.alanlar, "gon"));
    o.set("birimTuru", std::string(drv::birimTuruAnahtari(drv::yaziBirimTuru(y))));
    o.set("sablonAdi", oz.sablonAdi);
    o.set("basit", oz.basit);
    o.set("ilkOrnek", oz.ilkOrnek);
    o.set("ornekAdi", oz.ornekAdi);
    o.set("formsuz", oz.formsuz);
    o.set("sablonHazir", oz.sablonHazir);
    o.set("sablonKaldirilabilir", oz.sablonKaldirilabilir);
    o.set("wordSablon", oz.wordSablon);
    o.set("ciktiExcel", drv::ciktiSecenegi(y, "excel"));
    o.set("ciktiWord", drv::ciktiSecenegi(y, "word"));
    o.set("bozmadan", drv::bozmadanAcik(c));
    o.set("liste", oz.liste);
    o.set("dosya", oz.dosya);
    o.set("birlesti", oz.birlesti);
    o.set("gonderenSec", oz.gonderenSec);
    o.set("onayBekliyor", oz.onayBekliyor);
    o.set("okunamadi", oz.okunamadi);
    val adimlar = val::array();
    // The steps keep the order of oz.adimlar, so the page can tell them apart by position; each
    // entry carries only its mark and its line of text.
    for (const drv::Adim& a : oz.adimlar) {
      val adim = val::object();
      adim.set("isaret", isaretAdi(a.isaret));
      adim.set("alt", a.alt);
      adimlar.call<void>("push", adim);
    }
    o.set("adimlar", adimlar);
    o.set("simdikiAdim", oz.simdikiAdim);
    o.set("acikAdim", oz.acikAdim);
    o.set("gelmeyenler", diziOf(oz.gelmeyenler));
    o.set("gelmeyenSayisi", oz.gelmeyenSayisi);
    return o;
  });
}

val CalismaOturumu::gunluk() const {
  // Despite its name, this is the open form's whole field object; the log itself is the "log"
  // entry looked up on the next line.
  const auto& log = calisma_.yazilar[drv::aktifIndeks(calisma_)].alanlar;
  const auto l = log.find("log");
  val dizi = val::array();
  // A form without a log, or with something other than an array there, gives an empty list.
  // Entries that are not texts are skipped below.
  if (l == log.end() || !l->is_array()) return dizi;
  for (const auto& satir : *l) {
    if (satir.is_string()) dizi.call<void>("push", val(satir.get<std::string>()));
  }
  return dizi;
}

val CalismaOturumu::konuKoy(const std::string& konu) {
  return korumali([&] {
    drv::konuKoy(calisma(), konu);
    return val::undefined();
  });
}

val CalismaOturumu::gonderimTarihiKoy(const std::string& tarih) {
  return korumali([&] {
    drv::gonderimTarihiKoy(calisma(), tarih);
    return val::undefined();
  });
}

val CalismaOturumu::formsuzKoy(bool formsuz) {
  return korumali([&] {
    drv::formsuzKoy(calisma(), formsuz);
    return val::undefined();
  });
}

val CalismaOturumu::ciktiSec(const std::string& tur, const std::string& secenek) {
  return korumali([&] {
    drv::ciktiSec(calisma(), tur, secenek);
    return val::undefined();
  });
}

val CalismaOturumu::bozmadanSec(bool acik) {
  return korumali([&] { return val(drv::bozmadanSec(calisma(), acik)); });
}

val CalismaOturumu::takipDosyasi(const val& ortam) {
  return korumali([&] {
    drv::Calisma& c = calisma();
    drv::Yazi& yazi = c.yazilar[drv::aktifIndeks(c)];
    try {
      return dosyaOf(drv::takipDosyasi(c, yazi));
    } catch (const std::exception& e) {
      // The failure is noted in the form's own log and then thrown on, so the page still gets
      // {hata} from korumali while the record keeps the reason.
      drv::gunlugeYaz(yazi.alanlar, std::string("Takip dosyası hazırlanamadı: ") + e.what(), ortamOf(ortam));
      throw;
    }
  });
}

val CalismaOturumu::birimTuruSec(const std::string& anahtar) {
  return korumali([&] { return val(drv::birimTuruSec(calisma(), anahtar)); });
}

val CalismaOturumu::gunlukTemizle() {
  return korumali([&] { return val(drv::gunlukTemizle(calisma())); });
}

val CalismaOturumu::birlesikExcel(const val& ortam) {
  return korumali([&] {
    drv::Calisma& c = calisma();
    // This reference points into the record's list of forms, so nothing below may add or remove a
    // form while it is in use.
    drv::Yazi& yazi = c.yazilar[drv::aktifIndeks(c)];
    drv::ExcelIndirmesi excel = drv::excelIndir(c, yazi, &ham_);
    // Reached only when excelIndir succeeded; if it throws, no log line and no archive entry is
    // written.
    for (const std::string& satir : excel.gunluk) drv::gunlugeYaz(yazi.alanlar, satir, ortamOf(ortam));
    // A fill made for persons (the boxed form's switch) is recorded once handed out.
    if (excel.arsiv) drv::arsivIslemiYaz(c, *excel.arsiv, ortamOf(ortam));
    val o = dosyaOf(excel.dosya);
    o.set("mesaj", excel.mesaj);
    o.set("sablona", excel.yazan == drv::ExcelYazan::sablon);
    o.set("uyari", excel.uyari);
    o.set("gonderenSayfasiz", excel.gonderenSayfasiz);
    o.set("takipAyri", excel.takipAyri);
    // True also when only an archive entry was made and the log got no line, so the page learns of
    // both kinds of change through one flag.
    o.set("gunlukDegisti", !excel.gunluk.empty() || excel.arsiv.has_value());
    return o;
  });
}

val CalismaOturumu::word(const val& ortam) {
  return korumali([&] {
    drv::Calisma& c = calisma();
    drv::Yazi& yazi = c.yazilar[drv::aktifIndeks(c)];
    std::vector<std::string> gunluk;
    val dizi = val::array();
    // There may be several files. The bytes of each are copied to JavaScript here, while the log
    // lines are collected in gunluk and written after the loop.
    for (const auto& d : drv::wordIndir(c, yazi, &gunluk)) dizi.call<void>("push", dosyaOf(d));
    for (const std::string& satir : gunluk) drv::gunlugeYaz(yazi.alanlar, satir, ortamOf(ortam));
    val o = val::object();
    o.set("dosyalar", dizi);
    o.set("gunlukDegisti", !gunluk.empty());
    return o;
  });
}

val CalismaOturumu::kurum() const {
  const auto k = calisma_.alanlar.find("kurum");
  // Gives null when the record has no kurum object, so the page can tell that from an object with
  // blank fields. It reads calisma_ and so works during a load.
  if (k == calisma_.alanlar.end() || !k->is_object()) return val::null();
  val o = val::object();
  for (const char* alan : {"ad", "kod", "il", "ilce"}) o.set(alan, drv::metinAlani(*k, alan));
  return o;
}

val CalismaOturumu::kurumKaydet(const std::string& ad, const std::string& kod, const std::string& il,
                                const std::string& ilce) {
  return korumali([&] { return val(drv::kurumKaydet(calisma(), ad, kod, il, ilce)); });
}

// Uses only the outcome and the caller's environment, not the record, so it can be called at any
// stage of a load.
std::string CalismaOturumu::kayitDurumu(bool basarili, const val& ortam) const {
  return drv::kayitDurumu(basarili, ortamOf(ortam));
}

// The strings are the method names the page calls, so renaming one breaks its callers there.
// Objects created through this class live in the core's memory, and JavaScript must release them
// with delete().
EMSCRIPTEN_BINDINGS(calisma) {
  emscripten::class_<CalismaOturumu>("CalismaOturumu")
      .constructor<const val&>()
      .function("yuklemeyeBasla", &CalismaOturumu::yuklemeyeBasla)
      .function("okumaDilimi", &CalismaOturumu::okumaDilimi)
      .function("okunanDepo", &CalismaOturumu::okunanDepo)
      .function("yuklemeDilimi", &CalismaOturumu::yuklemeDilimi)
      .function("yuklemeSuruyor", &CalismaOturumu::yuklemeSuruyor)
      .function("yukle", &CalismaOturumu::yukle)
      .function("kurumVarsayilanTemizle", &CalismaOturumu::kurumVarsayilanTemizle)
      .function("kaydet", &CalismaOturumu::kaydet)
      .function("kayitMetniniBirak", &CalismaOturumu::kayitMetniniBirak)
      .function("kayitZamani", &CalismaOturumu::kayitZamani)
      .function("metinKayitZamani", &CalismaOturumu::metinKayitZamani)
      .function("yedekAdi", &CalismaOturumu::yedekAdi)
      .function("yedekYukle", &CalismaOturumu::yedekYukle)
      .function("aktif", &CalismaOturumu::aktif)
      .function("formAc", &CalismaOturumu::formAc)
      .function("kartlar", &CalismaOturumu::kartlar)
      .function("yeniYazi", &CalismaOturumu::yeniYazi)
      .function("adliYeniYazi", &CalismaOturumu::adliYeniYazi)
      .function("yaziSil", &CalismaOturumu::yaziSil)
      .function("formSil", &CalismaOturumu::formSil)
      .function("tplKaldir", &CalismaOturumu::tplKaldir)
      .function("herSeyiSifirla", &CalismaOturumu::herSeyiSifirla)
      .function("formOzeti", &CalismaOturumu::formOzeti)
      .function("gunluk", &CalismaOturumu::gunluk)
      .function("konuKoy", &CalismaOturumu::konuKoy)
      .function("gonderimTarihiKoy", &CalismaOturumu::gonderimTarihiKoy)
      .function("formsuzKoy", &CalismaOturumu::formsuzKoy)
      .function("birimTuruSec", &CalismaOturumu::birimTuruSec)
      .function("gunlukTemizle", &CalismaOturumu::gunlukTemizle)
      .function("birlesikExcel", &CalismaOturumu::birlesikExcel)
      .function("ciktiSec", &CalismaOturumu::ciktiSec)
      .function("bozmadanSec", &CalismaOturumu::bozmadanSec)
      .function("takipDosyasi", &CalismaOturumu::takipDosyasi)
      .function("word", &CalismaOturumu::word)
      .function("kurum", &CalismaOturumu::kurum)
      .function("kurumKaydet", &CalismaOturumu::kurumKaydet)
      .function("kayitDurumu", &CalismaOturumu::kayitDurumu);
}
