/*
 * Carries a stored layout and the replies' column maps over from an old blank form to a new one.
 * karsiliklar pairs the columns of both forms by index, and sablonGuncelle turns the pairs into
 * eskiYeni, a map between column numbers. The layout and then each reply's map are rewritten
 * through it, so it must be complete before either step. Reply maps are changed in place, while
 * the new layout and the log lines are returned.
 */
#include "app/birlestirme/sablon_guncelle.hpp"

#include <unordered_map>
#include <unordered_set>

#include "app/metin/benzerlik.hpp"

namespace drv {

namespace {

// Each column's occurrence key: its key, "#" and its count among equal keys,
// so the second "Ad" of a form pairs with the second "Ad" of the other.
std::vector<std::string> gorunumAnahtarlari(const Analiz& a) {
  std::unordered_map<std::string_view, std::size_t> sayac;
  std::vector<std::string> anahtarlar;
  anahtarlar.reserve(a.cols.size());
  for (const SutunTanimi& s : a.cols) {
    // The count starts at 1: two columns with key "ad" give "ad#1" and "ad#2".
    anahtarlar.push_back(std::string(s.norm).append("#").append(std::to_string(++sayac[s.norm])));
  }
  return anahtarlar;
}

// Old column index → new column index. Equal occurrence keys pair first,
// so a near name never takes the column another column has exactly.
std::vector<std::optional<std::size_t>> karsiliklar(const Analiz& eski, const Analiz& yeni) {
  const auto eskiAnahtar = gorunumAnahtarlari(eski);
  const auto yeniAnahtar = gorunumAnahtarlari(yeni);
  // The keys are views into yeniAnahtar, which must stay unchanged while this map is in use.
  std::unordered_map<std::string_view, std::size_t> yeniDizin;
  for (std::size_t j = 0; j < yeniAnahtar.size(); ++j) yeniDizin.emplace(yeniAnahtar[j], j);

  std::vector<std::optional<std::size_t>> karsilik(eski.cols.size());
  std::vector<bool> kullanildi(yeni.cols.size(), false);
  for (std::size_t i = 0; i < eskiAnahtar.size(); ++i) {
    if (const auto j = yeniDizin.find(eskiAnahtar[i]); j != yeniDizin.end()) {
      karsilik[i] = j->second;
      kullanildi[j->second] = true;
    }
  }
  for (std::size_t i = 0; i < eski.cols.size(); ++i) {
    if (karsilik[i]) continue;
    // The lowest similarity accepted for a near name; below it the old column stays without a
    // counterpart.
    double enIyi = 0.8;
    std::optional<std::size_t> secilen;
    for (std::size_t j = 0; j < yeni.cols.size(); ++j) {
      if (kullanildi[j]) continue;
      const double s = sim(eski.cols[i].norm, yeni.cols[j].norm, enIyi);
      // The first candidate may equal the threshold, later ones must beat the best so far. Scores
      // of 0.8, 0.9 and 0.9 pick the second column, so a tie goes to the earlier one.
      if (s >= enIyi && (!secilen || s > enIyi)) {
        enIyi = s;
        secilen = j;
      }
    }
    if (secilen) {
      karsilik[i] = secilen;
      // Taken at once, so no two old columns share a new one. Old columns choose in order, and an
      // earlier one can take a column that a later one resembles more.
      kullanildi[*secilen] = true;
    }
  }
  return karsilik;
}

std::string tirnakli(std::string_view ad) { return std::string("\"").append(ad).append("\""); }

}  // namespace

SablonGuncellemesi sablonGuncelle(const Analiz& eski, const Analiz& yeni, const std::optional<Yerlesim>& yerlesim,
                                  std::span<GuncellenecekCevap> cevaplar, const EslesmeHafizasi& hafiza) {
  SablonGuncellemesi sonuc;
  const auto karsilik = karsiliklar(eski, yeni);
  // Layout entries and reply maps name columns by number, while karsilik works with positions in
  // cols; this leads from one to the other.
  std::unordered_map<std::uint32_t, std::size_t> eskiDizin;
  for (std::size_t i = 0; i < eski.cols.size(); ++i) eskiDizin.emplace(eski.cols[i].c, i);
  std::vector<bool> eskisiVar(yeni.cols.size(), false);
  for (std::size_t i = 0; i < karsilik.size(); ++i) {
    if (!karsilik[i]) continue;
    sonuc.eskiYeni.emplace(eski.cols[i].c, yeni.cols[*karsilik[i]].c);
    eskisiVar[*karsilik[i]] = true;
  }

  sonuc.gunluk.push_back(std::string("Şablon güncellendi: ")
                             .append(std::to_string(eski.cols.size()))
                             .append(" → ")
                             .append(std::to_string(yeni.cols.size()))
                             .append(" sütun; düzen, sıra ve elle eşlemeler korundu."));

  // Without a stored layout the default order follows the new blank form
  // by itself.
  if (yerlesim) {
    Yerlesim yeniYerlesim;
    yeniYerlesim.reserve(yerlesim->size() + yeni.cols.size());
    for (const YerlesimGirdisi& g : *yerlesim) {
      if (!g.t) {
        // An entry without a blank-form column is an added one and does not depend on either form.
        yeniYerlesim.push_back(g);
        continue;
      }
      const auto i = eskiDizin.find(*g.t);
      if (i == eskiDizin.end()) continue;  // already gone from the old form
      if (const auto j = karsilik[i->second]) {
        // The entry keeps its place and any name of its own; only the column number changes.
        yeniYerlesim.push_back({yeni.cols[*j].c, g.ad});
        continue;
      }
      const std::string& ad = g.ad ? *g.ad : eski.cols[i->second].name;
      // Without a column number the entry becomes an added column. It takes the old column's name
      // when it had none of its own, since the new form cannot supply one.
      yeniYerlesim.push_back({std::nullopt, ad});
      sonuc.gunluk.push_back(
          std::string("Yeni şablonda ").append(tirnakli(ad)).append(" sütunu yok; boş eklenmiş sütun olarak korundu."));
    }
    for (std::size_t j = 0; j < yeni.cols.size(); ++j) {
      if (eskisiVar[j]) continue;
      yeniYerlesim.push_back({yeni.cols[j].c, std::nullopt});
      sonuc.gunluk.push_back(std::string("Yeni sütun sona eklendi: ").append(tirnakli(yeni.cols[j].name)));
    }
    sonuc.yerlesim = std::move(yeniYerlesim);
  }

  std::unordered_set<std::uint32_t> yeniSutunlar;
  for (std::size_t j = 0; j < yeni.cols.size(); ++j) {
    if (!eskisiVar[j]) yeniSutunlar.insert(yeni.cols[j].c);
  }
  for (GuncellenecekCevap& cevap : cevaplar) {
    SutunHaritasi harita;
    std::unordered_set<std::uint32_t> dolu;
    for (const auto& [t, r] : cevap.map) {
      const auto y = sonuc.eskiYeni.find(t);
      // A mapping whose old column has no counterpart is dropped, which frees its reply column for
      // a new column below.
      if (y == sonuc.eskiYeni.end()) continue;
      harita.emplace(y->second, r);
      dolu.insert(r);
    }
    // The comparison runs only if the new form has unpaired columns and the reply has an analysis.
    if (cevap.an && !yeniSutunlar.empty()) {
      // Only columns the old form lacked: a column the user left unmapped by
      // hand stays unmapped.
      for (const auto& [t, r] : compare(yeni, *cevap.an, hafiza).map) {
        // Mappings carried over win: a new column never takes a reply column that is already in
        // use.
        if (!yeniSutunlar.count(t) || harita.count(t) || dolu.count(r)) continue;
        harita.emplace(t, r);
        dolu.insert(r);
      }
    }
    cevap.map = std::move(harita);
  }
  return sonuc;
}

}  // namespace drv
