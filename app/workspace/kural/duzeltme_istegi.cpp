/*
 * Turns the result of a check into letters, workbooks and a ZIP for the units that have something
 * to correct, and records what was done with them. The dialog's fields start from the stored
 * defaults and are then passed to every later step. Each step builds the unit list again from the
 * check and the outlier tick, so a unit's index means the same unit only while both are unchanged.
 * Making a file and recording the action are separate calls.
 */
#include "app/workspace/kural/duzeltme_istegi.hpp"

#include <cstdio>

#include "app/cikti/zip_yaz.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/kural/hata_listesi.hpp"
#include "app/workspace/arsiv/arsiv_islemi.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"
#include "lib/error.hpp"
#include "lib/text/civil_date.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {

namespace {

constexpr int SON_TARIH_GUN = 3;

// With the tick off an empty span goes in, so the list is built from the errors alone.
std::vector<DuzeltmeAlicisi> alicilar(const KuralDenetimSonucu& d, bool aykiriDa) {
  return duzeltmeListesi(d.denetim.hatalar,
                         aykiriDa ? std::span<const Aykiri>(d.aykirilar) : std::span<const Aykiri>());
}

// A date that does not parse gives empty text instead of an error, so the letters can still be
// shown while the field is unfinished.
std::string uzunSonTarih(std::string_view iso) {
  const std::optional<lib::text::CivilDate> t = lib::text::parse_iso_date(iso);
  return t ? uzunTarih(static_cast<int>(t->year), t->month, t->day) : std::string();
}

DuzeltmeIstegi istek(const DuzeltmeAyari& ayar) {
  DuzeltmeIstegi i;
  // An empty letter leaves the default that `DuzeltmeIstegi` starts with.
  if (!ayar.sablon.empty()) i.sablon = ayar.sablon;
  i.form = ayar.form;
  i.sonTarih = uzunSonTarih(ayar.sonTarih);
  i.kurum = ayar.kurum;
  return i;
}

// The result refers into `liste`, so the caller must keep the list in a variable of its own for as
// long as the unit is used.
const DuzeltmeAlicisi& alici(const std::vector<DuzeltmeAlicisi>& liste, std::size_t i) {
  if (i >= liste.size()) throw lib::Error("Düzeltme istenecek birim bulunamadı.");
  return liste[i];
}

std::string tirnakli(const std::string& ad) { return "“" + ad + "”"; }

}  // namespace

DuzeltmeAyari duzeltmeVarsayilani(const Calisma& calisma, const Yazi& yazi, const Ortam& ortam) {
  DuzeltmeAyari a;
  a.form = metinAlani(yazi.alanlar, "konu");
  // Division rounds towards zero, so a time before 1970 needs one day less: -1 ms divides to 0
  // with a negative remainder and becomes day -1.
  const std::int64_t gun = yerelMs(ortam) / 86'400'000 - (yerelMs(ortam) % 86'400'000 < 0 ? 1 : 0);
  // Adding to the day count before converting carries over month and year ends: 30 January plus 3
  // days is 2 February.
  const lib::text::CivilDate t = lib::text::civil_from_days(gun + SON_TARIH_GUN);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(t.year), t.month, t.day);
  a.sonTarih = buf;
  if (const auto kurum = calisma.alanlar.find("kurum"); kurum != calisma.alanlar.end() && kurum->is_object()) {
    a.kurum = metinAlani(*kurum, "ad");
  }
  a.sablon = metinAlani(calisma.alanlar, "duzeltmeSablon");
  // Matches the saving side, which stores no letter when it equals the default.
  if (a.sablon.empty()) a.sablon = std::string(DUZ_SABLON);
  a.aykiriDa = duzeltmeAykiri(calisma);
  return a;
}

void duzeltmeAyariniSakla(Calisma& calisma, const DuzeltmeAyari& ayar) {
  if (ayar.sablon.empty() || ayar.sablon == DUZ_SABLON) {
    // Leaving the default out of the record means that a later change of `DUZ_SABLON` reaches
    // everyone who never wrote a letter of their own.
    calisma.alanlar.erase("duzeltmeSablon");
  } else {
    calisma.alanlar["duzeltmeSablon"] = ayar.sablon;
  }
  calisma.alanlar["duzeltmeAykiri"] = ayar.aykiriDa;
}

DuzeltmeGorunumu duzeltmeGorunumu(const KuralDenetimSonucu& d, const DuzeltmeAyari& ayar, BirimTuru tur) {
  DuzeltmeGorunumu g;
  const std::string br(etiket(Etiket::sayim, tur));
  const std::vector<DuzeltmeAlicisi> liste = alicilar(d, ayar.aykiriDa);
  g.sayim = "(" + std::to_string(liste.size()) + " " + br + ")";
  // There is no early return: the loop below simply adds no rows and the count above reads 0.
  if (liste.empty()) {
    g.bos = "Düzeltme istenecek " + br + " yok: kural ve tür hatası" +
            (ayar.aykiriDa ? std::string(" ya da aykırı değer") : std::string()) + " bulunmadı.";
  }
  const DuzeltmeIstegi i = istek(ayar);
  for (const DuzeltmeAlicisi& a : liste) {
    DuzeltmeSatiri s;
    s.ad = aliciAdi(a);
    // Codes that `otomatikKod` recognises are left out of the row, since they are not official
    // ones.
    if (!a.kod.empty() && !otomatikKod(a.kod)) s.kod = a.kod;
    s.ozet = std::to_string(a.hatalar.size()) + " hata";
    // The warning part appears only when there is one: two errors and no outliers read "2 hata".
    if (!a.aykirilar.empty()) s.ozet += ", " + std::to_string(a.aykirilar.size()) + " uyarı";
    s.metin = duzeltmeMetni(a, i);
    g.alicilar.push_back(std::move(s));
  }
  g.tumu = tumDuzeltmeMetinleri(liste, i);
  return g;
}

IndirilecekDosya duzeltmeExceli(const KuralDenetimSonucu& d, const DuzeltmeAyari& ayar, std::size_t i) {
  const std::vector<DuzeltmeAlicisi> liste = alicilar(d, ayar.aykiriDa);
  // The index must come from a view made with the same tick; switching outliers on or off can add
  // or drop units and move the others.
  const DuzeltmeAlicisi& a = alici(liste, i);
  return {duzeltmeExcelAdi(a), lib::workbook::write_xlsx(duzeltmeKitabi(a))};
}

IndirilecekDosya duzeltmeZipi(const KuralDenetimSonucu& d, const DuzeltmeAyari& ayar, const Ortam& ortam) {
  const std::vector<DuzeltmeAlicisi> liste = alicilar(d, ayar.aykiriDa);
  // Refused here so that no ZIP without any unit is handed out.
  if (liste.empty()) throw lib::Error("Düzeltme istenecek birim bulunamadı.");
  const std::vector<IndirilecekDosya> dosyalar = duzeltmeDosyalari(liste, istek(ayar), yerelDosZamani(ortam));
  std::vector<ZipOgesi> ogeler;
  ogeler.reserve(dosyalar.size());
  for (const IndirilecekDosya& f : dosyalar) ogeler.push_back({f.ad, f.bytes});
  // The ZIP is named after the subject of the checked form, not after the dialog's `form` field,
  // which goes into the letters.
  return {duzeltmeZipAdi(dosyaAdi(d.konu)), zipYaz(ogeler, ortam)};
}

std::string duzeltmeKaydet(Calisma& calisma, Yazi& yazi, const KuralDenetimSonucu& d, const DuzeltmeAyari& ayar,
                           DuzeltmeEylemi eylem, std::size_t i, const Ortam& ortam) {
  const std::vector<DuzeltmeAlicisi> liste = alicilar(d, ayar.aykiriDa);
  const std::string br(etiket(Etiket::sayim, yaziBirimTuru(yazi)));
  std::vector<const DuzeltmeAlicisi*> kimler;
  std::string ozet;
  // These two actions concern the whole list, so `i` is not looked at for them.
  const bool hepsi = eylem == DuzeltmeEylemi::tumuKopya || eylem == DuzeltmeEylemi::zip;
  if (hepsi) {
    for (const DuzeltmeAlicisi& a : liste) kimler.push_back(&a);
    ozet = std::to_string(liste.size()) + " " + br +
           (eylem == DuzeltmeEylemi::zip ? " – ZIP indirildi" : " – metin kopyalandı");
  } else {
    // An index outside the list throws here, before the archive or the log has been touched.
    const DuzeltmeAlicisi& a = alici(liste, i);
    kimler.push_back(&a);
    ozet = tirnakli(aliciAdi(a)) + (eylem == DuzeltmeEylemi::kopya    ? " – metin kopyalandı"
                                    : eylem == DuzeltmeEylemi::eposta ? " – e-posta taslağı açıldı"
                                    : eylem == DuzeltmeEylemi::whatsapp ? " – WhatsApp taslağı açıldı"
                                                                        : " – Excel indirildi");
  }
  ArsivIslemi islem{"Düzeltme isteği", ayar.form.empty() ? "Form" : ayar.form, ozet, {}};
  // The pointers lead into `liste`, which stays unchanged until the names and codes have been
  // taken.
  for (const DuzeltmeAlicisi* a : kimler) islem.kisiler.push_back({a->birim, "", a->kod, ""});
  arsivIslemiYaz(calisma, islem, ortam);
  // The archive, the log and the caller get the same summary, so the three can be matched later.
  gunlugeYaz(yazi.alanlar, "Düzeltme isteği: " + ozet, ortam);
  return ozet;
}

}  // namespace drv
