/*
 * Finds the header row of a sheet, names its columns, marks where data starts and picks the column
 * of item codes. analyze() runs a one-off Cozumleyici, which copies merged values into the empty
 * cells of their ranges, scores rows to choose the header, joins a second header row into it and
 * reads the columns from the result. Fills and joined texts go to an AnalizIzgarasi laid over the
 * shared grid, so each step sees what earlier ones wrote and the order in calistir() matters.
 * analyzeSrc() keeps the last result on the sheet; row keys and header signatures are derived from
 * a finished analysis.
 */
#include "app/analiz/analiz.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "app/metin/baslik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

using lib::workbook::Cell;
using lib::workbook::CellKind;
using lib::workbook::Range;

namespace {

const Cell bosHucre{};

}  // namespace

// ---------------------------------------------------------------------------
// AnalizIzgarasi

std::size_t AnalizIzgarasi::satirGenisligi(std::size_t r) const noexcept {
  if (!grid_ || r >= grid_->row_count()) return 0;
  std::size_t g = grid_->row(r).size();
  // The fill width is an upper bound: bosalt() does not lower it, so a column inside it can still
  // read as empty.
  if (r < dolguGenisligi_.size()) g = std::max<std::size_t>(g, dolguGenisligi_[r]);
  return g;
}

// Looks for a fill first, then in the grid. The width test spares a hash lookup right of the last
// fill. The reference may point into dolgular_, so it must not be used after bosalt() on that
// cell.
const Cell& AnalizIzgarasi::hucre(std::size_t r, std::size_t c) const noexcept {
  if (!grid_) return bosHucre;
  if (r < dolguGenisligi_.size() && c < dolguGenisligi_[r]) {
    const auto it = dolgular_.find(anahtar(r, c));
    if (it != dolgular_.end()) return it->second;
  }
  return grid_->at(r, c);
}

const Cell& AnalizIzgarasi::ham(std::size_t r, std::size_t c) const noexcept {
  return grid_ ? grid_->at(r, c) : bosHucre;
}

// The top bit of a text id says which pool holds it: 0x80000003 is text 3 of ek_, while an
// untagged id belongs to the sheet's pool. Ids of both pools must therefore stay below 0x80000000.
Deger AnalizIzgarasi::deger(const Cell& h) const {
  if (!metinler_) return {};
  if (h.kind == CellKind::text && (h.text & kendiMetni)) return Deger(ek_.get(h.text & ~kendiMetni));
  return drv::deger(h, *metinler_);
}

void AnalizIzgarasi::doldur(std::size_t r, std::size_t c, const Cell& h) {
  dolgular_[anahtar(r, c)] = h;
  if (dolguGenisligi_.size() <= r) dolguGenisligi_.resize(r + 1, 0);
  dolguGenisligi_[r] = std::max<std::uint32_t>(dolguGenisligi_[r], static_cast<std::uint32_t>(c + 1));
}

void AnalizIzgarasi::metinYaz(std::size_t r, std::size_t c, std::string_view metin) {
  doldur(r, c, Cell::of_text(ek_.add(metin) | kendiMetni));
}

void AnalizIzgarasi::bosalt(std::size_t r, std::size_t c) { dolgular_.erase(anahtar(r, c)); }

// Unpacks the map keys, with the row in the upper 32 bits and the column in the lower. The map has
// no fixed order, so sorting makes the result repeatable.
std::vector<AnalizIzgarasi::Dolgu> AnalizIzgarasi::dolgular() const {
  std::vector<Dolgu> liste;
  liste.reserve(dolgular_.size());
  for (const auto& [anahtar, hucre] : dolgular_) {
    liste.push_back({static_cast<std::uint32_t>(anahtar >> 32), static_cast<std::uint32_t>(anahtar), hucre});
  }
  std::sort(liste.begin(), liste.end(),
            [](const Dolgu& a, const Dolgu& b) { return a.r != b.r ? a.r < b.r : a.c < b.c; });
  return liste;
}

bool AnalizIzgarasi::doldurulmus(std::size_t r, std::size_t c) const noexcept {
  return r < dolguGenisligi_.size() && c < dolguGenisligi_[r] && dolgular_.count(anahtar(r, c)) > 0;
}

// ---------------------------------------------------------------------------
// analyze

namespace {

// JavaScript's ===: same kind and same value.
bool ayni(const Deger& a, const Deger& b) {
  if (a.tur() != b.tur()) return false;
  switch (a.tur()) {
    case Deger::Tur::bos: return true;
    case Deger::Tur::sayi: return a.sayi() == b.sayi();
    case Deger::Tur::metin: return a.metin() == b.metin();
    case Deger::Tur::mantiksal: return a.mantik() == b.mantik();
  }
  return false;
}

// Accepts an optional minus and at least one digit: "-12" passes, while "-", "+5" and "1.0" do
// not.
bool tamSayiMetni(std::string_view metin) {
  metin = jsKirp(metin);
  if (!metin.empty() && metin.front() == '-') metin.remove_prefix(1);
  if (metin.empty()) return false;
  return std::all_of(metin.begin(), metin.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// A value that carries an item code rather than a date.
bool kodDegeri(const Deger& d) {
  if (d.sayi_mi()) {
    // String(x) has the code shape exactly for fractions written without an
    // exponent and without a sign; from 100 on a number is an amount.
    const double x = d.sayi();
    // 3.2 is taken as a code; 3 fails for being whole, 120.5 for its size and -1.5 for its sign.
    return x >= 1e-6 && x < 100 && std::trunc(x) != x;
  }
  const std::string metin = metne(d);
  return !kodBicimi(metin).empty() && !tarihBicimi(metin);
}

// One merged range filled into the analysis grid, with the cells it filled.
struct Dolgu {
  Range alan;
  // Holds just the cells this range filled, so undoing it leaves alone cells that had their own
  // value.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> hucreler;
  bool kapsar = false;  // marks its cells right of the first column as merge-covered
  bool acik = true;     // its fills are still in the grid
};

// Holds the state of one analysis. calistir() is for a single call, as it moves aoa_ into the
// result. The merges are kept by reference and must outlive the object.
class Cozumleyici {
 public:
  Cozumleyici(const lib::workbook::Grid& grid, const lib::workbook::TextPool& metinler,
              const std::vector<Range>& merges)
      : aoa_(grid, metinler), merges_(merges) {}

  Analiz calistir(const AnalizSecenegi& secenek);

 private:
  std::size_t satirlar() const { return aoa_.satirSayisi(); }

  // Fills the ranges starting in rows [ilk, son]; returns the first new index.
  std::size_t doldur(std::uint32_t ilk, std::uint32_t son) {
    const std::size_t bas = dolgular_.size();
    const std::size_t R = satirlar(), C = aoa_.sutunSayisi();
    for (const Range& m : merges_) {
      if (m.first_row < ilk || m.first_row > son) continue;
      // Ranges that start outside the grid or have reversed ends are ignored. Past this check R
      // and C are above zero, so R - 1 and C - 1 below cannot wrap.
      if (m.first_row >= R || m.first_column >= C || m.last_row < m.first_row ||
          m.last_column < m.first_column)
        continue;
      // The range is recorded even when its first cell is empty and nothing gets filled, because
      // sutunlar() still uses its extent.
      Dolgu d{m, {}, false, true};
      const Cell sol = aoa_.hucre(m.first_row, m.first_column);
      if (!sol.is_empty()) {
        const std::uint32_t sonR = static_cast<std::uint32_t>(std::min<std::size_t>(m.last_row, R - 1));
        const std::uint32_t sonC = static_cast<std::uint32_t>(std::min<std::size_t>(m.last_column, C - 1));
        for (std::uint32_t r = m.first_row; r <= sonR; ++r)
          for (std::uint32_t c = m.first_column; c <= sonC; ++c)
            if (aoa_.hucre(r, c).is_empty()) {
              aoa_.doldur(r, c, sol);
              d.hucreler.emplace_back(r, c);
            }
      }
      dolgular_.push_back(std::move(d));
    }
    return bas;
  }

  void bosalt(Dolgu& d) {
    if (!d.acik) return;
    for (const auto& [r, c] : d.hucreler) aoa_.bosalt(r, c);
    d.acik = false;
  }

  // The header score of a row: named cells, capped by distinct values (as
  // text). Numbers are written out only when that can change the count.
  std::size_t puan(std::size_t r) const {
    // A title merged over five columns gives five named cells but one distinct text, so it scores
    // 1, while four different headers score 4. Numbers are not named cells, yet they add to the
    // distinct count.
    const std::size_t g = aoa_.satirGenisligi(r);
    std::size_t adli = 0;
    std::vector<std::string_view> metinler;
    std::vector<double> sayilar;
    for (std::size_t c = 0; c < g; ++c) {
      const Deger d = aoa_.deger(r, c);
      switch (d.tur()) {
        case Deger::Tur::bos: continue;
        case Deger::Tur::sayi:
          // NaN is filed as text because it would break the ordering std::sort needs.
          if (std::isnan(d.sayi()))
            metinler.push_back("NaN");
          else
            sayilar.push_back(d.sayi());
          continue;
        case Deger::Tur::metin: metinler.push_back(d.metin()); break;
        case Deger::Tur::mantiksal: metinler.push_back(d.mantik() ? "true" : "false"); break;
      }
      if (!bosMu(d) && !num(d)) ++adli;
    }
    if (adli <= 1) return adli;
    std::sort(metinler.begin(), metinler.end());
    metinler.erase(std::unique(metinler.begin(), metinler.end()), metinler.end());
    std::size_t farkli = metinler.size();
    if (farkli < adli && !sayilar.empty()) {
      std::sort(sayilar.begin(), sayilar.end());
      sayilar.erase(std::unique(sayilar.begin(), sayilar.end()), sayilar.end());
      for (double x : sayilar) {
        const std::string yazi = metne(Deger(x));
        // A number written like a text already present, such as 5 beside "5", counts once. The
        // search needs metinler sorted.
        if (!std::binary_search(metinler.begin(), metinler.end(), std::string_view(yazi))) ++farkli;
      }
    }
    return std::min(adli, farkli);
  }

  // Walks down rows [ilk, son]; stops at the first row below a best of 3 or more.
  long ara(std::size_t ilk, std::size_t son) const {
    // Scores 1, 4, 6, 2, 9 give the third row: 6 replaces 4, and 2 ends the walk before 9 is seen.
    // Equal scores keep the upper row; -1 means no row reached 3.
    long bulunan = -1;
    std::size_t enIyi = 0;
    for (std::size_t r = ilk; r <= son && r < satirlar(); ++r) {
      const std::size_t k = puan(r);
      if (enIyi >= 3 && k < enIyi) break;
      if (k >= 3 && k > enIyi) {
        enIyi = k;
        bulunan = static_cast<long>(r);
      }
    }
    return bulunan;
  }

  bool altBaslik(std::size_t h) const;
  void sutunlar(Analiz& a, std::size_t h) const;
  std::optional<std::uint32_t> anahtarSutunu(const Analiz& a) const;

  AnalizIzgarasi aoa_;
  const std::vector<Range>& merges_;
  std::vector<Dolgu> dolgular_;
};

// Tells a second header row from data. A number or item code in the row means data. Otherwise it
// needs two filled cells, one that differs from the header above it, and a link to the header: an
// equal cell, a blank above, or a header repeated from the left. "Ad, Kız, Erkek" under "Ad, Sayı,
// Sayı" passes; "Ali, Ankara" under "Ad, Şehir" has no link and stays data.
bool Cozumleyici::altBaslik(std::size_t h) const {
  const std::size_t n = h + 1;
  if (n >= satirlar()) return false;
  const std::size_t g = std::max(aoa_.satirGenisligi(h), aoa_.satirGenisligi(n));
  bool farkli = false, baglanti = false;
  std::size_t metinler = 0;
  for (std::size_t c = 0; c < g; ++c) {
    const Deger alt = aoa_.deger(n, c);
    if (alt.bos()) continue;
    if (num(alt)) return false;
    const std::string metin = metne(alt);
    if (!kodBicimi(metin).empty() && !tarihBicimi(metin)) return false;
    ++metinler;
    const Deger ust = aoa_.deger(h, c);
    if (!ayni(alt, ust)) farkli = true;
    if (ayni(alt, ust) || bosMu(ust)) baglanti = true;
    // Under a header merged across columns.
    if (c > 0 && !ayni(alt, ust) && ayni(ust, aoa_.deger(h, c - 1))) baglanti = true;
  }
  return farkli && metinler >= 2 && baglanti;
}

void Cozumleyici::sutunlar(Analiz& a, std::size_t h) const {
  // Columns right of the first one of a merged range covering the header row.
  std::vector<bool> kapali(aoa_.satirGenisligi(h), false);
  for (const Dolgu& d : dolgular_) {
    if (!d.kapsar || h < d.alan.first_row || h > d.alan.last_row) continue;
    for (std::size_t c = std::size_t{d.alan.first_column} + 1; c <= d.alan.last_column && c < kapali.size(); ++c)
      kapali[c] = true;
  }
  // Reads the file's own cells, since copied merge values would make a covered column look filled.
  const auto veriVar = [&](std::size_t c) {
    for (std::size_t r = a.start; r < satirlar(); ++r)
      if (!bosMu(aoa_.deger(aoa_.ham(r, c)))) return true;
    return false;
  };
  for (std::size_t c = 0; c < kapali.size(); ++c) {
    const Deger d = aoa_.deger(h, c);
    if (bosMu(d)) continue;
    const std::string metin = metne(d);
    // A covered column is dropped when its header repeats the left neighbour's and it has no data
    // of its own. Once sub-headers are joined, "Sayı / Kız" and "Sayı / Erkek" differ, so both
    // stay.
    if (kapali[c] && c > 0 && !aoa_.deger(h, c - 1).bos() && metne(aoa_.deger(h, c - 1)) == metin &&
        !veriVar(c))
      continue;
    a.cols.push_back({static_cast<std::uint32_t>(c), boslukTekle(metin), norm(d)});
  }
}

std::optional<std::uint32_t> Cozumleyici::anahtarSutunu(const Analiz& a) const {
  for (const SutunTanimi& s : a.cols) {
    // d counts filled cells, t whole numbers and k item codes. With 12 filled cells, 4 codes and 3
    // whole numbers the column passes, as 3 * 4 >= 12 and 4 > 3. The leftmost passing column wins.
    std::size_t d = 0, t = 0, k = 0;
    for (std::size_t r = a.start; r < satirlar(); ++r) {
      const Deger v = aoa_.deger(r, s.c);
      if (bosMu(v)) continue;
      ++d;
      if (v.sayi_mi() ? std::trunc(v.sayi()) == v.sayi() && std::isfinite(v.sayi())
                      : (v.metin_mi() && tamSayiMetni(v.metin())))
        ++t;
      if (kodDegeri(v)) ++k;
    }
    if (k >= 3 && 3 * k >= d && k > t) return s.c;
  }
  return std::nullopt;
}

Analiz Cozumleyici::calistir(const AnalizSecenegi& secenek) {
  // Header area first: merged titles and headers are read as if every cell
  // of the range held the value.
  doldur(0, 12);
  for (Dolgu& d : dolgular_) d.kapsar = true;

  // The search ends at row 11 although fills start down to row 12, so a header in row 11 has its
  // possible sub-header filled as well.
  long h = ara(0, 11);
  if (h < 0) {
    // These fills are provisional. Ranges starting no lower than the row after the header found
    // are kept; the others are taken back, which means the whole batch when this search fails too.
    const std::size_t ikinci = doldur(13, 29);
    h = ara(12, 29);
    // Ranges further down than the row after the header belong to the data.
    for (std::size_t i = ikinci; i < dolgular_.size(); ++i) {
      Dolgu& d = dolgular_[i];
      if (h >= 0 && d.alan.first_row <= static_cast<std::size_t>(h) + 1)
        d.kapsar = true;
      else
        bosalt(d);
    }
  }
  if (h < 0) {
    // Two-column forms.
    std::size_t enIyi = 1;
    // No row here can score 3, or a search above would have found it, so the first row scoring 2
    // wins.
    for (std::size_t r = 0; r <= 29 && r < satirlar(); ++r) {
      const std::size_t k = puan(r);
      if (k > enIyi) {
        enIyi = k;
        h = static_cast<long>(r);
      }
    }
  }

  Analiz a;
  // oto keeps the searched row even when a row chosen by hand replaces it below. A chosen row
  // outside the grid is ignored, which leaves the searched one in force.
  a.oto = h;
  if (secenek.baslikSatiri && *secenek.baslikSatiri < satirlar()) h = static_cast<long>(*secenek.baslikSatiri);
  if (h < 0) throw lib::Error("Başlık satırı bulunamadı");
  const auto hs = static_cast<std::size_t>(h);
  a.h = hs;

  if (altBaslik(hs)) {
    const std::size_t n = hs + 1;
    const std::size_t g = std::max(aoa_.satirGenisligi(hs), aoa_.satirGenisligi(n));
    // "Sayı" over "Kız" becomes "Sayı / Kız". A column whose sub-header is empty or equal to the
    // header keeps its header. The joined text is a fill on row hs, so sutunlar() reads it from
    // there.
    for (std::size_t c = 0; c < g; ++c) {
      const Deger alt = aoa_.deger(n, c);
      const Deger ust = aoa_.deger(hs, c);
      if (alt.bos() || ayni(alt, ust)) continue;
      // A blank header cell gives the sub-header alone, never " / Kız".
      aoa_.metinYaz(hs, c, bosMu(ust) ? metne(alt) : metne(ust) + " / " + metne(alt));
    }
    a.start = hs + 2;
  } else {
    a.start = hs + 1;
  }

  // Merged numbers are not copied into data rows.
  for (Dolgu& d : dolgular_) {
    // A 12 merged over three rows would otherwise count as 12 in each, while a merged text, such
    // as a group name, stays on its rows. Ranges starting above the data are left alone, as
    // undoing them could erase joined header texts.
    if (!d.acik || d.alan.first_row < a.start) continue;
    if (num(aoa_.deger(d.alan.first_row, d.alan.first_column))) bosalt(d);
  }

  // sutunlar() needs a.start and the joined headers, and anahtarSutunu() needs a.cols. Both read
  // aoa_, so the move comes last.
  sutunlar(a, hs);
  a.keyCol = anahtarSutunu(a);
  a.aoa = std::move(aoa_);
  return a;
}

}  // namespace

Analiz analyze(const lib::workbook::Grid& grid, const lib::workbook::TextPool& metinler,
               const std::vector<Range>& merges, const AnalizSecenegi& secenek) {
  return Cozumleyici(grid, metinler, merges).calistir(secenek);
}

std::shared_ptr<const Analiz> analyzeSrc(const Kaynak& kaynak, const SayfaKaynak& sayfa,
                                         const AnalizSecenegi& secenek) {
  const std::string anahtar =
      secenek.baslikSatiri ? "h:" + std::to_string(*secenek.baslikSatiri) : std::string();
  // A hit needs the same option and an analysis drawn over this very grid and pool. After row 5
  // was chosen by hand ("h:5"), a call without a choice analyses anew.
  if (sayfa.analiz && sayfa.analizAnahtari == anahtar &&
      sayfa.analiz->aoa.uzerinde(sayfa.aoa, kaynak.metinler)) {
    return sayfa.analiz;
  }
  // If analyze() throws, the earlier cached analysis stays in place.
  auto analiz = std::make_shared<const Analiz>(analyze(sayfa.aoa, kaynak.metinler, sayfa.merges, secenek));
  sayfa.analiz = analiz;
  sayfa.analizAnahtari = anahtar;
  return analiz;
}

// ---------------------------------------------------------------------------
// Item codes, percentages, signatures

std::vector<std::pair<std::string, std::size_t>> rowKeys(const Analiz& analiz, std::uint32_t keyCol) {
  std::vector<std::pair<std::string, std::size_t>> anahtarlar;
  std::unordered_map<std::string, int> sayac;
  // Codes 1.1, 1.2, 1.1 give "1.1", "1.2" and "1.1#2". Rows without a code are left out, so a
  // position in the list is not a row number.
  for (std::size_t r = analiz.start; r < analiz.aoa.satirSayisi(); ++r) {
    const Deger v = analiz.aoa.deger(r, keyCol);
    if (v.bos()) continue;
    const std::string metin = metne(v);
    const std::string kod(kodBicimi(metin));
    if (kod.empty()) continue;
    const int n = ++sayac[kod];
    anahtarlar.emplace_back(n == 1 ? kod : kod + "#" + std::to_string(n), r);
  }
  return anahtarlar;
}

bool yuzdeSutunu(const SutunTanimi& sutun) {
  const std::string_view k = sutun.norm;
  // The words are looked for anywhere in the normalised key, so a longer header containing one
  // counts too.
  for (std::string_view parca : {"yuzde", "%", "oran", "tamamlanma"})
    if (k.find(parca) != std::string_view::npos) return true;
  return false;
}

std::string baslikImza(const Analiz& analiz) {
  std::string imza;
  bool ilk = true;
  for (const SutunTanimi& s : analiz.cols) {
    // Tick and cross marks typed after a header ("Katıldı ✓") do not change
    // the table; of them only x survives normalisation.
    std::string_view k = s.norm;
    while (!k.empty() && (k.back() == 'x' || k.back() == ' ')) k.remove_suffix(1);
    // Testing ilk instead of imza.empty() keeps the separator after a first column whose key comes
    // out empty.
    if (!ilk) imza += '|';
    ilk = false;
    imza += baslikKanon(k);
  }
  return imza;
}

// The first usable sheet sets the reference signature, and a later one that differs settles the
// answer. Sheets without a header row or with fewer than two columns are passed over, so a notes
// page does not turn the form into several tables.
bool cokTabloAktif(const Kaynak& sablon) {
  const auto sayfalar = sayfaListesi(sablon);
  if (sayfalar.size() < 2) return false;
  std::string ilkImza;
  bool imzaVar = false;
  for (const SayfaKaynak* s : sayfalar) {
    std::shared_ptr<const Analiz> a;
    try {
      a = analyzeSrc(sablon, *s);
    } catch (const lib::Error&) {
      continue;
    }
    if (a->cols.size() < 2) continue;
    std::string imza = baslikImza(*a);
    if (!imzaVar) {
      ilkImza = std::move(imza);
      imzaVar = true;
    } else if (imza != ilkImza) {
      return true;
    }
  }
  return false;
}

}  // namespace drv
