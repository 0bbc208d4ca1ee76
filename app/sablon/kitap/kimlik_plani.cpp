/*
 * Keeps planned cells in order of arrival, with dizin_ leading from a position to its index, so
 * that a second value for a cell is found and compared.
 */
#include "app/sablon/kitap/kimlik_plani.hpp"

#include <algorithm>

#include "app/sablon/kitap/kimlik_bul.hpp"

namespace drv {

bool KimlikPlani::ekle(Hucre h, std::string_view id, std::string_view sayfa, std::vector<KimlikCakismasi>& cakismalar) {
  // The row fills the upper 32 bits and the column the lower: r = 1, c = 2 gives 4294967298, so
  // positions cannot collide.
  const std::uint64_t yer = (std::uint64_t{h.r} << 32) | h.c;
  const auto [it, yeni] = dizin_.emplace(yer, hucreler_.size());
  if (yeni) {
    hucreler_.push_back(std::move(h));
    return true;
  }
  const Hucre& ilk = hucreler_[it->second];
  if (anahtar(ilk.v) != anahtar(h.v)) {
    cakismalar.push_back(
        {std::string(sayfa), h.r, h.c, std::string(id), ilk.kaynak, ilk.v, std::move(h.kaynak), std::move(h.v)});
  }
  return false;
}

std::vector<HucreKaydi> KimlikPlani::kayitlar() const {
  std::vector<HucreKaydi> out;
  out.reserve(hucreler_.size());
  for (const Hucre& h : hucreler_) out.push_back({h.r, h.c, h.v.deger(), false, h.formulDegistir});
  std::sort(out.begin(), out.end(),
            [](const HucreKaydi& a, const HucreKaydi& b) { return a.r != b.r ? a.r < b.r : a.c < b.c; });
  return out;
}

}  // namespace drv
