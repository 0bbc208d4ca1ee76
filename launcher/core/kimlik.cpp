/*
 * Derives the identity by which launchers compare builds. The page's label is found by its shape,
 * turned into a key that sorts by date, and appended to the fixed identity behind a '+'. A ping
 * answer is trimmed and accepted by its prefix, and its key is then compared with our own.
 */
#include "launcher/core/kimlik.hpp"

#include "launcher/core/sabitler.hpp"

namespace baslatici {

namespace {

bool sonekKarakteri(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// The label text behind the first "yapı " that has the shape
// dd.mm.yyyy-suffix; empty when none fits.
std::string_view etiketBul(std::string_view sayfa) {
  constexpr std::string_view isaret = "yap\xC4\xB1 ";  // "yapı "
  for (auto konum = sayfa.find(isaret); konum != std::string_view::npos;
       konum = sayfa.find(isaret, konum + 1)) {
    const auto arka = sayfa.substr(konum + isaret.size());
    // 12 is the shortest fit: ten characters of date, the hyphen and one suffix character. A
    // mismatch moves on to the next marker.
    if (arka.size() < 12 || arka[2] != '.' || arka[5] != '.' || arka[10] != '-') continue;
    std::size_t son = 11;
    while (son < arka.size() && sonekKarakteri(arka[son])) ++son;
    if (son > 11) return arka.substr(0, son);
  }
  return {};
}

std::string_view bosluksuz(std::string_view s) {
  constexpr std::string_view bosluk = " \t\r\n\v\f";
  const auto bas = s.find_first_not_of(bosluk);
  if (bas == std::string_view::npos) return {};
  return s.substr(bas, s.find_last_not_of(bosluk) - bas + 1);
}

}  // namespace

std::string yapiEtiketi(std::string_view sayfa) { return std::string(etiketBul(sayfa)); }

std::string yapiAnahtar(std::string_view sayfa) {
  const auto e = etiketBul(sayfa);
  if (e.empty()) return {};
  std::string anahtar;
  // For "25.11.2026-c" the pieces are "2026", "11" and "25", then the suffix from position 11,
  // "c".
  anahtar.append(e.substr(6, 4)).append(e.substr(3, 2)).append(e.substr(0, 2));
  anahtar.append("-").append(e.substr(11));
  return anahtar;
}

std::string kimlikOlustur(std::string_view yapiAnahtari) {
  std::string kimlik(temelKimlik);
  if (!yapiAnahtari.empty()) kimlik.append("+").append(yapiAnahtari);
  return kimlik;
}

bool calisanEskiMi(const std::optional<std::string>& calisan, std::string_view benim) {
  if (!calisan) return false;
  const std::string_view diger = *calisan;
  if (diger == benim) return false;
  const auto benimArti = benim.find('+');
  if (benimArti == std::string_view::npos) return false;
  const auto digerArti = diger.find('+');
  if (digerArti == std::string_view::npos) return true;
  // With the year first and fixed widths, text order is date order: "20261124-z" is below
  // "20261125-a", and on one date "-b" is below "-c".
  return diger.substr(digerArti + 1) < benim.substr(benimArti + 1);
}

std::string pingCevabi(std::string_view govde, std::size_t okunan) {
  const auto metin = bosluksuz(govde.substr(0, okunan));
  return metin.starts_with(kimlikOneki) ? std::string(metin) : std::string();
}

}  // namespace baslatici
