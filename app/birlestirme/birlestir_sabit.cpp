// The fixed-row merge: one row per item code of the blank form.

#include <optional>
#include <unordered_map>

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/birlestirme/birlestir_ic.hpp"
#include "app/metin/baslik.hpp"
#include "app/metin/sayi.hpp"

namespace drv::birlesim {

namespace {

enum class Kural : unsigned char { bos, sablon, cevap };

// What the replies say for one code and column, against the template's cell.
struct Hucre {
  Tablo& tablo;
  const std::vector<Deger>& adlar;
  std::vector<Deger> degerler;
  std::vector<std::size_t> kimden;

  Deger sonuc(const Deger& sablonHucresi, bool yuzde) {
    if (degerler.empty()) return sablonHucresi;
    // A placeholder ("-" or "yok" for zero, an error value) adds nothing and
    // never turns a total into text; with no number at all the answers are
    // shown as they were given.
    double toplam = 0;
    std::size_t sayilar = 0;
    for (const Deger& d : degerler) {
      if (bosJeton(d)) continue;
      const std::optional<double> x = sayiOku(d);
      if (!x) return birlesikMetin();
      toplam += *x;
      ++sayilar;
    }
    if (sayilar == 0) return birlesikMetin();
    if (yuzde) {
      return Deger(yuvarla(toplam / static_cast<double>(sayilar), 4), ortakSayiTuru(degerler));
    }
    // A number the template itself carries for this code is part of the
    // total; replies repeating it were left out above, so it counts once.
    if (!bosMu(sablonHucresi)) {
      if (const std::optional<double> x = sayiOku(sablonHucresi)) {
        toplam += *x;
        degerler.push_back(sablonHucresi);
      }
    }
    return Deger(yuvarla(toplam, 6), ortakSayiTuru(degerler));
  }

  Deger birlesikMetin() {
    std::string m;
    for (std::size_t k = 0; k < degerler.size(); ++k) {
      if (k > 0) m += " | ";
      m.append(adlar[kimden[k]].metin()).append(": ").append(metne(degerler[k]));
    }
    return tablo.metin(std::move(m));
  }
};

}  // namespace

std::vector<GrupTablosu> sabitBirlestir(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                                        BirimTuru tur, const std::vector<Grup>& gruplar, Hazirlik& h) {
  const Analiz& T = *sablon.an;
  const std::uint32_t keyCol = *T.keyCol;
  const auto kodlar = rowKeys(T, keyCol);

  std::vector<std::unordered_map<std::string, std::size_t>> satiri(cevaplar.size());
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    const auto it = cevaplar[i].map.find(keyCol);
    if (it == cevaplar[i].map.end() || !cevaplar[i].an) continue;
    for (auto& [kod, r] : rowKeys(*cevaplar[i].an, it->second)) satiri[i].emplace(std::move(kod), r);
  }

  std::vector<Kural> kurallar;
  std::vector<bool> yuzde;
  std::vector<Deger> baslik;
  for (const Sutun& s : h.sutunlar) {
    // The code column names the row; identity and row-number columns belong
    // to the template, not to any one reply.
    const bool sablonun = s.kural.c == keyCol || kimlikSutunu(s.kural.norm) || siraBasligi(s.kural.norm);
    kurallar.push_back(s.ek ? Kural::bos : sablonun ? Kural::sablon : Kural::cevap);
    yuzde.push_back(yuzdeSutunu(s.kural));
    baslik.push_back(h.taban.metin(s.yer->sutun.name));
  }
  baslik.emplace_back(etiket(Etiket::cevapVeren, tur));

  std::vector<GrupTablosu> sonuc;
  sonuc.reserve(gruplar.size());
  for (const Grup& g : gruplar) {
    Tablo t = h.taban;
    t.satirlar.reserve(kodlar.size() + 1);
    t.satirlar.push_back(baslik);
    std::vector<char> yanitladi(g.uyeler.size());
    for (const auto& [kod, sablonSatiri] : kodlar) {
      std::vector<Deger> satir;
      satir.reserve(h.sutunlar.size() + 1);
      std::fill(yanitladi.begin(), yanitladi.end(), 0);
      for (std::size_t j = 0; j < h.sutunlar.size(); ++j) {
        if (kurallar[j] == Kural::bos) {
          satir.emplace_back();
          continue;
        }
        const Deger sablonHucresi = T.aoa.deger(sablonSatiri, h.sutunlar[j].yer->sutun.c);
        if (kurallar[j] == Kural::sablon) {
          satir.push_back(sablonHucresi);
          continue;
        }
        const std::string sablonMetni = karsilastirmaMetni(sablonHucresi);
        Hucre hucre{t, h.adlar, {}, {}};
        for (std::size_t u = 0; u < g.uyeler.size(); ++u) {
          const std::size_t i = g.uyeler[u];
          const auto& c = h.eslesen[i][j];
          if (!c) continue;
          const auto r = satiri[i].find(kod);
          if (r == satiri[i].end()) continue;
          const Deger v = cevaplar[i].an->aoa.deger(r->second, *c);
          if (bosMu(v) || karsilastirmaMetni(v) == sablonMetni) continue;
          hucre.degerler.push_back(v);
          hucre.kimden.push_back(i);
          yanitladi[u] = 1;
        }
        satir.push_back(hucre.sonuc(sablonHucresi, yuzde[j]));
      }
      std::size_t n = 0;
      for (const char y : yanitladi) n += y != 0;
      satir.emplace_back(static_cast<double>(n));
      t.satirlar.push_back(std::move(satir));
    }
    sonuc.push_back({g.ad, std::move(t)});
  }
  return sonuc;
}

}  // namespace drv::birlesim
