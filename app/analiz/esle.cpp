/*
 * Pairs template columns with reply columns by how alike their headers are, and uses that pairing
 * to look for a better header row. otomatikEsle() scores the column pairs, then accepts them
 * greedily from the best down. baslikAra() analyses each candidate row as a forced header, maps it
 * with otomatikEsle() and compares the puan() of the results with that of the current mapping.
 */
#include "app/analiz/esle.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/metin/baslik.hpp"
#include "app/metin/sayi.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

constexpr double kEsik = 0.78;
constexpr std::size_t kAranacakSatir = 15;

struct Aday {
  double puan;
  std::size_t t, r;  // positions in cols
  std::uint32_t uzaklik;
};

// A column has data when a cell at or below the data start holds something.
bool veriVar(const Analiz& a, std::uint32_t c) {
  for (std::size_t r = a.start; r < a.aoa.satirSayisi(); ++r) {
    const Deger d = a.aoa.deger(r, c);
    if (!bosMu(d)) return true;
  }
  return false;
}

}  // namespace

OtomatikEslesme otomatikEsle(const Analiz& sablon, const Analiz& cevap) {
  std::vector<HazirBaslik> t, r;
  t.reserve(sablon.cols.size());
  r.reserve(cevap.cols.size());
  for (const auto& s : sablon.cols) t.push_back(baslikHazirla(s.name));
  for (const auto& s : cevap.cols) r.push_back(baslikHazirla(s.name));

  std::vector<Aday> adaylar;
  for (std::size_t i = 0; i < t.size(); ++i) {
    for (std::size_t j = 0; j < r.size(); ++j) {
      const double p = baslikPuani(t[i], r[j]);
      if (p < kEsik) continue;
      const auto a = sablon.cols[i].c, b = cevap.cols[j].c;
      // Subtracting the smaller column keeps the unsigned difference from wrapping: columns 2 and
      // 5 give 3.
      adaylar.push_back({p, i, j, a > b ? a - b : b - a});
    }
  }
  // Stable: equal scores and distances keep template × reply order.
  std::stable_sort(adaylar.begin(), adaylar.end(), [](const Aday& x, const Aday& y) {
    return x.puan != y.puan ? x.puan > y.puan : x.uzaklik < y.uzaklik;
  });

  OtomatikEslesme e;
  e.sablonSutunu = t.size();
  std::vector<bool> tAlindi(t.size()), rAlindi(r.size());
  // With A-X at 0.95, A-Y at 0.90 and B-X at 0.85, A-X is taken and the other two fall away, since
  // each shares a column with it. B then ends up in eksik.
  for (const Aday& a : adaylar) {
    if (tAlindi[a.t] || rAlindi[a.r]) continue;
    tAlindi[a.t] = rAlindi[a.r] = true;
    // t and r are positions in cols, while the map holds grid columns.
    e.map[sablon.cols[a.t].c] = cevap.cols[a.r].c;
    e.enDusukPuan = std::min(e.enDusukPuan, a.puan);
    ++e.eslesen;
  }
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!tAlindi[i]) e.eksik.push_back(sablon.cols[i].name);
  }
  for (std::size_t j = 0; j < r.size(); ++j) {
    if (!rAlindi[j] && veriVar(cevap, cevap.cols[j].c)) e.fazla.push_back(cevap.cols[j].name);
  }
  return e;
}

std::optional<BaslikAdayi> baslikAra(const Kaynak& cevap, const Analiz& sablon,
                                     const Analiz& mevcut, std::optional<std::size_t> yalnizSayfa) {
  const double mevcutPuan = otomatikEsle(sablon, mevcut).puan();
  std::optional<BaslikAdayi> enIyi;
  double enIyiPuan = 0;
  for (std::size_t s = 0; s < cevap.sayfalar.size(); ++s) {
    if (yalnizSayfa && s != *yalnizSayfa) continue;
    const SayfaKaynak& sayfa = cevap.sayfalar[s];
    const std::size_t satirlar = std::min(kAranacakSatir, sayfa.aoa.row_count());
    for (std::size_t h = 0; h < satirlar; ++h) {
      std::shared_ptr<const Analiz> analiz;
      try {
        // Not through the sheet's cache: fifteen forced rows would evict
        // the analysis in use.
        analiz = std::make_shared<const Analiz>(
            analyze(sayfa.aoa, cevap.metinler, sayfa.merges, AnalizSecenegi{h}));
      } catch (const lib::Error&) {
        continue;
      }
      // A row that names fewer than two columns or has no rows below it cannot serve as a header.
      if (analiz->cols.size() < 2 || analiz->start >= analiz->aoa.satirSayisi()) continue;
      OtomatikEslesme eslesme = otomatikEsle(sablon, *analiz);
      const double puan = eslesme.puan();
      // The first candidate is taken whatever its score, as scores can be negative: one match and
      // five missing columns give 10 - 15 plus at most 1. On ties the earlier sheet and row stay.
      if (!enIyi || puan > enIyiPuan) {
        enIyiPuan = puan;
        enIyi = BaslikAdayi{s, h, std::move(analiz), std::move(eslesme)};
      }
    }
  }
  // A candidate that merely equals the current mapping is not offered.
  if (!enIyi || enIyiPuan <= mevcutPuan + 0.001) return std::nullopt;
  return enIyi;
}

}  // namespace drv
