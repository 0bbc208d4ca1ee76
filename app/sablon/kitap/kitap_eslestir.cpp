/*
 * Finds the answer sheet that corresponds to a template sheet and how far its content has shifted.
 * metinKonumlari indexes the template's texts; eslesenSayfa tries the sheet names first and
 * compares contents when no name agrees. In both cases enIyiKayma lets each shared text vote for
 * the distance between its two positions, and skor sets the winning votes against the number of
 * indexed texts.
 */
#include "app/sablon/kitap/kitap_eslestir.hpp"

#include "app/metin/norm.hpp"

namespace drv {

namespace {

// A text repeated more often in the template says nothing about where the
// answer's sheet lies; it would only make the vote quadratic.
constexpr std::size_t TEKRAR_SINIRI = 32;

struct Kayma {
  std::int64_t dr = 0, dc = 0;
  std::size_t oy = 0;
};

std::uint64_t anahtar(std::int64_t dr, std::int64_t dc) {
  // The cast to 32 bits stops a negative column offset from spreading ones over the row half: (-1,
  // 2) becomes 0xFFFFFFFF00000002.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(dr)) << 32) | static_cast<std::uint32_t>(dc);
}

// The best offset of one answer sheet: most votes, (0, 0) winning a tie
// with it, otherwise the first offset met.
Kayma enIyiKayma(const MetinKonumlari& konumlar, const SayfaGorunumu& cevap) {
  std::vector<Kayma> kaymalar;
  std::unordered_map<std::uint64_t, std::size_t> dizin;
  for (std::uint32_t r = 0; r < cevap.satirlar.size(); ++r) {
    const auto& satir = cevap.satirlar[r];
    for (std::uint32_t c = 0; c < satir.size(); ++c) {
      if (satir[c].tur != GorunumHucresi::Tur::metin) continue;
      const auto k = konumlar.konum.find(norm(satir[c].metin));
      // Texts skipped as too frequent still count in `adet`, so they lower the score.
      if (k == konumlar.konum.end() || k->second.size() > TEKRAR_SINIRI) continue;
      for (const auto& [tr, tc] : k->second) {
        // A text at (4, 1) in the template and (6, 1) in the answer votes for (2, 0). Signed
        // 64-bit values are needed because the answer may lie above or left of the template.
        const std::int64_t dr = std::int64_t{r} - tr, dc = std::int64_t{c} - tc;
        // The list's size before the push is the index the new offset will get.
        const auto [yer, yeni] = dizin.try_emplace(anahtar(dr, dc), kaymalar.size());
        if (yeni) kaymalar.push_back({dr, dc, 0});
        ++kaymalar[yer->second].oy;
      }
    }
  }
  Kayma enIyi;
  bool sifirVar = false;
  for (const Kayma& k : kaymalar) {
    if (k.oy > enIyi.oy) enIyi = k;
    if (k.dr == 0 && k.dc == 0) sifirVar = true;
  }
  if (sifirVar) {
    const Kayma& sifir = kaymalar[dizin.at(anahtar(0, 0))];
    if (sifir.oy == enIyi.oy) enIyi = sifir;
  }
  return enIyi;
}

double skor(const MetinKonumlari& konumlar, const Kayma& k) {
  // At one offset a template cell can receive at most one vote, so the score stays between 0 and
  // 1: 6 votes over 8 texts give 0.75.
  return konumlar.adet == 0 ? 0.0 : static_cast<double>(k.oy) / static_cast<double>(konumlar.adet);
}

}  // namespace

MetinKonumlari metinKonumlari(const SayfaGorunumu& sayfa) {
  MetinKonumlari m;
  for (std::uint32_t r = 0; r < sayfa.satirlar.size(); ++r) {
    const auto& satir = sayfa.satirlar[r];
    for (std::uint32_t c = 0; c < satir.size(); ++c) {
      if (satir[c].tur != GorunumHucresi::Tur::metin) continue;
      std::string n = norm(satir[c].metin);
      if (n.size() < 2) continue;
      m.konum[std::move(n)].emplace_back(r, c);
      ++m.adet;
    }
  }
  return m;
}

std::optional<SayfaEslesmesi> eslesenSayfa(const SayfaGorunumu& sablon, const MetinKonumlari& konumlar,
                                           std::span<const SayfaGorunumu> cevap) {
  const std::string ad = norm(sablon.ad);
  for (std::size_t i = 0; i < cevap.size(); ++i) {
    if (norm(cevap[i].ad) != ad) continue;
    SayfaEslesmesi e{i, cevap[i].ad, 0, 0, 0, 0, SayfaEslesmesi::Tur::ad};
    const Kayma k = enIyiKayma(konumlar, cevap[i]);
    e.es = k.oy;
    e.skor = skor(konumlar, k);
    // A weak vote doesn't undo a match by name; it just leaves the offset at zero. With 4 votes of
    // 10 the score is 0.4, and cells are taken at equal addresses.
    if (k.oy >= 3 && e.skor >= 0.5) {
      e.dr = k.dr;
      e.dc = k.dc;
    }
    return e;
  }
  if (konumlar.adet < 3) return std::nullopt;
  const std::size_t enAzOy = std::min<std::size_t>(3, konumlar.adet);
  std::optional<SayfaEslesmesi> enIyi;
  for (std::size_t i = 0; i < cevap.size(); ++i) {
    const Kayma k = enIyiKayma(konumlar, cevap[i]);
    const double s = skor(konumlar, k);
    // On equal scores the earlier sheet stays, as a later one must be strictly better.
    if (k.oy < enAzOy || s < 0.5 || (enIyi && enIyi->skor >= s)) continue;
    enIyi = SayfaEslesmesi{i, cevap[i].ad, k.dr, k.dc, k.oy, s, SayfaEslesmesi::Tur::icerik};
  }
  return enIyi;
}

}  // namespace drv
