#pragma once

// Fixtures of the merge tests: source records built from tables of cells,
// held as the workspace holds them (shared, never moved once analysed).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/birlestirme/birlestir.hpp"
#include "app/birlestirme/tablo.hpp"
#include "app/okuma/kaynak.hpp"
#include "lib/workbook/grid.hpp"

namespace drv::test {

// A fixture cell: empty, a number (optionally of a kind), or a text.
struct Hc {
  enum class T { bos, sayi, metin } t = T::bos;
  double sayi = 0;
  lib::workbook::NumberKind tur = lib::workbook::NumberKind::general;
  const char* metin = nullptr;
  Hc(std::nullptr_t) {}
  Hc(double s, lib::workbook::NumberKind k = lib::workbook::NumberKind::general) : t(T::sayi), sayi(s), tur(k) {}
  Hc(int s) : t(T::sayi), sayi(s) {}
  Hc(const char* m) : t(T::metin), metin(m) {}
};
using Satirlar = std::vector<std::vector<Hc>>;

inline Hc tarih(double seri) { return Hc(seri, lib::workbook::NumberKind::date); }

inline SayfaKaynak& sayfaEkle(Kaynak& k, const std::string& ad, const Satirlar& satirlar) {
  lib::workbook::GridBuilder kurucu(1u << 20, lib::workbook::GridBuilder::Origin::zero);
  for (std::size_t r = 0; r < satirlar.size(); ++r) {
    for (std::size_t c = 0; c < satirlar[r].size(); ++c) {
      const Hc& h = satirlar[r][c];
      const auto rr = static_cast<std::uint32_t>(r), cc = static_cast<std::uint32_t>(c);
      if (h.t == Hc::T::sayi) kurucu.set(rr, cc, lib::workbook::Cell::of_number(h.sayi, h.tur));
      if (h.t == Hc::T::metin) kurucu.set(rr, cc, lib::workbook::Cell::of_text(k.metinler.add(h.metin)));
    }
  }
  SayfaKaynak s;
  s.ad = ad;
  s.aoa = kurucu.build().grid;
  k.sayfalar.push_back(std::move(s));
  return k.sayfalar.back();
}

// A one-sheet source record.
inline std::shared_ptr<Kaynak> kaynak(const Satirlar& satirlar, const std::string& ad = "Sayfa1") {
  auto k = std::make_shared<Kaynak>();
  sayfaEkle(*k, ad, satirlar);
  return k;
}

inline std::shared_ptr<const Analiz> analiz(const Kaynak& k, std::size_t sayfa = 0) {
  return analyzeSrc(k, k.sayfalar.at(sayfa));
}

inline BirlesimSablonu sablon(const Satirlar& satirlar) {
  auto k = kaynak(satirlar);
  auto a = analiz(*k);
  return {std::move(k), std::move(a)};
}

// A reply mapped to the blank form by the column comparison.
inline BirlesimCevabi cevap(const BirlesimSablonu& s, const Satirlar& satirlar, Gonderen okul,
                            std::string dosya = "cevap.xlsx") {
  auto k = kaynak(satirlar);
  auto a = analiz(*k);
  SutunHaritasi map = compare(*s.an, *a, {}).map;
  return {std::move(k), std::move(a), std::move(map), std::move(dosya), std::move(okul)};
}

// A table as texts (String(value), "" for null), for comparing whole tables.
inline std::vector<std::vector<std::string>> metinler(const Tablo& t) {
  std::vector<std::vector<std::string>> v;
  for (const auto& satir : t.satirlar) {
    auto& s = v.emplace_back();
    for (const Deger& d : satir) s.push_back(metne(d));
  }
  return v;
}

inline const Tablo& grup(const std::vector<GrupTablosu>& tablolar, std::string_view ad) {
  for (const auto& g : tablolar) {
    if (g.grup == ad) return g.tablo;
  }
  throw std::out_of_range(std::string(ad));
}

}  // namespace drv::test
