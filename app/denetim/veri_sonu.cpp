/*
 * Finds where a list's data ends by looking for its total row. veriSonu scans from an.start and
 * returns the row count when no total row turns up.
 */
#include "app/denetim/veri_sonu.hpp"

#include <string>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

bool toplamlaBaslar(const Deger& deger) {
  if (!deger.metin_mi()) return false;
  const std::string k = norm(deger);
  return k.starts_with("toplam") || k.starts_with("genel toplam");
}

std::size_t veriSonu(const Analiz& an) {
  const std::size_t son = an.aoa.satirSayisi();
  for (std::size_t r = an.start; r < son; ++r) {
    const std::size_t genislik = an.aoa.satirGenisligi(r);
    // Looks at the first two filled cells, so a total label may follow one other value but is
    // ignored further right.
    std::size_t dolu = 0;
    for (std::size_t c = 0; c < genislik && dolu < 2; ++c) {
      const Deger d = an.aoa.deger(r, c);
      if (bosMu(d)) continue;
      if (toplamlaBaslar(d)) return r;
      ++dolu;
    }
  }
  return son;
}

}  // namespace drv
