/*
 * Condenses one form of the workspace into the flat record that the form screen draws, without
 * changing the workspace. formOzeti is the entry point and fills a single FormOzeti in stages:
 * title and template flags first, then the reply counts, then the missing senders, and the step
 * bar last. The order matters because the step stage reads no form data itself; it works from
 * fields the earlier stages left in the record.
 */
#include "app/workspace/kayit/form_ozeti.hpp"

#include <string_view>

#include "app/birlestirme/takip.hpp"
#include "app/metin/sayi.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/workspace/alim/basit_mod.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/indirme/toplu_ozet.hpp"

namespace drv {

namespace {

bool onaltilik(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Stored blank forms may carry an eight-hex-digit prefix and "-".
std::string gorunenAd(std::string_view ad) {
  // "1a2b3c4d-izin.docx" has '-' at index 8 after eight hex digits, so "izin.docx" is shown. The
  // size must exceed 9, so a name that is nothing but a prefix is kept instead of becoming empty.
  if (ad.size() > 9 && ad[8] == '-') {
    bool onek = true;
    for (std::size_t i = 0; i < 8 && onek; ++i) onek = onaltilik(ad[i]);
    if (onek) ad.remove_prefix(9);
  }
  return std::string(ad);
}

bool docxMi(std::string_view ad) { return sonuylaBiter(ad, ".docx"); }

// The counts come from the batch summary, so the step bar, the cards, the
// bottom bar and the summary line can never disagree.
void sayilar(const Calisma& calisma, const Yazi& yazi, FormOzeti& oz) {
  const TopluOzet t = topluOzet(calisma, yazi);
  oz.dosya = t.toplam;
  oz.birlesti = t.birlesti;
  oz.gonderenSec = t.eslesmedi;
  // Merged replies count here with or without a sender: 6 with one and 2 without give 8, while
  // `birlesti` stays 6.
  oz.birlesen = t.birlesti + t.eslesmedi;
  oz.onayBekliyor = t.bozuk;
  oz.okunamadi = t.okunamadi;
  oz.sorunVar = t.bozuk + t.okunamadi > 0;
}

// A sender whose code has no entry in the status map counts as missing, just like one whose status
// is other than DURUM_VERDI.
void gelmeyenler(const Calisma& calisma, const Yazi& yazi, FormOzeti& oz) {
  const DurumHaritasi durumlar = yaziDurumlari(calisma, yazi);
  for (const Gonderen& g : gonderenler(calisma, yazi)) {
    const auto d = durumlar.find(g.kod);
    if (d != durumlar.end() && d->second.durum == DURUM_VERDI) continue;
    ++oz.gelmeyenSayisi;
    // The counter is raised before this cap, so 75 missing senders give a count of 75 but 60
    // lines.
    if (oz.gelmeyenler.size() >= GELMEYEN_GOSTERILEN) continue;
    std::string satir = gonderenEtiketi(g);
    // Its file came but cannot be read: say so rather than "not sent".
    if (d != durumlar.end() && d->second.durum == DURUM_OKUNAMADI) satir.append(" – dosyası okunamadı, yeniden isteyin");
    oz.gelmeyenler.push_back(std::move(satir));
  }
}

void adimlar(FormOzeti& oz) {
  const bool f1 = oz.sablonHazir;
  const bool f2 = oz.birlesen > 0;
  const bool bek = oz.sorunVar;
  auto& a = oz.adimlar;
  a[0].isaret = f1 ? AdimIsareti::tamam : AdimIsareti::yok;
  a[1].isaret = f2 ? AdimIsareti::tamam : AdimIsareti::yok;
  // A problem outranks progress: one waiting reply turns this step to a warning even when other
  // files have merged.
  a[2].isaret = bek ? AdimIsareti::uyari : (f2 ? AdimIsareti::tamam : AdimIsareti::yok);
  a[3].isaret = f2 ? AdimIsareti::hazir : AdimIsareti::yok;

  a[0].alt = !oz.sablonAdi.empty() ? oz.sablonAdi : oz.basit ? "Basit birleştirme" : "Henüz seçilmedi";
  a[1].alt = oz.dosya == 0 ? std::string("Henüz dosya yok")
                           : std::to_string(oz.dosya)
                                 .append(" dosya · ")
                                 .append(std::to_string(oz.birlesti))
                                 .append(" birleşti");
  // What the waiting section holds first: approvals and unread files.
  if (oz.onayBekliyor > 0 || oz.okunamadi > 0) {
    a[2].alt.clear();
    if (oz.onayBekliyor > 0) a[2].alt = std::to_string(oz.onayBekliyor).append(" onay bekliyor");
    if (oz.okunamadi > 0) {
      a[2].alt.append(a[2].alt.empty() ? "" : " · ").append(std::to_string(oz.okunamadi)).append(" okunamadı");
    }
  } else if (oz.gonderenSec > 0) {
    a[2].alt = std::to_string(oz.gonderenSec).append(" gönderen seçilmeli");
  } else {
    a[2].alt = oz.dosya > 0 ? "Sorun yok" : "—";
  }
  a[3].alt = "Birleşik Excel, Word";

  // The two numbers differ in one case: with the template ready, nothing merged and one reply
  // awaiting approval, the current step is 2 but the section to open is 3.
  oz.simdikiAdim = !f1 ? 1 : !f2 ? 2 : bek ? 3 : 4;
  // The section to open also treats pending files without any merged one
  // as "check".
  oz.acikAdim = !f1 ? 1 : (!f2 && !bek) ? 2 : bek ? 3 : 4;
}

}  // namespace

// Trimming serves the test alone: a subject of blanks falls back to the number, while a real
// subject is returned with its spaces as stored.
std::string yaziBasligi(const Yazi& yazi, std::size_t indeks) {
  const std::string& konu = metinAlani(yazi.alanlar, "konu");
  if (!jsKirp(konu).empty()) return konu;
  return std::string("Form ").append(std::to_string(indeks + 1));
}

FormOzeti formOzeti(const Calisma& calisma, std::size_t indeks) {
  const Yazi& yazi = calisma.yazilar.at(indeks);
  FormOzeti oz;
  oz.baslik = yaziBasligi(yazi, indeks);
  oz.basit = bayrakAlani(yazi.alanlar, "basit");
  oz.formsuz = bayrakAlani(yazi.alanlar, "formsuz");
  oz.ilkOrnek = oz.basit && ilkOrnekAcik(yazi);
  oz.ornekAdi = metinAlani(yazi.alanlar, "ilkOrnekAd");
  const std::string& tplAd = metinAlani(yazi.alanlar, "tplAd");
  const bool sablon = yazi.tpl != nullptr;
  // The name is left empty without a loaded template, even if `tplAd` still holds text, because
  // the step bar takes a non-empty name as the one to show.
  oz.sablonAdi = sablon ? gorunenAd(tplAd) : std::string();
  oz.sablonHazir = sablon || oz.formsuz || oz.ilkOrnek;
  oz.sablonKaldirilabilir = sablon && !oz.formsuz;
  oz.wordSablon = sablon && docxMi(tplAd);
  oz.liste = gonderenListesiVar(calisma, yazi);
  sayilar(calisma, yazi, oz);
  if (oz.liste) gelmeyenler(calisma, yazi, oz);
  adimlar(oz);
  return oz;
}

}  // namespace drv
