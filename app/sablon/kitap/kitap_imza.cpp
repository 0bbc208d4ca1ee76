/*
 * Judges whether a template is a book of differently laid out sheets that the answers share.
 * kitapSablonuMu asks for two distinct layout signatures among sheets with values, then for one
 * answer with at least two sheets named as in the template.
 */
#include "app/sablon/kitap/kitap_imza.hpp"

#include <unordered_set>

#include "app/metin/norm.hpp"

namespace drv {

std::string yerlesimImzasi(const SayfaGorunumu& sayfa) {
  // Takes the first four filled cells in row order, then the used width. Cells normalised to "ad"
  // and "tarih" over used columns 0 to 4 give "ad|tarih#5".
  std::string imza;
  int adet = 0;
  for (const auto& satir : sayfa.satirlar) {
    for (const GorunumHucresi& h : satir) {
      if (!h.dolu()) continue;
      if (adet > 0) imza += '|';
      imza += norm(h.deger());
      if (++adet == 4) break;
    }
    // The inner break leaves just the row, so the limit is tested again here.
    if (adet == 4) break;
  }
  const std::uint32_t genislik = sayfa.kullanilan ? sayfa.kullanilan->c2 - sayfa.kullanilan->c1 + 1 : 0;
  return imza + "#" + std::to_string(genislik);
}

bool degerVar(const SayfaGorunumu& sayfa) {
  for (const auto& satir : sayfa.satirlar) {
    for (const GorunumHucresi& h : satir) {
      if (h.dolu()) return true;
    }
  }
  return false;
}

bool kitapSablonuMu(std::span<const SayfaGorunumu> sablon,
                    std::span<const std::vector<std::string>> cevapSayfaAdlari) {
  if (sablon.size() < 2) return false;
  std::unordered_set<std::string> imzalar, adlar;
  for (const SayfaGorunumu& s : sablon) {
    adlar.insert(norm(s.ad));
    // Blank sheets are left out, since their width alone would pass for another layout.
    if (degerVar(s)) imzalar.insert(yerlesimImzasi(s));
  }
  if (imzalar.size() < 2) return false;
  for (const std::vector<std::string>& cevap : cevapSayfaAdlari) {
    int ortak = 0;
    for (const std::string& ad : cevap) ortak += adlar.contains(norm(ad)) ? 1 : 0;
    if (ortak >= 2) return true;
  }
  return false;
}

}  // namespace drv
