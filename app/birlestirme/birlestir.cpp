/*
 * Prepares the inputs of a merge, sorts the replies into groups and hands both to the fixed-row or
 * the list form. Hazirlik is worked out once per merge and shared by all groups, with replies and
 * layout columns addressed by index throughout. grupToplayici packs the same inputs into a
 * function that runs the merge on each call and sums the wanted columns of every resulting table.
 */
#include "app/birlestirme/birlestir.hpp"

#include <unordered_map>

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/birlestirme/birlestir_ic.hpp"

namespace drv {

namespace birlesim {

// Needs sablon.an to be set, which merge checks first. The result points into `sutunlar`, so that
// vector must outlive it.
Hazirlik hazirla(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                 const std::vector<YerlesimSutunu>& sutunlar) {
  Hazirlik h;
  h.taban.tut(sablon.kaynak);
  h.taban.tut(sablon.an);
  for (const BirlesimCevabi& c : cevaplar) {
    h.taban.tut(c.kaynak);
    h.taban.tut(c.an);
  }
  h.adlar.reserve(cevaplar.size());
  for (const BirlesimCevabi& c : cevaplar) h.adlar.push_back(h.taban.metin(c.okul.ad));

  // The rules read the blank-form column itself, whatever the layout calls it.
  std::unordered_map<std::uint32_t, const SutunTanimi*> sablonda;
  for (const SutunTanimi& s : sablon.an->cols) sablonda.emplace(s.c, &s);
  h.sutunlar.reserve(sutunlar.size());
  for (const YerlesimSutunu& y : sutunlar) {
    // The rules start from the layout's own column, and an added column keeps that. Any other
    // takes the blank form's column with the same number, if there is one.
    Sutun s{&y, y.sutun, y.ek};
    if (!y.ek) {
      if (const auto it = sablonda.find(y.sutun.c); it != sablonda.end()) s.kural = *it->second;
    }
    h.sutunlar.push_back(std::move(s));
  }

  // Every reply gets one entry per layout column, so the merges can index [i][j] unchecked. An
  // entry stays empty for an added column, an unmapped column or a reply without analysis.
  h.eslesen.resize(cevaplar.size());
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    auto& e = h.eslesen[i];
    e.reserve(h.sutunlar.size());
    for (const Sutun& s : h.sutunlar) {
      std::optional<std::uint32_t> c;
      if (!s.ek && cevaplar[i].an) {
        if (const auto it = cevaplar[i].map.find(s.yer->sutun.c); it != cevaplar[i].map.end()) c = it->second;
      }
      e.push_back(c);
    }
  }
  return h;
}

}  // namespace birlesim

namespace {

std::vector<birlesim::Grup> gruplar(std::span<const BirlesimCevabi> cevaplar, std::span<const std::string_view> turler) {
  std::vector<birlesim::Grup> g;
  g.reserve(turler.size() + 1);
  for (const std::string_view t : turler) g.push_back({std::string(t), {}});
  // This group must stay last: the list merge moves the rows into the last group instead of
  // copying them, which would leave any later group with emptied rows.
  g.push_back({std::string(TUM_GONDERENLER), {}});
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    for (std::size_t t = 0; t < turler.size(); ++t) {
      if (cevaplar[i].okul.tur == turler[t]) g[t].uyeler.push_back(i);
    }
    // A reply whose type is not in `turler` still counts here, though no type group takes it.
    g.back().uyeler.push_back(i);
  }
  return g;
}

}  // namespace

std::vector<YerlesimSutunu> sablonSutunlari(const Analiz& sablon) {
  std::vector<YerlesimSutunu> s;
  s.reserve(sablon.cols.size());
  for (const SutunTanimi& c : sablon.cols) s.push_back({c, false});
  return s;
}

std::vector<GrupTablosu> merge(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                               BirimTuru tur, std::span<const std::string_view> turler,
                               const std::vector<YerlesimSutunu>& sutunlar) {
  if (!sablon.an) return {};
  birlesim::Hazirlik h = birlesim::hazirla(sablon, cevaplar, sutunlar);
  const auto g = gruplar(cevaplar, turler);
  // sabitBirlestir reads keyCol without checking it, so this choice is also its guard.
  return sablon.an->keyCol ? birlesim::sabitBirlestir(sablon, cevaplar, tur, g, h)
                           : birlesim::listeBirlestir(cevaplar, tur, g, h);
}

std::vector<GrupTablosu> merge(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                               BirimTuru tur, std::span<const std::string_view> turler) {
  if (!sablon.an) return {};
  return merge(sablon, cevaplar, tur, turler, sablonSutunlari(*sablon.an));
}

GrupToplayici grupToplayici(BirlesimSablonu sablon, std::vector<BirlesimCevabi> cevaplar, BirimTuru tur,
                            std::vector<YerlesimSutunu> sutunlar) {
  struct Girdi {
    BirlesimSablonu sablon;
    std::vector<BirlesimCevabi> cevaplar;
    BirimTuru tur;
    std::vector<YerlesimSutunu> sutunlar;
  };
  // Copies of the returned function share this one constant input, and the spans passed to merge
  // point into it.
  auto girdi = std::make_shared<const Girdi>(Girdi{std::move(sablon), std::move(cevaplar), tur, std::move(sutunlar)});
  return [girdi](const std::vector<SutunTanimi>& sayisal) {
    std::vector<GrupToplami> sonuc;
    if (!girdi->sablon.an) return sonuc;
    const auto tablolar = merge(girdi->sablon, girdi->cevaplar, girdi->tur, TUR, girdi->sutunlar);
    // List tables start with the sender column.
    const std::size_t kayma = girdi->sablon.an->keyCol ? 0 : 1;
    std::vector<std::optional<std::size_t>> konum;
    for (const SutunTanimi& s : sayisal) {
      std::optional<std::size_t> k;
      for (std::size_t j = 0; j < girdi->sutunlar.size() && !k; ++j) {
        // Matched by blank-form column number, not by name. In a list table, layout entry 2 is
        // read from table column 3, because the sender comes first.
        if (!girdi->sutunlar[j].ek && girdi->sutunlar[j].sutun.c == s.c) k = j + kayma;
      }
      konum.push_back(k);
    }
    std::vector<Deger> degerler;
    for (const GrupTablosu& g : tablolar) {
      GrupToplami t;
      t.grup = g.grup;
      for (const BirlesimCevabi& c : girdi->cevaplar) {
        // Counts replies, not rows: one that added nothing to the table is still included.
        if (g.grup == TUM_GONDERENLER || c.okul.tur == g.grup) ++t.cevapSayisi;
      }
      for (const auto& k : konum) {
        degerler.clear();
        // A column the layout lacks is summed over no values instead of being skipped, so
        // toplamlar keeps the order and length of `sayisal`.
        if (k) {
          // Row 0 is the header.
          for (std::size_t r = 1; r < g.tablo.satirlar.size(); ++r) {
            const auto& satir = g.tablo.satirlar[r];
            if (!toplamSatiri(satir) && *k < satir.size()) degerler.push_back(satir[*k]);
          }
        }
        t.toplamlar.push_back(numToplami(degerler));
      }
      sonuc.push_back(std::move(t));
    }
    return sonuc;
  };
}

}  // namespace drv
