/*
 * Pairs template sheets with answer sheets and decides whether the input can be treated as an
 * identity book. sabitKimlikUygun first needs an identity column in the template, then stops at
 * the first pair cevapSayfasi finds in a readable answer.
 */
#include "app/sablon/kitap/kimlik_uygun.hpp"

#include <algorithm>
#include <exception>

#include "app/metin/norm.hpp"
#include "app/sablon/kitap/kimlik_bul.hpp"
#include "app/sablon/kitap/sayfa_gorunumu.hpp"

namespace drv {

namespace {

std::vector<std::string> normAdlar(std::vector<std::string> adlar) {
  for (std::string& a : adlar) a = norm(a);
  return adlar;
}

}  // namespace

// `i` must be a valid template index. With template names {a, b} and answer names {x, b}, sheet 0
// takes answer sheet 0 by position and sheet 1 takes 1 by name; a third answer sheet would leave
// sheet 0 without a partner. Of equal names the first is taken.
std::optional<std::size_t> cevapSayfasi(const std::vector<std::string>& sablonAdlari,
                                        const std::vector<std::string>& cevapAdlari, std::size_t i) {
  const auto ayni = std::find(cevapAdlari.begin(), cevapAdlari.end(), sablonAdlari[i]);
  if (ayni != cevapAdlari.end()) return static_cast<std::size_t>(ayni - cevapAdlari.begin());
  if (cevapAdlari.size() == sablonAdlari.size()) return i;
  return std::nullopt;
}

bool sabitKimlikUygun(lib::Bytes sablon, std::span<const KimlikCevabi> cevaplar) {
  if (cevaplar.empty()) return false;
  try {
    const std::vector<SayfaGorunumu> sayfalar = kitapGorunumu(sablon);
    if (std::none_of(sayfalar.begin(), sayfalar.end(), [](const SayfaGorunumu& s) { return kimlikBul(s).has_value(); }))
      return false;
    std::vector<std::string> sablonAdlari;
    for (const SayfaGorunumu& s : sayfalar) sablonAdlari.push_back(norm(s.ad));
    for (const KimlikCevabi& c : cevaplar) {
      std::vector<std::string> adlar;
      try {
        adlar = normAdlar(kitapSayfaAdlari(c.bayt));
      } catch (const std::exception&) {
        continue;  // an unreadable answer takes no part
      }
      for (std::size_t i = 0; i < sablonAdlari.size(); ++i) {
        if (cevapSayfasi(sablonAdlari, adlar, i)) return true;
      }
    }
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace drv
