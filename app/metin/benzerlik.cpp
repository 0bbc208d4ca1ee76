/*
 * Measures how alike two texts are from their edit distance, and builds on it a name comparison
 * that knows institution words and numbers. Distances count UTF-16 units: ASCII pairs are compared
 * as they are, others are converted first, then shared ends are cut off and the bit-parallel or
 * the row method runs. One rule holds for the bound `sinir` throughout: a distance within it is
 * exact, a larger one may come back as a lower estimate that still exceeds it. Name comparison
 * takes the better score of full keys and roots, then caps it when the numbers differ.
 */
#include "app/metin/benzerlik.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "app/metin/norm.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

namespace {

bool asciiMi(std::string_view s) noexcept {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// UTF-16 code units of the text as lib::text::to_utf16 gives them; `hedef` holds at
// least s.size() units, which is always enough.
std::size_t utf16Yaz(std::string_view s, char16_t* hedef) noexcept {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    const char32_t c = lib::text::decode_utf8(s, pos);
    if (c >= 0x10000) {
      hedef[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      hedef[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      hedef[n++] = static_cast<char16_t>(c);
    }
  }
  return n;
}

std::size_t utf16Uzunluk(std::string_view s) noexcept {
  if (asciiMi(s)) return s.size();
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    n += lib::text::decode_utf8(s, pos) >= 0x10000 ? 2 : 1;
  }
  return n;
}

// Bit-parallel distance (Myers, in Hyyrö's form for whole texts) for an
// ASCII pattern of at most 64 units: one pass over `b`, a few word
// operations per unit.
std::size_t levBitli(std::string_view a, std::string_view b, std::size_t sinir) noexcept {
  // Only the entries of b's units are read: clearing those is cheaper than
  // clearing the table.
  std::array<std::uint64_t, 128> esit;
  for (const char c : b) esit[static_cast<unsigned char>(c)] = 0;
  for (const char c : a) esit[static_cast<unsigned char>(c)] = 0;
  for (std::size_t j = 0; j < a.size(); ++j) esit[static_cast<unsigned char>(a[j])] |= std::uint64_t{1} << j;
  // The bit of the last pattern unit. The shift needs a non-empty `a` of at most 64 units, which
  // levCekirdek ensures.
  const std::uint64_t son = std::uint64_t{1} << (a.size() - 1);
  // pv and mv tell, per pattern position, whether the distance rises or falls by one from the row
  // above. The first column rises throughout, so the value in its last row is a.size().
  std::uint64_t pv = ~std::uint64_t{0};
  std::uint64_t mv = 0;
  std::size_t puan = a.size();
  for (std::size_t i = 0; i < b.size(); ++i) {
    const std::uint64_t eq = esit[static_cast<unsigned char>(b[i])];
    const std::uint64_t xv = eq | mv;
    // The carry of the addition passes a match down a stretch of set pv bits, so the whole column
    // is settled without a loop over the pattern.
    const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
    std::uint64_t ph = mv | ~(xh | pv);
    std::uint64_t mh = pv & xh;
    if (ph & son) {
      ++puan;
    } else if (mh & son) {
      --puan;
    }
    // Each remaining unit of b lowers the distance by at most one.
    const std::size_t kalan = b.size() - 1 - i;
    // With puan 9, two units left and a bound of 5, the final distance is at least 7, so 7 is
    // returned at once.
    if (puan > kalan && puan - kalan > sinir) return puan - kalan;
    ph = (ph << 1) | 1;  // the top row grows by one per unit of b
    mh <<= 1;
    pv = mh | ~(xv | ph);
    mv = ph & xv;
  }
  return puan;
}

// One row of the table; every path crosses each row, so a row whose
// minimum exceeds the bound ends the work.
template <class C>
std::size_t levSatirli(std::basic_string_view<C> a, std::basic_string_view<C> b, std::size_t sinir,
                       std::size_t* satir) noexcept {
  for (std::size_t j = 0; j <= a.size(); ++j) satir[j] = j;
  for (std::size_t i = 1; i <= b.size(); ++i) {
    const C bc = b[i - 1];
    std::size_t capraz = satir[0];
    satir[0] = i;
    std::size_t enAz = i;
    for (std::size_t j = 1; j <= a.size(); ++j) {
      // The old value is saved before it is overwritten, because it is the diagonal neighbour of
      // the next cell.
      const std::size_t ust = satir[j];
      const std::size_t yeni = std::min({ust + 1, satir[j - 1] + 1, capraz + (a[j - 1] == bc ? 0u : 1u)});
      satir[j] = yeni;
      capraz = ust;
      enAz = std::min(enAz, yeni);
    }
    if (enAz > sinir) return enAz;
  }
  return satir[a.size()];
}

template <class C>
std::size_t levCekirdek(std::basic_string_view<C> a, std::basic_string_view<C> b, std::size_t sinir,
                        std::vector<std::size_t>& yedekSatir) {
  std::size_t bas = 0;
  while (bas < a.size() && bas < b.size() && a[bas] == b[bas]) ++bas;
  // Common ends do not change the distance: "kitap" and "kitaplar" shrink to "" and "lar", which
  // gives 3.
  a.remove_prefix(bas);
  b.remove_prefix(bas);
  while (!a.empty() && !b.empty() && a.back() == b.back()) {
    a.remove_suffix(1);
    b.remove_suffix(1);
  }
  // The shorter text becomes the pattern, which keeps the row short and lets more pairs fit in 64
  // bits. The distance is symmetric, so the swap is free.
  if (a.size() > b.size()) std::swap(a, b);
  if (a.empty()) return b.size();
  if (b.size() - a.size() > sinir) return b.size() - a.size();
  // Only the char instance may take this path: the bit table has 128 entries, and levHesapla
  // passes char views only when both texts are ASCII.
  if constexpr (sizeof(C) == 1) {
    if (a.size() <= 64) return levBitli(a, b, sinir);
  }
  std::array<std::size_t, LevHesap::kisaSinir + 1> yigin;
  std::size_t* satir = yigin.data();
  if (a.size() + 1 > yigin.size()) {
    yedekSatir.resize(a.size() + 1);
    satir = yedekSatir.data();
  }
  return levSatirli(a, b, sinir, satir);
}

std::size_t levHesapla(std::string_view a, std::string_view b, std::size_t sinir,
                       std::u16string& a16, std::u16string& b16, std::vector<std::size_t>& satir) {
  if (asciiMi(a) && asciiMi(b)) return levCekirdek(a, b, sinir, satir);
  std::array<char16_t, LevHesap::kisaSinir> yiginA;
  std::array<char16_t, LevHesap::kisaSinir> yiginB;
  char16_t* ha = yiginA.data();
  char16_t* hb = yiginB.data();
  // UTF-16 never needs more units than UTF-8 needs bytes, so the byte length decides between the
  // stack and the given buffer.
  if (a.size() > yiginA.size()) {
    a16.resize(a.size());
    ha = a16.data();
  }
  if (b.size() > yiginB.size()) {
    b16.resize(b.size());
    hb = b16.data();
  }
  const std::size_t na = utf16Yaz(a, ha);
  const std::size_t nb = utf16Yaz(b, hb);
  return levCekirdek(std::u16string_view(ha, na), std::u16string_view(hb, nb), sinir, satir);
}

// Next maximal digit run from `pos`, or an empty view at the end.
std::string_view rakamDizisi(std::string_view s, std::size_t& pos) noexcept {
  while (pos < s.size() && !(s[pos] >= '0' && s[pos] <= '9')) ++pos;
  const std::size_t bas = pos;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
  return s.substr(bas, pos - bas);
}

bool kelimeHarfi(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool kelimeBasi(std::string_view s, std::size_t i) noexcept { return i == 0 || !kelimeHarfi(s[i - 1]); }
bool kelimeSonu(std::string_view s, std::size_t i) noexcept { return i == s.size() || !kelimeHarfi(s[i]); }

// Length of `parca` at `i`, or 0.
std::size_t varsa(std::string_view s, std::size_t i, std::string_view parca) noexcept {
  // `i` must not exceed s.size(), or compare throws inside a noexcept function and the program
  // ends. Callers only move past text already matched.
  return s.compare(i, parca.size(), parca) == 0 ? parca.size() : 0;
}

// "il/ilce [kurum] mudurlugu" as a whole phrase at `i`: its length, or 0.
std::size_t mudurlukIfadesi(std::string_view s, std::size_t i) noexcept {
  static constexpr std::array<std::string_view, 4> kurumlar{"milli egitim", "tarim ve orman", "saglik",
                                                           "kultur ve turizm"};
  // The space in "il " keeps it from matching "ilce". For "il saglik mudurlugu" the result is 3 +
  // 6 + 10 = 19.
  for (const std::string_view il : {"il ", "ilce "}) {
    if (varsa(s, i, il) == 0) continue;
    const std::size_t sonra = i + il.size();
    for (const auto kurum : kurumlar) {
      if (varsa(s, sonra, kurum) == 0) continue;
      const std::size_t p = sonra + kurum.size();
      if (const std::size_t n = varsa(s, p, " mudurlugu"); n > 0 && kelimeSonu(s, p + n)) return p + n - i;
    }
    if (const std::size_t n = varsa(s, sonra, "mudurlugu"); n > 0 && kelimeSonu(s, sonra + n)) {
      return sonra + n - i;
    }
  }
  return 0;
}

std::size_t kurumKelimesi(std::string_view s, std::size_t i) noexcept {
  static constexpr std::array<std::string_view, 6> kelimeler{"mudurlugu", "valiligi", "kaymakamligi",
                                                            "baskanligi", "mem", "ubm"};
  for (const auto k : kelimeler) {
    if (const std::size_t n = varsa(s, i, k); n > 0 && kelimeSonu(s, i + n)) return n;
  }
  return 0;
}

// Replaces every whole-word match of `bul` with a space.
template <class F>
std::string kelimeSil(std::string_view s, F bul) {
  std::string sonuc;
  sonuc.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    // The word start is judged in the source text, not in the output, and the space put in place
    // of a match keeps its neighbours apart.
    const std::size_t n = kelimeBasi(s, i) ? bul(s, i) : 0;
    if (n > 0) {
      sonuc += ' ';
      i += n;
    } else {
      sonuc += s[i++];
    }
  }
  return sonuc;
}

}  // namespace

// Long texts use the object's own buffers, which stay allocated between calls, so one object must
// not be used by two threads at once.
std::size_t LevHesap::lev(std::string_view a, std::string_view b, std::size_t sinir) {
  return levHesapla(a, b, sinir, a16_, b16_, satir_);
}

std::size_t lev(std::string_view a, std::string_view b, std::size_t sinir) {
  std::u16string a16;
  std::u16string b16;
  std::vector<std::size_t> satir;
  return levHesapla(a, b, sinir, a16, b16, satir);
}

double sim(std::string_view a, std::string_view b) {
  if (a == b) return 1;
  const std::size_t uzun = std::max(utf16Uzunluk(a), utf16Uzunluk(b));
  if (uzun == 0) return 1;
  return 1 - static_cast<double>(lev(a, b)) / static_cast<double>(uzun);
}

// A result at or above `esik` equals plain sim. Below it the value may be higher than plain sim's,
// but it stays under `esik`.
double sim(std::string_view a, std::string_view b, double esik) {
  if (a == b) return 1;
  const std::size_t uzun = std::max(utf16Uzunluk(a), utf16Uzunluk(b));
  if (uzun == 0) return 1;
  const auto L = static_cast<double>(uzun);
  const auto yeter = [&](std::size_t d) { return 1 - static_cast<double>(d) / L >= esik; };
  if (!yeter(0)) return sim(a, b);  // nothing reaches the threshold
  // The largest distance that still reaches the threshold, found from an
  // estimate and checked with the very expression sim uses.
  const double tahmin = std::floor((1 - esik) * L);
  // Rounding can put the estimate off by one: for 10 units and 0.9 the floor gives 0, yet 1 - 1/10
  // passes, so the loops raise it to 1.
  std::size_t sinir = tahmin <= 0 ? 0 : tahmin >= L ? uzun : static_cast<std::size_t>(tahmin);
  while (sinir > 0 && !yeter(sinir)) --sinir;
  while (sinir < uzun && yeter(sinir + 1)) ++sinir;
  return 1 - static_cast<double>(lev(a, b, sinir)) / L;
}

bool rakamFarkliAnahtar(std::string_view x, std::string_view y) noexcept {
  std::size_t px = 0;
  std::size_t py = 0;
  std::string_view rx = rakamDizisi(x, px);
  std::string_view ry = rakamDizisi(y, py);
  // A key without digits is no conflict. Once both have some, the runs must agree in order and
  // number, compared as text, so "5" and "05" differ.
  if (rx.empty() || ry.empty()) return false;
  while (rx == ry) {
    if (rx.empty()) return false;
    rx = rakamDizisi(x, px);
    ry = rakamDizisi(y, py);
  }
  return true;
}

bool rakamFarkli(std::string_view a, std::string_view b) { return rakamFarkliAnahtar(norm(a), norm(b)); }

namespace {

// Every removal ends with one of these whole words, and most names have
// none: one pass over the words settles it.
bool kokDegisebilir(std::string_view anahtar) noexcept {
  for (std::size_t i = 0; i < anahtar.size();) {
    if (!kelimeHarfi(anahtar[i])) {
      ++i;
      continue;
    }
    std::size_t son = i;
    while (son < anahtar.size() && kelimeHarfi(anahtar[son])) ++son;
    const std::string_view kelime = anahtar.substr(i, son - i);
    // These words must stay in step with kurumKelimesi: a word added only there would leave
    // adKokunu returning such keys unchanged.
    if (kelime == "mudurlugu" || kelime == "valiligi" || kelime == "kaymakamligi" || kelime == "baskanligi" ||
        kelime == "mem" || kelime == "ubm") {
      return true;
    }
    i = son;
  }
  return false;
}

}  // namespace

std::string adKokunu(std::string_view anahtar) {
  if (!kokDegisebilir(anahtar)) return std::string(anahtar);
  // Whole phrases go first. Were "mudurlugu" removed alone, "ankara il saglik mudurlugu" would
  // keep "ankara il saglik" instead of "ankara".
  const std::string ilkTur = kelimeSil(anahtar, mudurlukIfadesi);
  const std::string ikinci = kelimeSil(ilkTur, kurumKelimesi);
  std::string kok;
  kok.reserve(ikinci.size());
  for (const char c : ikinci) {
    if (c == ' ' && (kok.empty() || kok.back() == ' ')) continue;
    kok += c;
  }
  if (!kok.empty() && kok.back() == ' ') kok.pop_back();
  return kok;
}

double adBenzerAnahtar(std::string_view x, std::string_view y) {
  if (x.empty() || y.empty()) return 0;
  double puan = sim(x, y);
  if (kokDegisebilir(x) || kokDegisebilir(y)) {
    const std::string kx = adKokunu(x);
    const std::string ky = adKokunu(y);
    // Empty roots are left out, or "valiligi" and "kaymakamligi" would score 1. "ankara valiligi"
    // and "ankara" rise from 0.4 to 1.
    if (!kx.empty() && !ky.empty() && (kx != x || ky != y)) puan = std::max(puan, sim(kx, ky));
  }
  // Applied last, so equal roots cannot lift the score past it: "lise 1" and "lise 2" fall from
  // about 0.83 to 0.6.
  if (rakamFarkliAnahtar(x, y)) puan = std::min(puan, 0.6);
  return puan;
}

double adBenzer(std::string_view a, std::string_view b) { return adBenzerAnahtar(norm(a), norm(b)); }

}  // namespace drv
