/*
 * Recognises template sheets that are bare tables and finds the answer row that carries the same
 * headers. Both sides reduce header texts to keys with baslikAnahtari, so the comparison works on
 * keys, not on raw text. The headers tabloCoz returns are what tabloEsle then pairs one to one
 * with answer columns.
 */
#include "app/sablon/kitap/kitap_tablo.hpp"

#include <algorithm>

#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"

namespace drv {

namespace {

constexpr std::uint32_t SABLON_SATIRI = 8;
constexpr std::uint32_t CEVAP_SATIRI = 12;
constexpr double BENZERLIK = 0.88;

bool siraAdi(std::string_view k) {
  for (const std::string_view a : {"s no", "sno", "sira", "sira no", "sira numarasi", "no", "numara", "nu"}) {
    if (k == a) return true;
  }
  return false;
}

// The header cells of a row: texts whose key has at least 2 characters.
std::vector<TabloBasligi> satirBasliklari(const SayfaGorunumu& s, std::uint32_t r) {
  std::vector<TabloBasligi> out;
  if (r >= s.satirlar.size()) return out;
  const auto& satir = s.satirlar[r];
  for (std::uint32_t c = 0; c < satir.size(); ++c) {
    if (satir[c].tur != GorunumHucresi::Tur::metin) continue;
    std::string k = baslikAnahtari(satir[c].metin);
    // The length is in bytes, so a single two-byte letter passes too. The column is kept because
    // empty or non-text cells leave gaps in the list.
    if (k.size() >= 2) out.push_back({c, std::move(k), satir[c].metin});
  }
  return out;
}

bool asagidaDegerVar(const SayfaGorunumu& s, std::uint32_t r) {
  for (std::size_t i = r + 1; i < s.satirlar.size(); ++i) {
    for (const GorunumHucresi& h : s.satirlar[i]) {
      if (h.dolu()) return true;
    }
  }
  return false;
}

}  // namespace

std::string baslikAnahtari(std::string_view metin) {
  std::string k = norm(metin);
  return siraAdi(k) ? std::string(SIRA_ANAHTARI) : k;
}

std::optional<TabloBasliklari> tabloCoz(const SayfaGorunumu& sayfa) {
  if (!sayfa.kullanilan) return std::nullopt;
  const std::uint32_t ilk = sayfa.kullanilan->r1;
  for (std::uint32_t r = ilk; r < ilk + SABLON_SATIRI && r <= sayfa.kullanilan->r2; ++r) {
    std::vector<TabloBasligi> hs = satirBasliklari(sayfa, r);
    if (hs.size() < 3) continue;
    // The first row with three headers decides: a value below it ends the search instead of trying
    // a later row.
    if (asagidaDegerVar(sayfa, r)) return std::nullopt;
    return TabloBasliklari{r, std::move(hs)};
  }
  return std::nullopt;
}

std::optional<TabloEslesmesi> tabloEsle(const TabloBasliklari& sablon, const SayfaGorunumu& cevap) {
  if (!cevap.kullanilan) return std::nullopt;
  std::size_t siraDisi = 0;
  for (const TabloBasligi& b : sablon.hs) siraDisi += b.k != SIRA_ANAHTARI ? 1 : 0;
  // Six tenths of the non-serial headers, rounded up, but at least 2: 4 headers give 33 / 10 = 3,
  // 5 give 39 / 10 = 3, and 1 gives 2, which no row can reach.
  const std::size_t gereken = std::max<std::size_t>(2, (siraDisi * 6 + 9) / 10);
  std::optional<TabloEslesmesi> enIyi;
  const std::uint32_t ilk = cevap.kullanilan->r1;
  for (std::uint32_t r = ilk; r < ilk + CEVAP_SATIRI && r <= cevap.kullanilan->r2; ++r) {
    TabloEslesmesi e;
    e.hr2 = r;
    std::vector<bool> alindi(sablon.hs.size(), false);
    for (const TabloBasligi& b : satirBasliklari(cevap, r)) {
      // An equal key first, then a close spelling of a longer one.
      std::optional<std::size_t> bulunan;
      for (std::size_t i = 0; i < sablon.hs.size() && !bulunan; ++i) {
        if (!alindi[i] && sablon.hs[i].k == b.k) bulunan = i;
      }
      for (std::size_t i = 0; i < sablon.hs.size() && !bulunan && b.k.size() > 3; ++i) {
        const std::string& k = sablon.hs[i].k;
        if (!alindi[i] && k.size() > 3 && sim(k, b.k, BENZERLIK) >= BENZERLIK) bulunan = i;
      }
      if (!bulunan) continue;
      // A template header is taken once, so a second answer column cannot write into the same
      // template column.
      alindi[*bulunan] = true;
      const TabloBasligi& t = sablon.hs[*bulunan];
      e.map.push_back({b.c, t.c, b.ad});
      if (t.k != SIRA_ANAHTARI) ++e.puan;
      if (b.c != t.c) e.kayik = true;
    }
    // Only a strictly higher score replaces the best, so the earlier row wins a tie.
    if (e.puan < gereken || (enIyi && enIyi->puan >= e.puan)) continue;
    e.kayik = e.kayik || r != sablon.hr;
    enIyi = std::move(e);
  }
  return enIyi;
}

}  // namespace drv
