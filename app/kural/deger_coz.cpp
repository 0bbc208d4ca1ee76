/*
 * Resolves a validation formula by trying readings in a fixed order (number, quoted text, DATE
 * call, reference, defined name) and taking the first that fits. A reference passes through
 * basvuru, which splits off the sheet, parses the range and copies the stored cells; a name sends
 * degerCoz back into itself with the name's text, one level deeper. Helpers answer nullopt for
 * "not this kind of text, try the next reading", while an empty CozulenDeger means the search is
 * over and there is no value. Nothing is kept between calls.
 */
#include "app/kural/deger_coz.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/kural/deger_oku.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/a1.hpp"
#include "lib/text/decimal.hpp"

namespace drv {

namespace {

// Both limits are 0-based indexes, one less than the counts; yalnizSatir adds the one back because
// written rows start at 1.
constexpr std::uint32_t SON_SATIR = lib::text::k_max_rows - 1;
constexpr std::uint32_t SON_SUTUN = lib::text::k_max_columns - 1;

// Folds ASCII letters only, so sheet and defined names that differ in the case of a letter such as
// "Ş" do not match.
char kucuk(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool esitHarf(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return kucuk(x) == kucuk(y); });
}

GorunumHucresi sayiHucresi(double x) {
  GorunumHucresi h;
  h.tur = GorunumHucresi::Tur::sayi;
  h.sayi = x;
  return h;
}

// An empty cell adds no value, so the caller's bos() is true for it just as for a formula that
// resolved to nothing.
CozulenDeger tek(GorunumHucresi h) {
  CozulenDeger d;
  if (h.dolu()) d.degerler.push_back(std::move(h));
  return d;
}

// "text" with "" for a quote inside.
std::optional<std::string> tirnakli(std::string_view s) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] == '"') {
      // A quote inside must be the first of a pair, and the pair may not use up the closing quote:
      // "a""b" gives a"b, but "a"" fails because the second quote of its pair is the last
      // character.
      if (i + 2 >= s.size() || s[i + 1] != '"') return std::nullopt;
      ++i;
    }
    out += s[i];
  }
  return out;
}

// DATE(y, m, d) with whole arguments; months and days beyond their range
// roll over as in spreadsheet programs.
std::optional<double> tarihFormulu(std::string_view s) {
  // Seven characters are the five of "date(", one of content and the closing bracket; the next
  // line strips the first five and the last.
  if (s.size() < 7 || !esitHarf(s.substr(0, 5), "date(") || s.back() != ')') return std::nullopt;
  s = s.substr(5, s.size() - 6);
  double arg[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t son = i < 2 ? s.find_first_of(",;") : s.size();
    if (son == std::string_view::npos) return std::nullopt;
    const std::optional<double> v = lib::text::parse_decimal(jsKirp(s.substr(0, son)));
    // The bound keeps large arguments out of the casts to long and the month arithmetic below.
    if (!v || std::fabs(*v) > 1e6) return std::nullopt;
    arg[i] = std::trunc(*v);
    s = i < 2 ? s.substr(son + 1) : std::string_view();
  }
  long yil = static_cast<long>(arg[0]);
  // Years 0 to 1899 count from 1900, so DATE(24, 1, 1) falls in 1924.
  if (yil >= 0 && yil < 1900) yil += 1900;
  const long ay0 = static_cast<long>(arg[1]) - 1;
  // Division that rounds down, so months below 1 go back whole years: month 14 has ay0 = 13 and
  // gives February of the next year; month 0 has ay0 = -1 and gives December of the year before.
  yil += ay0 >= 0 ? ay0 / 12 : -((11 - ay0) / 12);
  const int ay = static_cast<int>(((ay0 % 12) + 12) % 12) + 1;
  // The day is added to the serial of the month's first day, so day 0 is the last day of the month
  // before and day 31 of April is 1 May.
  return gunSeri(yil, ay, 1) + arg[2] - 1;
}

// "Sayfa!A1", "'Sayfa 1'!A1:B9" → the sheet name (empty when unqualified)
// and the reference; nothing when the quotes do not close.
std::optional<std::pair<std::string, std::string_view>> sayfaAyir(std::string_view s) {
  if (s.starts_with('\'')) {
    std::string ad;
    for (std::size_t i = 1; i < s.size(); ++i) {
      if (s[i] != '\'') {
        ad += s[i];
        continue;
      }
      if (i + 1 < s.size() && s[i + 1] == '\'') {
        ad += '\'';
        ++i;
        continue;
      }
      // The first quote that is not doubled ends the name and must be followed directly by '!'.
      if (i + 1 >= s.size() || s[i + 1] != '!') return std::nullopt;
      return std::pair{ad, s.substr(i + 2)};
    }
    return std::nullopt;
  }
  // Unquoted names are split at the last '!', so what follows it goes to aralikOku whole.
  const std::size_t unlem = s.rfind('!');
  if (unlem == std::string_view::npos) return std::pair{std::string(), s};
  return std::pair{std::string(s.substr(0, unlem)), s.substr(unlem + 1)};
}

std::string_view dolarsiz(std::string_view s) { return s.starts_with('$') ? s.substr(1) : s; }

// "C" or "$C" → column; "7" or "$7" → 0-based row.
std::optional<std::uint32_t> yalnizSutun(std::string_view s) {
  const std::optional<int> c = lib::text::column_index(dolarsiz(s));
  if (!c || *c < 0 || *c > static_cast<int>(SON_SUTUN)) return std::nullopt;
  return static_cast<std::uint32_t>(*c);
}

std::optional<std::uint32_t> yalnizSatir(std::string_view s) {
  s = dolarsiz(s);
  // Digits alone, at most seven of them, so stoul below can neither fail to convert nor overflow.
  if (s.empty() || s.size() > 7 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const unsigned long r = std::stoul(std::string(s));
  if (r < 1 || r > SON_SATIR + 1) return std::nullopt;
  return static_cast<std::uint32_t>(r - 1);
}

// A cell, a range, a whole-column ("$A:$A") or whole-row ("2:5") range.
std::optional<HucreAraligi> aralikOku(std::string_view s) {
  if (const std::optional<lib::text::Range> a = lib::text::parse_range(s)) {
    return HucreAraligi{static_cast<std::uint32_t>(a->first.row), static_cast<std::uint32_t>(a->first.column),
                        static_cast<std::uint32_t>(a->last.row), static_cast<std::uint32_t>(a->last.column)};
  }
  const std::size_t iki = s.find(':');
  if (iki == std::string_view::npos) return std::nullopt;
  const std::string_view bas = s.substr(0, iki), son = s.substr(iki + 1);
  // The ends are put in order, so "C:A" reads like "A:C"; the row form below does the same.
  if (const auto c1 = yalnizSutun(bas), c2 = yalnizSutun(son); c1 && c2) {
    return HucreAraligi{0, std::min(*c1, *c2), SON_SATIR, std::max(*c1, *c2)};
  }
  if (const auto r1 = yalnizSatir(bas), r2 = yalnizSatir(son); r1 && r2) {
    return HucreAraligi{std::min(*r1, *r2), 0, std::max(*r1, *r2), SON_SUTUN};
  }
  return std::nullopt;
}

// An exact match on any sheet goes before one that ignores case, whatever their order in the
// workbook.
std::optional<std::size_t> sayfaBul(const FormulKitabi& kitap, std::string_view ad) {
  const auto& adlar = kitap.sayfaAdlari;
  for (std::size_t i = 0; i < adlar.size(); ++i) {
    if (adlar[i] == ad) return i;
  }
  for (std::size_t i = 0; i < adlar.size(); ++i) {
    if (esitHarf(adlar[i], ad)) return i;
  }
  return std::nullopt;
}

// The stored cells of the range, row by row; rows and columns the sheet
// does not hold are never visited.
CozulenDeger aralikDegerleri(const SayfaGorunumu& s, const HucreAraligi& a) {
  CozulenDeger d;
  // A single cell, also when written "A1:A1", leaves aralik false, whether or not the cell holds a
  // value.
  if (a.r1 == a.r2 && a.c1 == a.c2) {
    if (const GorunumHucresi* h = s.hucre(a.r1, a.c1)) return tek(*h);
    return d;
  }
  d.aralik = true;
  // The end is exclusive and cut to the stored rows; a range starting below them skips the loop
  // and comes back as an empty range, not as a failure.
  const std::size_t satirSonu = std::min<std::size_t>(a.r2 + std::size_t{1}, s.satirlar.size());
  for (std::size_t r = a.r1; r < satirSonu; ++r) {
    const auto& satir = s.satirlar[r];
    const std::size_t sutunSonu = std::min<std::size_t>(a.c2 + std::size_t{1}, satir.size());
    for (std::size_t c = a.c1; c < sutunSonu; ++c) {
      if (!satir[c].dolu()) continue;
      d.degerler.push_back(satir[c]);
      // Empty cells do not count towards the limit. A result cut here holds the first values in
      // row order and carries no sign of the cut.
      if (d.degerler.size() >= ARALIK_DEGER_SINIRI) return d;
    }
  }
  return d;
}

// nullopt says that the text is no reference, so degerCoz may still look it up as a name. An
// unknown or unreadable sheet gives an empty value instead, which ends the search.
std::optional<CozulenDeger> basvuru(std::string_view s, const FormulKitabi& kitap, std::size_t sayfa) {
  const auto ayrik = sayfaAyir(s);
  if (!ayrik) return std::nullopt;
  const std::optional<HucreAraligi> a = aralikOku(ayrik->second);
  if (!a) return std::nullopt;
  std::size_t hedef = sayfa;
  if (!ayrik->first.empty()) {
    const std::optional<std::size_t> bulunan = sayfaBul(kitap, ayrik->first);
    if (!bulunan) return CozulenDeger{};
    hedef = *bulunan;
  }
  const SayfaGorunumu* g = kitap.sayfa ? kitap.sayfa(hedef) : nullptr;
  if (!g) return CozulenDeger{};
  return aralikDegerleri(*g, *a);
}

// A name scoped to the sheet is returned at once, while the first workbook-wide one is held back
// until the list is through. Names scoped to another sheet are passed over.
const TanimliAd* adBul(const FormulKitabi& kitap, std::string_view ad, std::size_t sayfa) {
  const TanimliAd* genel = nullptr;
  for (const TanimliAd& t : kitap.adlar) {
    if (!esitHarf(t.ad, ad)) continue;
    if (t.sayfa == static_cast<long>(sayfa)) return &t;
    if (t.sayfa < 0 && !genel) genel = &t;
  }
  return genel;
}

}  // namespace

CozulenDeger degerCoz(std::string_view formul, const FormulKitabi& kitap, std::size_t sayfa, int derinlik) {
  std::string_view s = jsKirp(formul);
  if (s.starts_with('=')) s = jsKirp(s.substr(1));
  if (s.empty()) return {};
  if (const std::optional<double> x = lib::text::parse_decimal(s)) return tek(sayiHucresi(*x));
  if (std::optional<std::string> t = tirnakli(s)) {
    GorunumHucresi h;
    h.tur = GorunumHucresi::Tur::metin;
    h.metin = std::move(*t);
    return tek(std::move(h));
  }
  if (const std::optional<double> t = tarihFormulu(s)) return tek(sayiHucresi(*t));
  if (std::optional<CozulenDeger> d = basvuru(s, kitap, sayfa)) return std::move(*d);
  // Checked after the other readings, so at the deepest level a number or reference still resolves
  // and just another name is refused. This also ends names that refer to each other in a circle:
  // after four lookups the result is empty.
  if (derinlik >= AD_DERINLIGI) return {};
  // The name's text is read with the same `sayfa`, so an unqualified reference in it points to the
  // formula's sheet.
  if (const TanimliAd* ad = adBul(kitap, s, sayfa)) return degerCoz(ad->metin, kitap, sayfa, derinlik + 1);
  return {};
}

}  // namespace drv
