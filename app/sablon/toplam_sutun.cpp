#include "app/sablon/toplam_sutun.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

// Header words of columns whose numbers are not amounts to add.
constexpr std::string_view TOPLANMAZ[] = {" s no ",   " sno ",     " sn ",    " sira ", " no ",
                                          " kod ",    " kodu ",    " tc ",    " kimlik ", " telefon ",
                                          " tel ",    " gsm ",     " yil ",   " tarih ", " numara ",
                                          " numarasi ", " posta ", " iban ", " vkn ",
                                          // ratios, shares and averages do not add up
                                          " oran ", " orani ", " yuzde ", " yuzdesi ", " ortalama ", " ortalamasi "};

// norm breaks words at every "." as at spaces: "Tel." is the word "tel",
// "Öğr.No" the words "ogr no".
bool toplanmazBaslik(const std::string& baslik) {
  std::string anahtar(1, ' ');
  anahtar += norm(baslik);
  anahtar += ' ';
  return std::any_of(std::begin(TOPLANMAZ), std::end(TOPLANMAZ),
                     [&](std::string_view w) { return anahtar.find(w) != std::string::npos; });
}

struct Sutun {
  bool sayiVar = false;
  bool baskaVar = false;
  std::size_t siraTutan = 0;  // rows whose value is their position from 1
};

}  // namespace

std::vector<std::uint32_t> toplamSutunlari(std::span<const SatirNesnesi> veri,
                                           const std::unordered_set<std::uint32_t>& sira,
                                           const std::function<std::string(std::uint32_t)>& ad) {
  std::unordered_map<std::uint32_t, Sutun> sutunlar;
  for (std::size_t i = 0; i < veri.size(); ++i) {
    for (const auto& [c, d] : veri[i].hucreler) {
      Sutun& s = sutunlar[c];
      if (d.sayi_mi() && std::isfinite(d.sayi())) {
        s.sayiVar = true;
        if (d.sayi() == static_cast<double>(i + 1)) ++s.siraTutan;
      } else if (!bosMu(d)) {
        s.baskaVar = true;
      }
    }
  }
  std::vector<std::uint32_t> out;
  for (const auto& [c, s] : sutunlar) {
    if (!s.sayiVar || s.baskaVar || sira.contains(c)) continue;
    if (veri.size() >= 2 && s.siraTutan == veri.size()) continue;
    if (toplanmazBaslik(ad(c))) continue;
    out.push_back(c);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace drv
