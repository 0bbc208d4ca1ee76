/*
 * Checks one form's merged replies and reports to that form's log. Both public functions build a
 * DenetimGirdisi and go through denetimYap, which refreshes the rules, checks the replies against
 * them, totals the numeric columns by unit and compares the totals with an earlier snapshot.
 * hepsiniDenetle runs the type check first and afterwards writes the log, archives this period's
 * totals and stores a summary on the form. The archive is read for the comparison before the new
 * snapshot goes in, so that order must stay.
 */
#include "app/workspace/kural/kural_denetimi.hpp"

#include <exception>

#include "app/kural/anlik_goruntu.hpp"
#include "app/kural/aykiri.hpp"
#include "app/kural/birim_toplam.hpp"
#include "app/kural/duzeltme.hpp"
#include "app/workspace/arsiv/arsiv_zaman.hpp"
#include "app/workspace/indirme/hesapla.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "app/workspace/kural/denetim_girdisi.hpp"
#include "app/workspace/kural/kural_guncelle.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"

namespace drv {

namespace {

using lib::json::Tree;

// Caps the outlier lines in the log: 27 outliers give 20 lines and one closing line that says 7
// more.
constexpr std::size_t GUNLUKTE_AYKIRI = 20;

// The fallback keeps the snapshot label from starting with an empty subject. denetimYap copies the
// raw field instead, so its konu can be empty.
std::string konu(const Yazi& yazi) {
  const std::string& k = metinAlani(yazi.alanlar, "konu");
  return k.empty() ? "Form" : k;
}

// The type check's log: its heading over the form's files, then its report.
std::size_t turDenetimi(const Calisma& calisma, Yazi& yazi, const DenetimGirdisi& g, const Ortam& ortam) {
  // Each comparison adds 0 or 1. A reply in some other state enters none of the four counts but is
  // still part of the total given to the heading.
  std::size_t birlesen = 0, bekleyen = 0, mukerrer = 0, okunamayan = 0;
  for (const Cevap& c : yazi.cevaplar) {
    const std::string& d = metinAlani(c.alanlar, "durum");
    birlesen += d == "OK";
    bekleyen += d == "BOZUK";
    mukerrer += d == "MÜKERRER";
    okunamayan += d == "OKUNAMADI";
  }
  const DenetimRaporu rapor = denetleHepsi(g.cevaplar(), g.sutunlar(), g.tipler(), yaziBirimTuru(yazi), 20,
                                           yaziGrupToplayici(calisma, yazi));
  gunlugeYaz(yazi.alanlar, denetimGunlukBasligi(yazi.cevaplar.size(), birlesen, bekleyen, mukerrer, okunamayan),
             ortam);
  for (const std::string& satir : rapor.satirlar) gunlugeYaz(yazi.alanlar, satir, ortam);
  return rapor.hata;
}

// The heading is written even with no outliers, so the log tells which threshold and period were
// used. The threshold is a parameter because the result does not carry it.
void aykiriGunlugu(Yazi& yazi, const KuralDenetimSonucu& k, double esik, const Ortam& ortam) {
  std::string baslik = "Aykırı değer uyarısı: " + std::to_string(k.aykirilar.size()) + " (eşik " + fmt(esik) + " kat" +
                       (k.onceki ? "; önceki dönem: " + k.onceki->etiket : std::string("; önceki dönem kaydı yok")) +
                       ")";
  gunlugeYaz(yazi.alanlar, baslik, ortam);
  for (std::size_t i = 0; i < k.aykirilar.size() && i < GUNLUKTE_AYKIRI; ++i) {
    const Aykiri& a = k.aykirilar[i];
    gunlugeYaz(yazi.alanlar,
               "  " + a.birim + ", \"" + a.sutun + "\" = " + fmt(a.deger) + ": " + a.sorun + " [" + a.tur + "]", ortam);
  }
  if (k.aykirilar.size() > GUNLUKTE_AYKIRI) {
    gunlugeYaz(yazi.alanlar, "  … ve " + std::to_string(k.aykirilar.size() - GUNLUKTE_AYKIRI) + " uyarı daha", ortam);
  }
}

// This period's unit totals kept for the next one; the form's earlier
// snapshot of the same template gives way.
void anlikSakla(Calisma& calisma, const Yazi& yazi, const KuralDenetimSonucu& k, const Ortam& ortam) {
  // One timestamp serves both the label's day and the snapshot's own time, so the two cannot
  // disagree.
  const std::string zaman = isoZaman(ortam.simdiMs);
  std::vector<AnlikGoruntu> arsiv = icmalArsivi(calisma);
  icmalArsivineEkle(arsiv, anlikGoruntu(k.toplamlar, konu(yazi) + " – " + yerelGun(zaman, ortam.saatFarkiDakika),
                                        metinAlani(yazi.alanlar, "id"), imza(yazi.tpl->cols), zaman, ortam));
  icmalArsiviniKoy(calisma, arsiv);
}

// The rules are refreshed before formKurallari reads them from the form; the other way round the
// check would use the rules of the previous template state. With zorla false, an unchanged
// template is not read again.
KuralDenetimSonucu denetimYap(Calisma& calisma, Yazi& yazi, const DenetimGirdisi& g) {
  kuralExcelGuncelle(calisma, yazi, false);
  const KuralHaritasi kurallar = formKurallari(yazi);
  KuralDenetimSonucu k;
  k.konu = metinAlani(yazi.alanlar, "konu");
  k.birim = g.cevaplar().size();
  // This stands outside the try: a failure of the rule check itself reaches the caller, while a
  // failure in the outlier part below only costs the outliers.
  k.denetim = kuralDenetle(yazi.tpl->cols, g.cevaplar(), g.sutunlar(), kurallar, g.tipler(), yaziBirimTuru(yazi));
  try {
    const std::vector<SutunTanimi> sayisal =
        kuralSayisalSutunlar(g.sutunlar(), g.etkinTipler(), kurallar, g.cevaplar());
    k.toplamlar = birimToplamlari(g.cevaplar(), sayisal);
    const AykiriAyari ayar = aykiriAyari(yazi);
    const std::vector<AnlikGoruntu> arsiv = icmalArsivi(calisma);
    const AnlikGoruntu* onceki =
        oncekiDonemSec(arsiv, ayar.onceki, metinAlani(yazi.alanlar, "id"), imza(yazi.tpl->cols));
    // The archive is a local of this block, so the chosen snapshot is copied into the result
    // rather than kept by pointer. With no earlier period the pointer is null and aykiriBul still
    // runs.
    if (onceki) k.onceki = *onceki;
    AykiriSecenegi secenek;
    secenek.esik = ayar.esik;
    k.aykirilar = aykiriBul(k.toplamlar, sayisal, onceki, secenek);
  } catch (const std::exception&) {
    // Totals and a previous period that were set before the failure stay in the result.
    k.aykirilar.clear();
  }
  return k;
}

}  // namespace

// Writes no log and no snapshot, but the form can still change, because denetimYap may store
// refreshed rules and their note.
std::optional<KuralDenetimSonucu> kuralDenetimiYap(Calisma& calisma, Yazi& yazi) {
  if (!kuralaUygun(yazi)) return std::nullopt;
  const DenetimGirdisi g(calisma, yazi);
  return denetimYap(calisma, yazi, g);
}

HepsiniDenetleSonucu hepsiniDenetle(Calisma& calisma, Yazi& yazi, const Ortam& ortam) {
  HepsiniDenetleSonucu out;
  if (!kuralaUygun(yazi)) {
    out.mesaj = std::string(DENETIM_SABLON_GEREKLI);
    out.hata = true;
    return out;
  }
  // The same input serves the type check and the rule check, so both see the same replies and
  // columns.
  const DenetimGirdisi g(calisma, yazi);
  // Set before the rule check, so that the type check's outcome is still reported if the rules
  // fail.
  out.mesaj = denetimBittiMesaji(turDenetimi(calisma, yazi, g, ortam));
  try {
    out.kural = denetimYap(calisma, yazi, g);
  } catch (const std::exception& e) {
    // From here the form gets neither a snapshot nor a new sonDenetim, and kural stays empty. The
    // hata flag stays false, since the type check did finish.
    gunlugeYaz(yazi.alanlar, std::string("Kural denetimi yapılamadı: ") + e.what(), ortam);
    return out;
  }
  const KuralDenetimSonucu& k = *out.kural;
  for (const std::string& satir : k.denetim.satirlar) gunlugeYaz(yazi.alanlar, satir, ortam);
  const AykiriAyari ayar = aykiriAyari(yazi);
  aykiriGunlugu(yazi, k, ayar.esik, ortam);
  anlikSakla(calisma, yazi, k, ortam);

  const BirimTuru tur = yaziBirimTuru(yazi);
  const bool aykiriDa = duzeltmeAykiri(calisma);
  // Counts the entries of the correction list. When outliers are switched off an empty span is
  // passed, so a unit with outliers alone is not counted, though "aykiri" below still holds the
  // full number.
  const std::size_t birim =
      duzeltmeListesi(k.denetim.hatalar, aykiriDa ? std::span<const Aykiri>(k.aykirilar) : std::span<const Aykiri>())
          .size();
  yazi.alanlar["sonDenetim"] =
      Tree{{"zaman", yerelGunSaat(isoZaman(ortam.simdiMs), ortam.saatFarkiDakika)},
           {"tur", k.denetim.turHata},
           {"kural", k.denetim.kuralHata},
           {"aykiri", k.aykirilar.size()},
           {"birim", birim},
           {"br", std::string(etiket(Etiket::sayim, tur))}};
  // The combined message replaces the type check's one only if some column has a rule or there is
  // an error or outlier to tell of.
  if (k.denetim.kuralSutun > 0 || !k.denetim.hatalar.empty() || !k.aykirilar.empty()) {
    out.mesaj = "Denetim bitti: " + std::to_string(k.denetim.turHata) + " hatalı hücre (tür), " +
                std::to_string(k.denetim.kuralHata) + " kural hatası, " + std::to_string(k.aykirilar.size()) +
                " aykırı değer uyarısı. Hatalı birimlere metin için \"Düzeltme isteği\"; tam liste için \"Hata "
                "listesini indir\".";
  }
  return out;
}

}  // namespace drv
