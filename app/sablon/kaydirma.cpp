/*
 * Rewrites the row and column parts of cell references inside formula text and copies the rest
 * unchanged. hucreOku parses one cell, and refOku joins two into a range and turns down function
 * names. tara walks a formula, decides by string literal and sheet qualifier which references
 * count, and hands those to uygula, which asks a callable for the new position and writes through
 * Yazici. refKay and formulKay run simpler loops over the same parser and writer. References must
 * reach Yazici from left to right, since it remembers only how far the source has been copied.
 */
#include "app/sablon/kaydirma.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <type_traits>

namespace drv {

namespace {

constexpr std::uint32_t SON_SATIR = 1048576;
// An exclusive bound for 0-based columns, so 16383 (XFD) is the last; only Tasi checks it, while
// hucreOku accepts any three capital letters.
constexpr std::int64_t SON_SUTUN = 16384;

bool buyuk(char c) { return c >= 'A' && c <= 'Z'; }
bool rakam(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as letters so that a UTF-8 name such as "Öğrenci" stays one run; the
// cast is needed where char is signed.
bool harf(char c) { return buyuk(c) || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80; }
// Characters of a name, a number or a cell reference: a reference never
// starts inside such a run.
bool kelime(char c) { return harf(c) || rakam(c) || c == '_' || c == '.' || c == '$'; }

// One cell reference: `son` is one past it, `satirBas` where its row digits
// begin (the text before them is copied as it is).
struct Hucre {
  std::size_t bas = 0;
  std::size_t satirBas = 0;
  std::size_t son = 0;
  std::uint32_t satir = 0;
  std::uint32_t sutun = 0;  // 0-based
  bool mutlak = false;
  bool sutunMutlak = false;
};

std::optional<Hucre> hucreOku(std::string_view s, std::size_t i) {
  Hucre h;
  h.bas = i;
  if (i < s.size() && s[i] == '$') {
    h.sutunMutlak = true;
    ++i;
  }
  const std::size_t harfBas = i;
  while (i < s.size() && buyuk(s[i]) && i - harfBas < 4) ++i;
  // The loop above takes up to four letters, so a fourth one is seen and refused here.
  if (i == harfBas || i - harfBas > 3) return std::nullopt;
  // Base 26 without a zero digit: "AB" gives 1 * 26 + 2 = 28, and the decrement below makes it
  // column 27.
  for (std::size_t j = harfBas; j < i; ++j) h.sutun = h.sutun * 26 + static_cast<std::uint32_t>(s[j] - 'A' + 1);
  --h.sutun;
  if (i < s.size() && s[i] == '$') {
    h.mutlak = true;
    ++i;
  }
  h.satirBas = i;
  while (i < s.size() && rakam(s[i]) && i - h.satirBas < 8) ++i;
  // A leading zero or a ninth digit refuses the cell; eight digits fit in 32 bits, so from_chars
  // cannot overflow.
  if (i == h.satirBas || s[h.satirBas] == '0' || (i < s.size() && rakam(s[i]))) return std::nullopt;
  std::from_chars(s.data() + h.satirBas, s.data() + i, h.satir);
  if (h.satir > SON_SATIR) return std::nullopt;
  h.son = i;
  return h;
}

enum class Konum { tek, bas, son };

// Builds the result only when something changes: copies the text between
// rewritten row numbers.
class Yazici {
 public:
  explicit Yazici(std::string_view s) : s_(s) {}

  void satir(const Hucre& h, std::uint64_t yeni) {
    // An unchanged row leaves kopya_ alone, and its text goes out with the next copied stretch.
    if (yeni == h.satir) return;
    out_.append(s_, kopya_, h.satirBas - kopya_);
    char tampon[24];
    const auto son = std::to_chars(tampon, tampon + sizeof tampon, yeni).ptr;
    out_.append(tampon, son);
    kopya_ = h.son;
  }

  // The whole reference replaced.
  void hucre(const Hucre& h, std::string_view yeni) {
    out_.append(s_, kopya_, h.bas - kopya_);
    out_.append(yeni);
    kopya_ = h.son;
  }

  std::string bitir() {
    // Each rewrite sets kopya_ to the end of a cell, which is above 0, so 0 means that nothing
    // changed.
    if (kopya_ == 0) return std::string(s_);
    out_.append(s_, kopya_);
    return std::move(out_);
  }

 private:
  std::string_view s_;
  std::string out_;
  std::size_t kopya_ = 0;
};

// With at = 5 and k = 2, row 5 becomes 7 and A1:A4 becomes A1:A6, while a single A4 stays. The sum
// is made in 64 bits so that it cannot wrap.
struct Kaydir {
  std::uint32_t at;
  std::uint32_t k;
  std::uint64_t operator()(const Hucre& h, Konum konum) const {
    if (h.satir >= at) return std::uint64_t{h.satir} + k;
    if (konum == Konum::son && at > 1 && h.satir == at - 1) return std::uint64_t{h.satir} + k;
    return h.satir;
  }
};

// A reference, single or range, starting at `i`.
struct Ref {
  Hucre a;
  std::optional<Hucre> b;
  std::size_t son() const { return b ? b->son : a.son; }
};

std::optional<Ref> refOku(std::string_view s, std::size_t i) {
  const auto a = hucreOku(s, i);
  if (!a) return std::nullopt;
  Ref r{*a, std::nullopt};
  // When no cell follows the colon, the first cell stands alone and the colon stays plain text.
  if (a->son < s.size() && s[a->son] == ':') r.b = hucreOku(s, a->son + 1);
  const std::size_t son = r.son();
  if (son < s.size()) {
    const char c = s[son];
    // "LOG10(" parses as column LOG, row 10; only the character after it shows that it is a
    // function.
    if (harf(c) || rakam(c) || c == '_' || c == '(' || c == '[') return std::nullopt;
  }
  return r;
}

// Moves the relative parts of a reference by rows and columns; one that
// leaves the sheet becomes #REF! as a spreadsheet program does.
struct Tasi {
  std::int64_t dSatir;
  std::int64_t dSutun;
  void operator()(Yazici& y, const Hucre& h) const {
    const std::int64_t satir = h.mutlak ? h.satir : std::int64_t{h.satir} + dSatir;
    const std::int64_t sutun = h.sutunMutlak ? h.sutun : std::int64_t{h.sutun} + dSutun;
    if ((satir == h.satir && sutun == h.sutun)) return;
    // Each end of a range is tested by itself, so A1:B5 moved up one row becomes #REF!:B4. The
    // signed type lets a position before the first row or column show up here instead of wrapping.
    if (satir < 1 || satir > SON_SATIR || sutun < 0 || sutun >= SON_SUTUN) {
      y.hucre(h, "#REF!");
      return;
    }
    std::string yeni = h.sutunMutlak ? "$" : "";
    std::string harfler;
    // The reverse of the sum in hucreOku: column 27 starts with c = 28, which gives B, then c = 1
    // gives A, so "AB".
    for (std::int64_t c = sutun + 1; c > 0; c = (c - 1) / 26) harfler.insert(harfler.begin(), static_cast<char>('A' + (c - 1) % 26));
    yeni += harfler;
    if (h.mutlak) yeni += '$';
    yeni += std::to_string(satir);
    y.hucre(h, yeni);
  }
};

template <class Satir>
void uygula(Yazici& y, const Ref& r, const Satir& yeni) {
  // Tasi can change the column too, so it writes the whole cell itself; the other callables return
  // only a row.
  if constexpr (std::is_same_v<Satir, Tasi>) {
    yeni(y, r.a);
    if (r.b) yeni(y, *r.b);
  } else if (!r.b) {
    y.satir(r.a, yeni(r.a, Konum::tek));
  } else {
    y.satir(r.a, yeni(r.a, Konum::bas));
    y.satir(*r.b, yeni(*r.b, Konum::son));
  }
}

// The formula walk that knows string literals and sheet qualifiers.
// `sayfadan(ad)` says whether a reference qualified with sheet `ad` is
// rewritten, `sade` whether an unqualified one is; `yeni` gives each row.
template <class Sayfadan, class Satir>
std::string tara(std::string_view s, const Sayfadan& sayfadan, bool sade, const Satir& yeni) {
  Yazici y(s);
  const std::size_t n = s.size();
  // After "!" at `i`: the qualified reference, when there is one.
  auto nitelikli = [&](std::size_t i, bool uygun) {
    const auto r = refOku(s, i);
    // With no reference after "!", the walk goes on at the same place, and the `once` test below
    // keeps that text from counting as unqualified. A reference that is not to be rewritten is
    // still stepped over.
    if (!r) return i;
    if (uygun) uygula(y, *r, yeni);
    return r->son();
  };
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '"') {
      // Two quotes in a row are one quote inside the literal; an unclosed literal takes the rest
      // of the text.
      for (++i; i < n; ++i) {
        if (s[i] != '"') continue;
        if (i + 1 < n && s[i + 1] == '"') {
          ++i;
          continue;
        }
        break;
      }
      ++i;
      continue;
    }
    if (c == '\'') {
      // The name between the quotes; a doubled quote inside stands for one.
      bool ikili = false;
      std::size_t j = i + 1;
      for (; j < n; ++j) {
        if (s[j] != '\'') continue;
        if (j + 1 < n && s[j + 1] == '\'') {
          ikili = true;
          ++j;
          continue;
        }
        break;
      }
      std::string_view ad = s.substr(i + 1, std::min(j, n) - i - 1);
      // Declared outside the branch because `ad` may view it until sayfadan is called.
      std::string cozulmus;
      if (ikili) {
        for (std::size_t k = 0; k < ad.size(); ++k) {
          cozulmus += ad[k];
          if (ad[k] == '\'') ++k;
        }
        ad = cozulmus;
      }
      if (j + 1 < n && s[j + 1] == '!') {
        // "[1]Sayfa" names a sheet of another workbook.
        const bool dis = !ad.empty() && ad.front() == '[';
        i = nitelikli(j + 2, !dis && sayfadan(ad));
      } else {
        i = j + 1;
      }
      continue;
    }
    if (!kelime(c)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && kelime(s[j])) ++j;
    const std::string_view ad = s.substr(i, j - i);
    // A run that starts with a digit or holds "$" is not taken as a sheet name, and a reference
    // after its "!" stays unchanged.
    if (j < n && s[j] == '!' && !rakam(ad.front()) && ad.find('$') == std::string_view::npos) {
      const bool dis = i > 0 && s[i - 1] == ']';
      i = nitelikli(j + 1, !dis && sayfadan(ad));
      continue;
    }
    const char once = i > 0 ? s[i - 1] : '\0';
    if (once != '!' && once != '\'') {
      if (const auto r = refOku(s, i)) {
        if (sade) uygula(y, *r, yeni);
        // Stepping past the whole range keeps its second cell from being read again as a single
        // reference.
        i = r->son();
        continue;
      }
    }
    // The whole run is skipped, so the A1 inside "veriA1" is not found.
    i = j;
  }
  return y.bitir();
}

}  // namespace

std::string refKay(std::string_view s, std::uint32_t at, std::uint32_t k) {
  Yazici y(s);
  const Kaydir kaydir{at, k};
  for (std::size_t i = 0; i < s.size();) {
    const char once = i > 0 ? s[i - 1] : '\0';
    if ((s[i] == '$' || buyuk(s[i])) && !kelime(once)) {
      if (const auto h = hucreOku(s, i)) {
        // Both ends of a range count as single cells, so with at = 5 "A1:B4" does not grow here,
        // unlike in formulKay.
        y.satir(*h, kaydir(*h, Konum::tek));
        i = h->son;
        continue;
      }
    }
    ++i;
  }
  return y.bitir();
}

std::string formulKay(std::string_view s, std::uint32_t at, std::uint32_t k) {
  Yazici y(s);
  const Kaydir kaydir{at, k};
  for (std::size_t i = 0; i < s.size();) {
    const char once = i > 0 ? s[i - 1] : '\0';
    if ((s[i] != '$' && !buyuk(s[i])) || buyuk(once) || rakam(once) || once == '$') {
      ++i;
      continue;
    }
    const auto a = hucreOku(s, i);
    if (!a) {
      ++i;
      continue;
    }
    if (a->son < s.size() && s[a->son] == ':') {
      if (const auto b = hucreOku(s, a->son + 1)) {
        uygula(y, Ref{*a, *b}, kaydir);
        i = b->son;
        continue;
      }
    }
    const char sonra = a->son < s.size() ? s[a->son] : '\0';
    // A colon with no cell on its other side, as in "A:B7", leaves the cell unchanged.
    if (once != ':' && sonra != ':' && sonra != '(') y.satir(*a, kaydir(*a, Konum::tek));
    i = a->son;
  }
  return y.bitir();
}

std::string fkS(std::string_view formul, std::uint32_t at, std::uint32_t k, std::string_view sayfaAdi,
                bool kendiSayfasi) {
  if (k == 0) return std::string(formul);
  return tara(
      formul, [&](std::string_view ad) { return ad == sayfaAdi; }, kendiSayfasi, Kaydir{at, k});
}

std::string satirFormulu(std::string_view formul, std::uint32_t kaynakSatir, std::uint32_t yeniSatir) {
  return tara(
      formul, [](std::string_view) { return false; }, true,
      [&](const Hucre& h, Konum) -> std::uint64_t {
        // Each end of a range is judged alone: from row 7 to row 9, "C7:D$7" becomes "C9:D$7".
        return !h.mutlak && h.satir == kaynakSatir ? yeniSatir : h.satir;
      });
}

std::string formulTasi(std::string_view formul, std::int64_t dSatir, std::int64_t dSutun,
                       std::string_view sayfaAdi) {
  if (dSatir == 0 && dSutun == 0) return std::string(formul);
  return tara(
      formul, [&](std::string_view ad) { return !sayfaAdi.empty() && ad == sayfaAdi; }, true, Tasi{dSatir, dSutun});
}

std::string satirlariTasi(std::string_view formul, std::uint32_t ilk, std::uint32_t son, std::uint32_t o,
                          std::string_view sayfaAdi) {
  if (o == 0) return std::string(formul);
  return tara(
      formul, [&](std::string_view ad) { return ad == sayfaAdi; }, true,
      [&](const Hucre& h, Konum) -> std::uint64_t {
        // With ilk = 5, son = 7 and o = 3, A5:A10 becomes A8:A10, because only its first row lies
        // in the block.
        return h.satir >= ilk && h.satir <= son ? std::uint64_t{h.satir} + o : h.satir;
      });
}

}  // namespace drv
