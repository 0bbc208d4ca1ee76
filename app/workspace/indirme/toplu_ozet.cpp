/*
 * Sums up a form's uploaded files by status and words the result for display. topluOzet makes one
 * pass over the replies, topluOzetSatiri turns the counts into a single line, and durumRozeti
 * gives the short label of one reply. Whether a sender list exists decides if an "OK" reply
 * without a sender counts as merged or as unmatched.
 */
#include "app/workspace/indirme/toplu_ozet.hpp"

#include <unordered_map>

#include "app/workspace/indirme/birlesim_cevaplari.hpp"

namespace drv {

namespace {

void ekle(std::string& satir, std::size_t sayi, std::string_view metin) {
  // A zero count adds nothing, separator included, so the line shows just what occurred.
  if (sayi == 0) return;
  satir.append(" · ").append(std::to_string(sayi)).append(metin);
}

}  // namespace

TopluOzet topluOzet(const Calisma& calisma, const Yazi& yazi, std::size_t atlanan) {
  TopluOzet o;
  // A simple merge ignores the list, as every other count of the form does.
  o.listeVar = gonderenListesiVar(calisma, yazi);
  o.atlanan = atlanan;
  std::unordered_map<std::string, std::size_t> dosyaSayisi;
  for (const Cevap& c : yazi.cevaplar) {
    ++o.toplam;
    const std::string& durum = metinAlani(c.alanlar, "durum");
    if (durum == "OK") {
      if (gonderenVar(c)) {
        ++o.birlesti;
        // The test is for exactly 2, so a sender is counted when its second file turns up and not
        // again for a third.
        if (++dosyaSayisi[metinAlani(c.alanlar["okul"], "kod")] == 2) ++o.ciftGonderen;
      } else if (o.listeVar) {
        ++o.eslesmedi;
      } else {
        ++o.birlesti;
      }
    } else if (durum == "BOZUK") {
      ++o.bozuk;
    } else if (durum == "MÜKERRER") {
      ++o.mukerrer;
    } else if (durum == "BOS") {
      ++o.bos;
    } else {
      // An empty or unknown status also lands here, whereas durumRozeti shows an unknown one
      // unchanged.
      ++o.okunamadi;
    }
  }
  return o;
}

std::string topluOzetSatiri(const TopluOzet& o, std::string_view sayim) {
  std::string satir = "Toplu yükleme özeti: ";
  // For 3 files, 2 merged and 1 broken, without a list: "Toplu yükleme özeti: 3 dosya · 2 birleşti
  // · 1 şablon bozuk (onay bekliyor)".
  satir.append(std::to_string(o.toplam)).append(" dosya · ").append(std::to_string(o.birlesti)).append(" birleşti");
  if (o.listeVar) satir.append(" (").append(sayim).append(" eşleşti)");
  ekle(satir, o.eslesmedi, " eşleşmedi");
  ekle(satir, o.ciftGonderen, std::string(" ").append(sayim).append(" için çift dosya"));
  ekle(satir, o.bozuk, " şablon bozuk (onay bekliyor)");
  ekle(satir, o.okunamadi, " okunamadı");
  ekle(satir, o.mukerrer, " aynı dosya atlandı");
  ekle(satir, o.bos, " boş form atlandı");
  ekle(satir, o.atlanan, " desteklenmeyen dosya atlandı");
  return satir;
}

std::string durumRozeti(const Cevap& c, bool listeVar) {
  const std::string& durum = metinAlani(c.alanlar, "durum");
  if (durum == "OK") return listeVar && !gonderenVar(c) ? "Gönderen seçin" : "Birleşti";
  if (durum == "BOZUK") return "Onay bekliyor";
  if (durum == "MÜKERRER") return "Aynı dosya (atlandı)";
  if (durum == "BOS") return "Boş form (atlandı)";
  if (durum == "OKUNAMADI") return "Okunamadı";
  return durum;  // a status of another version, shown as it is
}

}  // namespace drv
