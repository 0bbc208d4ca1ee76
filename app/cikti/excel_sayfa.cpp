#include "app/cikti/excel_sayfa.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "app/cikti/gorunum.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/utf16.hpp"

namespace drv {

namespace {

using lib::workbook::Range;

constexpr double k_varsayilan_aralik = 20;

// Carriage returns as line feeds: CR LF and a lone CR are one line break.
std::string satirSonlari(std::string_view metin) {
  std::string out;
  out.reserve(metin.size());
  for (std::size_t i = 0; i < metin.size(); ++i) {
    if (metin[i] != '\r') {
      out += metin[i];
    } else {
      out += '\n';
      if (i + 1 < metin.size() && metin[i + 1] == '\n') ++i;
    }
  }
  return out;
}

// The value as the layout keeps it: texts with line feeds only.
Deger duzelt(Tablo& hedef, const Deger& d) {
  if (d.metin_mi() && d.metin().find('\r') != std::string_view::npos) {
    return hedef.metin(satirSonlari(d.metin()));
  }
  return d;
}

// A number stored as text in a number column becomes the number; a text
// with a percent sign stays as it is (its number would lose the percent).
Deger sayiyaCevir(const Deger& d) {
  if (!d.metin_mi() || d.metin().find('%') != std::string_view::npos) return d;
  const std::optional<double> x = num(d);
  return x ? Deger(*x) : d;
}

// A copied value whose text must outlive the table it came from.
Deger sahiplen(Tablo& hedef, const Deger& d) {
  return d.metin_mi() ? hedef.metin(satirSonlari(d.metin())) : d;
}

// The lengths of the shown text's lines, in the units a browser counts.
std::vector<std::size_t> satirUzunluklari(const Deger& d) {
  const std::string metin = satirSonlari(gorunenMetin(d));
  std::vector<std::size_t> out;
  std::size_t bas = 0;
  for (;;) {
    const auto lf = metin.find('\n', bas);
    out.push_back(lib::text::utf16_length(std::string_view(metin).substr(bas, lf - bas)));
    if (lf == std::string::npos) break;
    bas = lf + 1;
  }
  return out;
}

bool kapsar(const Range& m, std::size_t r, std::size_t c) {
  return m.first_row <= r && r <= m.last_row && m.first_column <= c && c <= m.last_column;
}

Range aralik(std::size_t r1, std::size_t c1, std::size_t r2, std::size_t c2) {
  return {static_cast<std::uint32_t>(r1), static_cast<std::uint32_t>(c1), static_cast<std::uint32_t>(r2),
          static_cast<std::uint32_t>(c2)};
}

// Frame rows (title or bottom) from the template parts, starting at row
// `bas` of the layout, with their merges.
void cerceveEkle(SayfaDuzeni& d, const Tablo& satirlar, const std::vector<Range>& birlesimler,
                 const SablonParca& parca, std::size_t W, std::vector<std::size_t>& indeksler) {
  const std::size_t bas = d.aoa.satirlar.size();
  for (const auto& satir : satirlar.satirlar) {
    indeksler.push_back(d.aoa.satirlar.size());
    auto& hedef = d.aoa.satirlar.emplace_back();
    for (const Deger& v : satir) hedef.push_back(sahiplen(d.aoa, v));
    if (hedef.empty()) hedef.emplace_back();
  }
  if (W == 0) return;
  if (parca.word) {
    if (W > 1) {
      for (std::size_t i = 0; i < satirlar.satirlar.size(); ++i) {
        d.merges.push_back(aralik(bas + i, 0, bas + i, W - 1));
      }
    }
    return;
  }
  for (Range m : birlesimler) {
    // A range that reached the form's right edge reaches the table's.
    if (parca.W > 0 && m.last_column + 1 >= parca.W) m.last_column = static_cast<std::uint32_t>(W - 1);
    m.first_row += static_cast<std::uint32_t>(bas);
    m.last_row += static_cast<std::uint32_t>(bas);
    d.merges.push_back(m);
  }
}

// Clips the merges to the table's width; single cells are no merges.
void birlesimleriKirp(std::vector<Range>& merges, std::size_t W) {
  std::vector<Range> kalan;
  for (Range m : merges) {
    if (W == 0 || m.first_column >= W) continue;
    m.last_column = std::min<std::uint32_t>(m.last_column, static_cast<std::uint32_t>(W - 1));
    if (m.first_row == m.last_row && m.first_column == m.last_column) continue;
    kalan.push_back(m);
  }
  merges = std::move(kalan);
}

// A lone value in a frame row spreads to the table's right edge, and a
// frame row gets the height its text needs in the width it has.
void cerceveSatiri(SayfaDuzeni& d, std::size_t r, std::size_t W) {
  const auto& satir = d.aoa.satirlar[r];
  std::vector<std::size_t> dolu;
  for (std::size_t c = 0; c < satir.size(); ++c) {
    if (!bosMu(satir[c])) dolu.push_back(c);
  }
  if (dolu.empty()) return;
  const auto birlesim = [&](std::size_t c) -> const Range* {
    for (const Range& m : d.merges) {
      if (kapsar(m, r, c)) return &m;
    }
    return nullptr;
  };
  if (dolu.size() == 1 && !birlesim(dolu[0]) && dolu[0] + 1 < W) {
    d.merges.push_back(aralik(r, dolu[0], r, W - 1));
  }
  for (const Range& m : d.merges) {
    if (m.first_row != m.last_row && m.first_row <= r && r <= m.last_row) return;
  }
  double yukseklik = 0;
  for (const std::size_t c : dolu) {
    double aralikGen = k_varsayilan_aralik;
    if (const Range* m = birlesim(c)) {
      aralikGen = 0;
      for (std::size_t k = m->first_column; k <= m->last_column && k < d.cols.size(); ++k) {
        aralikGen += d.cols[k];
      }
    } else if (c < d.cols.size()) {
      aralikGen = d.cols[c];
    }
    double satirlar = 0;
    for (const std::size_t uzunluk : satirUzunluklari(satir[c])) {
      satirlar += std::max(1.0, std::ceil(1.1 * static_cast<double>(uzunluk) / std::max(10.0, aralikGen)));
    }
    yukseklik = std::max(yukseklik, std::min(400.0, 15 * satirlar + 3));
  }
  d.rows.emplace_back(r, yukseklik);
}

}  // namespace

GenislikBul genislikBul(const std::vector<std::pair<std::string, std::optional<double>>>& sutunlar) {
  auto harita = std::make_shared<std::map<std::string, std::optional<double>, std::less<>>>();
  for (const auto& [ad, gen] : sutunlar) harita->emplace(ad, gen);
  return [harita](std::string_view ad) -> std::optional<double> {
    const auto it = harita->find(ad);
    return it == harita->end() ? std::nullopt : it->second;
  };
}

SayiSutunu sayiSutunu(std::vector<std::string> adlar) {
  auto kume = std::make_shared<std::vector<std::string>>(std::move(adlar));
  std::sort(kume->begin(), kume->end());
  return [kume](std::string_view ad) { return std::binary_search(kume->begin(), kume->end(), ad, std::less<>()); };
}

double metinGen(const Tablo& tablo, std::size_t sutun) {
  std::size_t enUzun = 6;
  for (const auto& satir : tablo.satirlar) {
    if (sutun >= satir.size()) continue;
    for (const std::size_t u : satirUzunluklari(satir[sutun])) enUzun = std::max(enUzun, u);
  }
  return static_cast<double>(std::min<std::size_t>(enUzun + 2, 45));
}

SayfaDuzeni excelSayfa(const Tablo& tablo, const SablonParca* parca, ExcelModu mod,
                       const GenislikBul& genislik, const SayiSutunu& sayiSutunu) {
  const std::size_t W = tablo.genislik();
  SayfaDuzeni d;
  d.aoa = tablo;  // shares the table's texts and sources
  d.aoa.satirlar.clear();
  d.meta.W = W;
  const SablonParca* cerceve = mod == ExcelModu::sablon ? parca : nullptr;

  d.cols.reserve(W);
  const auto* baslik = tablo.satirlar.empty() ? nullptr : &tablo.satirlar.front();
  std::vector<char> sayisal(W, 0);
  for (std::size_t c = 0; c < W; ++c) {
    std::optional<double> g;
    if (genislik && baslik && c < baslik->size()) g = genislik(gorunenMetin((*baslik)[c]));
    d.cols.push_back(g && std::isfinite(*g) ? std::round(*g) : metinGen(tablo, c));
    if (sayiSutunu && baslik && c < baslik->size()) sayisal[c] = sayiSutunu(gorunenMetin((*baslik)[c]));
  }

  if (cerceve) cerceveEkle(d, cerceve->ust, cerceve->ustM, *cerceve, W, d.meta.baslik);

  for (std::size_t i = 0; i < tablo.satirlar.size(); ++i) {
    const auto& satir = tablo.satirlar[i];
    const std::size_t r = d.aoa.satirlar.size();
    auto& hedef = d.aoa.satirlar.emplace_back();
    hedef.reserve(W);
    const bool veri = i > 0 && !(!satir.empty() && satir[0].metin_mi() && satir[0].metin() == "TOPLAM");
    for (std::size_t c = 0; c < W; ++c) {
      Deger v = c < satir.size() ? satir[c] : Deger();
      if (veri && sayisal[c]) v = sayiyaCevir(v);
      hedef.push_back(v.bos() ? Deger("") : duzelt(d.aoa, v));
    }
    if (i == 0) {
      d.meta.ust = r;
    } else if (!satir.empty() && satir[0].metin_mi() && satir[0].metin() == "TOPLAM") {
      d.meta.toplam.push_back(r);
    } else {
      d.meta.veri.push_back(r);
    }
  }

  if (cerceve && !cerceve->alt.satirlar.empty()) {
    d.aoa.satirlar.emplace_back(1);  // one empty row between
    cerceveEkle(d, cerceve->alt, cerceve->altM, *cerceve, W, d.meta.altSatir);
    d.meta.alt = std::pair(d.meta.altSatir.front(), d.meta.altSatir.back());
  }

  birlesimleriKirp(d.merges, W);
  for (const std::size_t r : d.meta.baslik) cerceveSatiri(d, r, W);
  for (const std::size_t r : d.meta.altSatir) cerceveSatiri(d, r, W);
  return d;
}

}  // namespace drv
