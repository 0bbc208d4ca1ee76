/*
 * Finds the labelled boxes of a grid, gives each the heading it stands under, and scores how well
 * a person's unit fits that heading. The box search comes first; the heading search then fills
 * baglam and its normalised form gk in the slots found. Both go through an index of merged ranges,
 * since a merged area is represented by its top-left cell. The scoring uses only texts, reduced to
 * short word stems, and does not touch the grid.
 */
#include "app/sablon/etiket/etiket_slot.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/utf16.hpp"

namespace drv {

namespace {

using lib::workbook::CellKind;
using lib::workbook::Range;

// The merged ranges by the columns they cover, so a cell finds its range
// without scanning them all.
class Birlesimler {
 public:
  // The span is kept, not copied, so the ranges must outlive this object. A range reaching past
  // the grid is cut at its last column.
  Birlesimler(std::span<const Range> merges, std::size_t sutun) : merges_(merges), sutunlar_(sutun) {
    for (std::size_t i = 0; i < merges.size(); ++i) {
      const std::size_t son = std::min<std::size_t>(merges[i].last_column + 1, sutun);
      for (std::size_t c = merges[i].first_column; c < son; ++c) sutunlar_[c].push_back(i);
    }
  }
  const Range* bul(std::uint32_t r, std::uint32_t c) const {
    // Needed for a colon label in the last column, whose box lies one column past the grid.
    if (c >= sutunlar_.size()) return nullptr;
    for (const std::size_t i : sutunlar_[c]) {
      const Range& m = merges_[i];
      if (m.first_row <= r && r <= m.last_row) return &m;
    }
    return nullptr;
  }

 private:
  std::span<const Range> merges_;
  std::vector<std::vector<std::size_t>> sutunlar_;
};

std::string_view hucreMetni(const EtiketIzgarasi& iz, std::size_t r, std::size_t c) {
  if (r >= iz.grid.row_count()) return {};
  const lib::workbook::Cell& h = iz.grid.at(r, c);
  return h.kind == CellKind::text ? iz.metinler.get(h.text) : std::string_view();
}

bool bosHucre(const EtiketIzgarasi& iz, std::size_t r, std::size_t c) {
  // A row past the end counts as empty. A number makes a cell filled, while text of blanks alone
  // does not.
  if (r >= iz.grid.row_count()) return true;
  const lib::workbook::Cell& h = iz.grid.at(r, c);
  return h.kind == CellKind::empty || (h.kind == CellKind::text && jsKirp(iz.metinler.get(h.text)).empty());
}

bool ikiNoktaIleBiter(std::string_view s) { return s.ends_with(":") || s.ends_with("\xEF\xBC\x9A"); }

// A heading candidate's text, or nothing.
std::optional<std::string> baslikAdayi(const EtiketIzgarasi& iz, const Birlesimler& b, std::uint32_t r,
                                       std::uint32_t c, const EtiketUnvanlari& unvanlar) {
  std::uint32_t rr = r, cc = c;
  // An empty cell may lie under a merged heading, whose text is read from the range's first cell.
  // This lets a heading merged over several columns serve the boxes below each of them.
  if (bosHucre(iz, r, c)) {
    const Range* m = b.bul(r, c);
    if (!m) return std::nullopt;
    rr = m->first_row;
    cc = m->first_column;
  }
  const std::string metin = boslukTekle(hucreMetni(iz, rr, cc));
  // Short marks, other box labels and numbers are no headings. "9-A" has three units and is passed
  // over, so the search goes on beyond it.
  if (lib::text::utf16_length(metin) < 4 || !unvanlar.rolKodu(metin).empty() || num(Deger(metin))) return std::nullopt;
  return metin;
}

}  // namespace

std::vector<EtiketSlotu> etiketSlotlariBul(const EtiketIzgarasi& iz, const EtiketUnvanlari& unvanlar) {
  const Birlesimler b(iz.merges, iz.grid.column_count());
  std::vector<EtiketSlotu> out;
  for (std::size_t r = 0; r < iz.grid.row_count(); ++r) {
    const auto satir = iz.grid.row(r);
    for (std::size_t c = 0; c < satir.size(); ++c) {
      if (satir[c].kind != CellKind::text) continue;
      const std::string_view ham = iz.metinler.get(satir[c].text);
      const std::string etiket = boslukTekle(ham);
      if (etiket.empty()) continue;
      std::string rol = unvanlar.rolKodu(etiket);
      if (rol.empty()) continue;
      const auto R = static_cast<std::uint32_t>(r), C = static_cast<std::uint32_t>(c);
      const Range* kendi = b.bul(R, C);
      // Text left in a covered cell of a merged range is no label; only the first cell speaks for
      // the range.
      if (kendi && (kendi->first_row != R || kendi->first_column != C)) continue;
      EtiketSlotu s;
      s.r = s.hr = R;
      s.c = s.hc = C;
      s.rol = std::move(rol);
      s.etiket = etiket;
      // ham keeps the text as stored, while etiket is the cleaned form the role was read from.
      s.ham = std::string(ham);
      if (ikiNoktaIleBiter(etiket)) {
        s.ikiNokta = true;
        // The box begins right after the label's own range: a label merged over columns 1 to 3 has
        // its box at 4. If that cell is itself merged, the box moves to the first cell of its
        // range, which may lie in a higher row.
        s.hc = (kendi ? kendi->last_column : C) + 1;
        if (const Range* sag = b.bul(R, s.hc)) {
          s.hr = sag->first_row;
          s.hc = sag->first_column;
        }
        // A filled neighbour means the place is taken, so the label yields no slot at all.
        if (!bosHucre(iz, s.hr, s.hc)) continue;
      }
      out.push_back(std::move(s));
    }
  }
  return out;
}

namespace {

std::string baglamBul(const EtiketIzgarasi& iz, const Birlesimler& b, const EtiketSlotu& slot,
                      const EtiketUnvanlari& unvanlar) {
  // The column above is searched to the top before the row is tried, so a distant heading above
  // beats a close one on the left. Both loops go from near to far, and counting down inside the
  // condition keeps the unsigned index from wrapping at 0.
  for (std::uint32_t r = slot.r; r-- > 0;) {
    if (auto m = baslikAdayi(iz, b, r, slot.c, unvanlar)) return std::move(*m);
  }
  for (std::uint32_t c = slot.c; c-- > 0;) {
    if (auto m = baslikAdayi(iz, b, slot.r, c, unvanlar)) return std::move(*m);
  }
  return {};
}

}  // namespace

std::string etiketBaglam(const EtiketIzgarasi& iz, const EtiketSlotu& slot, const EtiketUnvanlari& unvanlar) {
  // Builds the merge index for this one slot; for many slots etiketBaglamlari builds it once.
  return baglamBul(iz, Birlesimler(iz.merges, iz.grid.column_count()), slot, unvanlar);
}

void etiketBaglamlari(const EtiketIzgarasi& iz, std::span<EtiketSlotu> slotlar, const EtiketUnvanlari& unvanlar) {
  const Birlesimler b(iz.merges, iz.grid.column_count());
  for (EtiketSlotu& s : slotlar) {
    s.baglam = baglamBul(iz, b, s, unvanlar);
    // Kept beside the heading so that later comparisons need not normalise it again.
    s.gk = norm(s.baglam);
  }
}

std::vector<std::string> etiketJeton(std::string_view metin) {
  static constexpr std::array<std::string_view, 12> GURULTU = {
      "alani", "alan", "bolumu", "bolum", "dali", "dal", "atolye", "atolyesi", "sefligi", "servisi", "birimi", "birim"};
  const std::string n = norm(metin);
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < n.size()) {
    std::size_t son = n.find(' ', i);
    if (son == std::string::npos) son = n.size();
    const std::string_view kelime(n.data() + i, son - i);
    i = son + 1;
    // Noise words are dropped before the cut, while they can still be compared whole. They occur
    // in so many headings that they would make unrelated units look alike.
    if (kelime.size() < 3 || std::find(GURULTU.begin(), GURULTU.end(), kelime) != GURULTU.end()) continue;
    // Five bytes keep the stem and lose most endings. "elektrik elektronik teknolojisi alani"
    // gives "elekt" and "tekno": the second word repeats the first stem and "alani" is noise.
    std::string jeton(kelime.substr(0, 5));
    if (std::find(out.begin(), out.end(), jeton) == out.end()) out.push_back(std::move(jeton));
  }
  return out;
}

EtiketMetni etiketMetni(std::string_view metin) { return {norm(metin), etiketJeton(metin)}; }

double etiketBirimUyum(std::string_view birim, std::string_view baglam) {
  return etiketBirimUyum(etiketMetni(birim), etiketMetni(baglam));
}

double etiketBirimUyum(const EtiketMetni& birim, const EtiketMetni& baglam) {
  const std::vector<std::string>& bj = birim.jeton;
  const std::vector<std::string>& kj = baglam.jeton;
  // Comes before the containment test, because an empty text would be found in any other and score
  // 1.
  if (bj.empty() || kj.empty()) return 0;
  const std::string& nb = birim.n;
  const std::string& nk = baglam.n;
  // Containment either way is a full match, but a unit under four bytes is too short to prove
  // anything that way.
  if (nb.size() >= 4 && (nk.find(nb) != std::string::npos || nb.find(nk) != std::string::npos)) return 1;
  std::size_t ortak = 0;
  for (const std::string& j : bj) ortak += std::find(kj.begin(), kj.end(), j) != kj.end();
  // Dividing by the shorter list lets a brief heading match a long unit name. {"makin", "tekno"}
  // against {"elekt", "tekno"} gives 1/2 = 0.5, and {"elekt"} against {"elekt", "tekno"} gives 1/1
  // = 1.
  return static_cast<double>(ortak) / static_cast<double>(std::min(bj.size(), kj.size()));
}

}  // namespace drv
