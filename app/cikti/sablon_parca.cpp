#include "app/cikti/sablon_parca.hpp"

#include <algorithm>

#include "app/metin/sayi.hpp"

namespace drv {

namespace {

using lib::workbook::Range;

struct Izgara {
  const Kaynak& kaynak;
  const lib::workbook::Grid& grid;

  Deger deger(std::size_t r, std::size_t c) const { return kaynak.deger(grid.at(r, c)); }
  bool dolu(std::size_t r, std::size_t c) const { return !bosMu(deger(r, c)); }
  bool satirDolu(std::size_t r) const {
    const std::size_t g = grid.row(r).size();
    for (std::size_t c = 0; c < g; ++c) {
      if (dolu(r, c)) return true;
    }
    return false;
  }
};

// Copies sheet rows [bas, son) into a table of their own, keeping their texts.
void satirlariKopyala(const Izgara& iz, std::size_t bas, std::size_t son, Tablo& hedef) {
  for (std::size_t r = bas; r < son; ++r) {
    auto& satir = hedef.satirlar.emplace_back();
    const std::size_t g = iz.grid.row(r).size();
    for (std::size_t c = 0; c < g; ++c) {
      const Deger d = iz.deger(r, c);
      satir.push_back(d.metin_mi() ? hedef.metin(std::string(d.metin())) : d);
    }
  }
}

void paragrafSatirlari(const std::vector<ParagrafOgesi>& paragraflar, Tablo& hedef) {
  for (const ParagrafOgesi& p : paragraflar) {
    if (!jsKirp(p.text).empty()) hedef.satirlar.push_back({hedef.metin(p.text)});
  }
}

bool paragrafBos(const ParagrafOgesi& p) { return jsKirp(p.text).empty(); }

// Word paragraphs around the table, without the empty ones at the table's
// far side of each block (the document's spacing, not the form's).
std::vector<ParagrafOgesi> kirpilmis(const std::vector<ParagrafOgesi>& p) {
  auto bas = std::find_if_not(p.begin(), p.end(), paragrafBos);
  auto son = std::find_if_not(p.rbegin(), p.rend(), paragrafBos).base();
  return bas < son ? std::vector<ParagrafOgesi>(bas, son) : std::vector<ParagrafOgesi>{};
}

}  // namespace

SablonParca sablonParca(const Kaynak& kaynak, const SayfaKaynak& sayfa, const Analiz& analiz) {
  SablonParca p;
  p.W = analiz.cols.empty() ? 0 : analiz.cols.back().c + 1;
  p.gen = sayfa.gen;
  if (kaynak.tur == KaynakTuru::docx) {
    p.word = true;
    p.ustP = kirpilmis(sayfa.ustP);
    p.altP = kirpilmis(sayfa.altP);
    paragrafSatirlari(p.ustP, p.ust);
    paragrafSatirlari(p.altP, p.alt);
    return p;
  }

  const Izgara iz{kaynak, sayfa.aoa};
  const std::size_t satirSayisi = sayfa.aoa.row_count();
  const std::size_t basla = std::min(analiz.start, satirSayisi);

  // The table ends at its last row with two values in the form's columns.
  std::size_t tabloSonu = basla;  // one past the last table row
  for (std::size_t r = basla; r < satirSayisi; ++r) {
    int dolu = 0;
    for (const SutunTanimi& s : analiz.cols) dolu += iz.dolu(r, s.c) ? 1 : 0;
    if (dolu >= 2) tabloSonu = r + 1;
  }
  std::size_t kullanilan = 0;  // one past the last used row
  for (std::size_t r = satirSayisi; r > 0; --r) {
    if (iz.satirDolu(r - 1)) {
      kullanilan = r;
      break;
    }
  }

  // Blank title rows at the bottom go, unless a merged title above reaches
  // into them.
  const auto altindaBirlesim = [&](std::size_t r) {
    return std::any_of(sayfa.merges.begin(), sayfa.merges.end(), [&](const Range& m) {
      return m.first_row < r && r <= m.last_row && iz.satirDolu(m.first_row);
    });
  };
  std::size_t ustSon = std::min(analiz.h, satirSayisi);
  while (ustSon > 0 && !iz.satirDolu(ustSon - 1) && !altindaBirlesim(ustSon - 1)) --ustSon;
  satirlariKopyala(iz, 0, ustSon, p.ust);

  std::size_t altBas = tabloSonu;
  while (altBas < kullanilan && !iz.satirDolu(altBas)) ++altBas;
  satirlariKopyala(iz, altBas, std::max(altBas, kullanilan), p.alt);

  for (const Range& m : sayfa.merges) {
    if (m.last_row < ustSon) {
      p.ustM.push_back(m);
    } else if (m.first_row >= altBas && m.last_row < kullanilan) {
      Range k = m;
      k.first_row -= static_cast<std::uint32_t>(altBas);
      k.last_row -= static_cast<std::uint32_t>(altBas);
      p.altM.push_back(k);
    }
  }
  return p;
}

}  // namespace drv
