/*
 * Decides from the first non-empty cell alone, by peeling whole words off the front of its
 * normalised text.
 */
#include "app/kural/toplam_satiri.hpp"

#include <array>
#include <string>
#include <string_view>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

// The rest after `kelime` when the text starts with it as a whole word.
bool kelimeyleBaslar(std::string_view s, std::string_view kelime, std::string_view& kalan) {
  if (!s.starts_with(kelime)) return false;
  const std::string_view geri = s.substr(kelime.size());
  // A longer word is no match: "toplamlar" fails for "toplam" and "ilce" for "il", so each form
  // needs its own list entry.
  if (!geri.empty() && geri.front() != ' ') return false;
  kalan = geri.empty() ? geri : geri.substr(1);
  return true;
}

bool toplamKelimesi(std::string_view s) {
  std::string_view kalan;
  for (std::string_view k : {"toplam", "toplamlar", "toplami"}) {
    if (kelimeyleBaslar(s, k, kalan)) return true;
  }
  return false;
}

}  // namespace

bool kuralToplamSatiri(std::span<const Deger> satir) {
  for (const Deger& d : satir) {
    if (bosMu(d)) continue;
    if (!d.metin_mi() || sayiOku(d)) return false;
    const std::string n = norm(d.metin());
    if (toplamKelimesi(n)) return true;
    std::string_view kalan;
    for (std::string_view on : {"genel", "ara", "il", "ilce", "okul"}) {
      // Only one leading word is allowed: "il toplami" leaves "toplami" and passes, while "genel
      // ara toplam" leaves "ara toplam" and does not.
      if (kelimeyleBaslar(n, on, kalan) && toplamKelimesi(kalan)) return true;
    }
    return false;
  }
  return false;
}

}  // namespace drv
