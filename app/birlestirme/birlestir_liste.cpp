// The list merge: every reply's rows under its sender's name, then a TOTAL row.

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/birlestirme/birlestir_ic.hpp"
#include "app/denetim/veri_sonu.hpp"
#include "app/metin/baslik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv::birlesim {

namespace {

// A TOTAL line: its first value that is not a number says so.
template <typename F>
bool toplamYazili(std::size_t n, F&& deger) {
  for (std::size_t j = 0; j < n; ++j) {
    const Deger v = deger(j);
    if (bosMu(v) || num(v)) continue;
    const std::string k = norm(v);
    return k == "toplam" || k == "genel toplam";
  }
  return false;
}

// A reply's own TOTAL line never reaches the body: told by the merged values,
// and by the reply's row itself, whose label may sit in a column the layout
// leaves out (its sums would be counted twice).
bool cevabinToplami(const std::vector<Deger>& satir, const Analiz& an, std::size_t r) {
  return toplamYazili(satir.size() - 1, [&](std::size_t j) { return satir[j + 1]; }) ||
         toplamYazili(an.aoa.satirGenisligi(r), [&](std::size_t c) { return an.aoa.deger(r, c); });
}

}  // namespace

std::vector<GrupTablosu> listeBirlestir(std::span<const BirlesimCevabi> cevaplar, BirimTuru tur,
                                        const std::vector<Grup>& gruplar, Hazirlik& h) {
  const std::size_t n = h.sutunlar.size();
  std::vector<bool> sira(n), toplamsiz(n), yuzde(n);
  std::vector<Deger> baslik;
  baslik.reserve(n + 1);
  baslik.emplace_back(etiket(Etiket::sutun, tur));
  for (std::size_t j = 0; j < n; ++j) {
    const Sutun& s = h.sutunlar[j];
    sira[j] = siraBasligi(s.kural.norm);
    toplamsiz[j] = toplamDisi(s.kural, tur);
    yuzde[j] = yuzdeSutunu(s.kural);
    baslik.push_back(h.taban.metin(s.yer->sutun.name));
  }

  // Each reply's rows once; the groups copy them.
  std::vector<std::vector<std::vector<Deger>>> govde(cevaplar.size());
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    if (!cevaplar[i].an) continue;
    const Analiz& an = *cevaplar[i].an;
    const std::size_t son = veriSonu(an);
    for (std::size_t r = an.start; r < son; ++r) {
      std::vector<Deger> satir(n + 1);
      satir[0] = h.adlar[i];
      bool dolu = false;
      for (std::size_t j = 0; j < n; ++j) {
        const auto& c = h.eslesen[i][j];
        if (!c) continue;
        satir[j + 1] = an.aoa.deger(r, *c);
        dolu = dolu || (!sira[j] && !bosMu(satir[j + 1]));
      }
      if (dolu && !cevabinToplami(satir, an, r)) govde[i].push_back(std::move(satir));
    }
  }

  std::vector<GrupTablosu> sonuc;
  sonuc.reserve(gruplar.size());
  std::vector<Deger> sutunDegerleri;
  for (std::size_t gi = 0; gi < gruplar.size(); ++gi) {
    const Grup& g = gruplar[gi];
    // The last group holds every reply: it takes the rows instead of copying.
    const bool son = gi + 1 == gruplar.size();
    Tablo t = h.taban;
    t.satirlar.push_back(baslik);
    for (const std::size_t i : g.uyeler) {
      for (auto& satir : govde[i]) {
        if (son) {
          t.satirlar.push_back(std::move(satir));
        } else {
          t.satirlar.push_back(satir);
        }
      }
    }
    std::vector<Deger> toplam(n + 1);
    toplam[0] = Deger(TOPLAM_ETIKETI);
    for (std::size_t j = 0; j < n; ++j) {
      if (toplamsiz[j]) continue;
      sutunDegerleri.clear();
      for (std::size_t r = 1; r < t.satirlar.size(); ++r) sutunDegerleri.push_back(t.satirlar[r][j + 1]);
      toplam[j + 1] = toplamHucresi(sutunDegerleri, yuzde[j]);
    }
    t.satirlar.push_back(std::move(toplam));
    sonuc.push_back({g.ad, std::move(t)});
  }
  return sonuc;
}

}  // namespace drv::birlesim
