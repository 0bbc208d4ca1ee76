/*
 * Summarises for the screen how far the listed senders have replied. takipOzeti walks the list
 * once, looking up states by code, to fill the chips, the counters and the names still missing,
 * and then composes its lines from those counters. cevapOraniSatiri instead takes its text from
 * the end of the yaziTakip table. Both return an empty result without a sender list.
 */
#include "app/workspace/gonderenler/takip_ozeti.hpp"

#include "app/birlestirme/takip.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/indirme/hesapla.hpp"

namespace drv {

TakipOzeti takipOzeti(const Calisma& calisma, const Yazi& yazi) {
  TakipOzeti oz;
  if (!gonderenListesiVar(calisma, yazi)) return oz;
  const DurumHaritasi durumlar = yaziDurumlari(calisma, yazi);
  const std::vector<Gonderen> liste = gonderenler(calisma, yazi);
  oz.gonderenler.reserve(liste.size());
  for (const Gonderen& g : liste) {
    const auto d = durumlar.find(g.kod);
    std::string durum = "gelmedi";
    // A file that came but cannot be read waits like one for approval.
    if (d != durumlar.end()) durum = d->second.durum == DURUM_VERDI ? "birlesti" : "onay";
    // Kept apart from `durum`, which is "onay" for unreadable files too, so that the two are
    // counted separately.
    const bool okunamadi = d != durumlar.end() && d->second.durum == DURUM_OKUNAMADI;
    if (durum == "birlesti") {
      ++oz.gonderdi;
    } else {
      if (okunamadi) ++oz.okunamadi;
      else if (durum == "onay") ++oz.bekliyor;
      std::string ad = gonderenEtiketi(g);
      if (okunamadi) ad.append(" (dosyası okunamadı)");
      oz.gelmeyenler.push_back(std::move(ad));
    }
    const std::string_view takip = d != durumlar.end() ? std::string_view(d->second.durum) : DURUM_VERMEDI;
    // `durum` is moved away here, so tests on it must come before this line.
    oz.gonderenler.push_back({g.ad, g.tur, std::move(durum), std::string(takip)});
  }
  oz.satir = std::string("Gönderen listesine göre: ")
                 .append(std::to_string(oz.gonderdi))
                 .append(" / ")
                 .append(std::to_string(liste.size()))
                 .append(" gönderdi");
  // With 6 senders, of whom 3 are merged, 1 waits, 1 is unreadable and 1 is absent, the line reads
  // "3 / 6 gönderdi, 1 onay bekliyor, 1 dosyası okunamadı (yeniden isteyin)." and the heading
  // below counts 3.
  if (oz.bekliyor > 0) oz.satir.append(", ").append(std::to_string(oz.bekliyor)).append(" onay bekliyor");
  if (oz.okunamadi > 0) {
    oz.satir.append(", ").append(std::to_string(oz.okunamadi)).append(" dosyası okunamadı (yeniden isteyin)");
  }
  oz.satir.append(".");
  if (oz.gelmeyenler.empty()) {
    oz.satir.append(" Herkes gönderdi.");
  } else {
    oz.gelmeyenBasligi = std::string("Henüz göndermeyenler (").append(std::to_string(oz.gelmeyenler.size())).append("):");
  }
  return oz;
}

std::string cevapOraniSatiri(const Calisma& calisma, const Yazi& yazi) {
  std::string satir;
  if (!gonderenListesiVar(calisma, yazi)) return satir;
  const Tablo takipTablosu = yaziTakip(calisma, yazi);
  const std::size_t n = takipTablosu.satirlar.size();
  // `n` is unsigned, so n - 2 would wrap around for a table of 0 or 1 rows; starting at 0 then
  // reads what there is. With 6 rows, rows 4 and 5 are read.
  for (std::size_t i = n >= 2 ? n - 2 : 0; i < n; ++i) {
    const auto& s = takipTablosu.satirlar[i];
    if (s.size() < 2) continue;
    if (!satir.empty()) satir.append("   •   ");
    satir.append(metne(s[0])).append(": ").append(metne(s[1]));
  }
  return satir;
}

}  // namespace drv
