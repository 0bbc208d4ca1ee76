/*
 * Splits a sheet into one sheet per table where its header row has gaps, then joins sheets holding
 * the same table into one extra sheet. sayfaBirlestir does both in that order, so tables split off
 * one sheet can be joined as one list. For the join each sheet is analysed, the one whose columns
 * fit the most others becomes the reference, and the rows of every fitting sheet go under its
 * header, with unmatched columns to the right.
 */
#include "app/analiz/sayfa_bol.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/metin/baslik.hpp"
#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

using lib::workbook::Cell;
using lib::workbook::Grid;
using lib::workbook::GridBuilder;

constexpr std::size_t baslikAramaSatiri = 30;

bool bosHucre(const Cell& hucre, const Kaynak& kaynak) { return bosMu(kaynak.deger(hucre)); }

// The header row of side-by-side tables: the first of rows 0-29 with the
// most (at least two) distinct texts that are not numbers.
std::optional<std::size_t> yanYanaBaslik(const Kaynak& kaynak, const Grid& aoa) {
  std::optional<std::size_t> baslik;
  std::size_t enCok = 1;
  std::vector<std::string> gorulen;
  const std::size_t son = std::min(aoa.row_count(), baslikAramaSatiri);
  for (std::size_t r = 0; r < son; ++r) {
    gorulen.clear();
    for (const Cell& hucre : aoa.row(r)) {
      if (bosHucre(hucre, kaynak)) continue;
      const Deger d = kaynak.deger(hucre);
      // Numbers are passed over so that a row of figures does not outscore the header. A text
      // counts once per row: No, Ad, blank, No, Ad scores 2.
      if (num(d)) continue;
      std::string metin = metne(d);
      if (std::find(gorulen.begin(), gorulen.end(), metin) == gorulen.end()) {
        gorulen.push_back(std::move(metin));
      }
    }
    if (gorulen.size() > enCok) {
      enCok = gorulen.size();
      baslik = r;
    }
  }
  return baslik;
}

std::string parcaAdi(const SayfaKaynak& sayfa, std::size_t no) {
  return (sayfa.ad.empty() ? std::string("Sayfa") : sayfa.ad) + " / " + std::to_string(no);
}

// The parts of a sheet holding tables side by side; empty when it holds one.
std::vector<SayfaKaynak> parcalar(const Kaynak& kaynak, const SayfaKaynak& sayfa) {
  const Grid& aoa = sayfa.aoa;
  const auto baslik = yanYanaBaslik(kaynak, aoa);
  if (!baslik) return {};
  const auto satir = aoa.row(*baslik);
  std::vector<std::uint32_t> dolu;
  for (std::size_t c = 0; c < satir.size(); ++c) {
    if (!bosHucre(satir[c], kaynak)) dolu.push_back(static_cast<std::uint32_t>(c));
  }
  // Each part needs two header cells and a split needs two parts, so fewer than four cannot split.
  if (dolu.size() < 4) return {};

  // A cut is the column halfway across a gap of the header row (the lower
  // one when the middle falls between two); a part is what lies between two
  // cuts or a cut and the sheet's edge, so it starts at its own header.
  std::vector<std::uint32_t> kesim;
  for (std::size_t i = 1; i < dolu.size(); ++i) {
    if (dolu[i] - dolu[i - 1] > 1) kesim.push_back((dolu[i - 1] + dolu[i]) / 2);
  }
  if (kesim.empty()) return {};

  const auto genislik = static_cast<std::uint32_t>(aoa.column_count());
  std::vector<SayfaKaynak> sonuc;
  // The cut column itself goes to no part, and bit is exclusive. With header cells in columns 0,
  // 1, 3 and 4 the only cut is 2, so the parts cover columns 0-1 and 3-4.
  for (std::size_t i = 0; i <= kesim.size(); ++i) {
    const std::uint32_t bas = i == 0 ? 0 : kesim[i - 1] + 1;
    const std::uint32_t bit = i == kesim.size() ? genislik : kesim[i];
    if (bit < bas + 2) continue;
    std::size_t baslikDolu = 0;
    for (std::uint32_t c : dolu) baslikDolu += c >= bas && c < bit;
    if (baslikDolu < 2) continue;

    GridBuilder yapici(std::max<std::size_t>(1, aoa.row_count() * (bit - bas + 1)),
                       GridBuilder::Origin::zero);
    // Rows keep their numbers, so kokSatir is copied as it is, while columns move left by bas and
    // kokSutun grows by the same amount.
    for (std::size_t r = 0; r < aoa.row_count(); ++r) {
      const auto hucreler = aoa.row(r);
      for (std::uint32_t c = bas; c < bit && c < hucreler.size(); ++c) {
        yapici.set(static_cast<std::uint32_t>(r), c - bas, hucreler[c]);
      }
    }
    SayfaKaynak parca;
    parca.aoa = yapici.build().grid;
    parca.gorunurluk = sayfa.gorunurluk;
    parca.kokSatir = sayfa.kokSatir;
    parca.kokSutun = sayfa.kokSutun + bas;
    for (std::uint32_t c = bas; c < bit && c < sayfa.gen.size(); ++c) parca.gen.push_back(sayfa.gen[c]);
    parca.ustP = sayfa.ustP;
    parca.altP = sayfa.altP;
    parca.yanYana = true;
    parca.kaynakAd = sayfa.ad;
    parca.belgeTablosu = sayfa.belgeTablosu;
    sonuc.push_back(std::move(parca));
  }
  // Stretches too narrow or with fewer than two header cells were dropped above; if one part is
  // left, the sheet stays whole. Numbering comes afterwards, so names run from 1 without gaps.
  if (sonuc.size() < 2) return {};
  for (std::size_t i = 0; i < sonuc.size(); ++i) sonuc[i].ad = parcaAdi(sayfa, i + 1);
  return sonuc;
}

// --- Combining the same table filled on several sheets ---------------------

// Every row-number header counts as this one canonical header.
constexpr std::string_view siraKanon = "\x01sira";

bool siraAnahtari(std::string_view anahtar) {
  constexpr std::string_view liste[] = {"s no", "sno", "s n", "sn", "sira no", "sira", "sr no", "no"};
  return std::find(std::begin(liste), std::end(liste), anahtar) != std::end(liste);
}

// The canonical header of a text, row-number headers folded into one.
std::string kanonik(std::string_view metin, const std::string& anahtar) {
  std::string kanon = baslikKanon(metin);
  if (siraAnahtari(kanon) || siraAnahtari(anahtar)) return std::string(siraKanon);
  return kanon;
}

bool toplamMetni(const Deger& d) {
  if (!d.metin_mi()) return false;
  const std::string anahtar = norm(d.metin());
  return anahtar == "toplam" || anahtar == "genel toplam" || anahtar == "ara toplam";
}

// A sheet that can take part in the join. kanon and siraSutunu run parallel to analiz.cols, whose
// c gives the grid column. sayfa points into kaynak.sayfalar, so that vector must not change while
// these are in use.
struct Katilan {
  std::size_t sira = 0;  // index in the source record
  const SayfaKaynak* sayfa = nullptr;
  Analiz analiz;
  std::vector<std::string> kanon;  // per column
  std::vector<bool> siraSutunu;    // per column
  std::vector<std::size_t> satirlar;  // data rows with a value outside row numbers
};

// Column pairs of sheet A (the reference) with sheet B: A column → B column.
struct Eslesme {
  std::vector<std::optional<std::size_t>> aB;
  std::vector<bool> bKullanildi;
  std::size_t cift = 0;
  bool uyar = false;
};

// Pairs columns one to one in three passes, each using only those still free: equal canonical
// headers, then names at least 0.75 similar, then a single leftover on each side. Earlier columns
// of A choose first.
Eslesme eslestir(const Katilan& a, const Katilan& b) {
  const auto& ac = a.analiz.cols;
  const auto& bc = b.analiz.cols;
  Eslesme e;
  e.aB.assign(ac.size(), std::nullopt);
  e.bKullanildi.assign(bc.size(), false);
  const auto esle = [&](std::size_t i, std::size_t j) {
    e.aB[i] = j;
    e.bKullanildi[j] = true;
    ++e.cift;
  };
  for (std::size_t i = 0; i < ac.size(); ++i) {
    for (std::size_t j = 0; j < bc.size(); ++j) {
      if (!e.bKullanildi[j] && a.kanon[i] == b.kanon[j]) {
        esle(i, j);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < ac.size(); ++i) {
    if (e.aB[i]) continue;
    std::optional<std::size_t> enIyi;
    double puan = 0.75;
    for (std::size_t j = 0; j < bc.size(); ++j) {
      if (e.bKullanildi[j]) continue;
      const double s = sim(ac[i].norm, bc[j].norm, puan);
      // A score of exactly 0.75 is enough for the first candidate; afterwards only a strictly
      // higher one wins, so a tie keeps the earlier column of B.
      if (s >= puan && (!enIyi || s > puan)) {
        enIyi = j;
        puan = s;
      }
    }
    if (enIyi) esle(i, *enIyi);
  }
  // The last free column on each side is paired whatever its name, for example the third of three
  // when two have matched. cift never exceeds either size, so the subtractions cannot wrap.
  if (ac.size() >= 3 && ac.size() - e.cift == 1 && bc.size() - e.cift == 1) {
    const auto i = static_cast<std::size_t>(
        std::find(e.aB.begin(), e.aB.end(), std::nullopt) - e.aB.begin());
    const auto j = static_cast<std::size_t>(
        std::find(e.bKullanildi.begin(), e.bKullanildi.end(), false) - e.bKullanildi.begin());
    esle(i, j);
  }
  // At least two pairs making up 60 % of the smaller column count.
  const std::size_t az = std::min(ac.size(), bc.size());
  // Kept in integers: with 4 columns on the smaller side 3 pairs are needed (30 >= 24, but 20 is
  // too few), and with 5 also 3 (30 >= 30).
  e.uyar = e.cift >= 2 && e.cift * 10 >= az * 6;
  return e;
}

// Returns nothing when the analysis fails, finds fewer than two columns, or no data row has a
// value outside the row numbers. Such sheets are not listed as unfit in the combined name either.
std::optional<Katilan> katilan(const Kaynak& kaynak, std::size_t sira) {
  const SayfaKaynak& sayfa = kaynak.sayfalar[sira];
  Katilan k;
  k.sira = sira;
  k.sayfa = &sayfa;
  try {
    // Analysed without the cache: an analysis points into the record, which
    // its caller may still move.
    k.analiz = analyze(sayfa.aoa, kaynak.metinler, sayfa.merges);
  } catch (const lib::Error&) {
    return std::nullopt;
  }
  const auto& cols = k.analiz.cols;
  if (cols.size() < 2) return std::nullopt;
  for (const SutunTanimi& s : cols) {
    k.kanon.push_back(kanonik(s.name, s.norm));
    k.siraSutunu.push_back(k.kanon.back() == siraKanon);
  }
  for (std::size_t r = k.analiz.start; r < sayfa.aoa.row_count(); ++r) {
    for (std::size_t i = 0; i < cols.size(); ++i) {
      // Rows numbered in advance but otherwise blank are left out, so they neither count towards a
      // sheet's length nor reach the combined one.
      if (!k.siraSutunu[i] && !bosHucre(sayfa.aoa.at(r, cols[i].c), kaynak)) {
        k.satirlar.push_back(r);
        break;
      }
    }
  }
  if (k.satirlar.empty()) return std::nullopt;
  return k;
}

// True when a cell repeats the header of a reference column.
bool basligiTekrar(const Kaynak& kaynak, const Cell& hucre, const SutunTanimi& sutun,
                   const std::string& kanon) {
  const Deger d = kaynak.deger(hucre);
  const std::string metin = metne(d);
  const std::string anahtar = norm(metin);
  return kanonik(metin, anahtar) == kanon || sim(anahtar, sutun.norm, 0.9) >= 0.9;
}

std::string birlesikAdi(const std::vector<const Katilan*>& alinan,
                        const std::vector<const Katilan*>& kalan) {
  std::string ad = "Tüm sayfalar (";
  for (std::size_t i = 0; i < alinan.size(); ++i) {
    if (i) ad += " + ";
    ad += alinan[i]->sayfa->ad;
  }
  ad += ")";
  if (!kalan.empty()) {
    ad += " – uymayan, alınmayan: ";
    for (std::size_t i = 0; i < kalan.size(); ++i) {
      if (i) ad += ", ";
      ad += kalan[i]->sayfa->ad;
    }
  }
  return ad;
}

// The combined sheet of the sheets that hold the same table, if any.
std::optional<SayfaKaynak> birlesikSayfa(Kaynak& kaynak) {
  std::vector<Katilan> katilanlar;
  for (std::size_t i = 0; i < kaynak.sayfalar.size(); ++i) {
    if (auto k = katilan(kaynak, i)) katilanlar.push_back(std::move(*k));
  }
  if (katilanlar.size() < 2) return std::nullopt;

  // Reference: the sheet that fits the most sheets, then the wider, then the
  // longer, then the earlier one.
  const std::size_t n = katilanlar.size();
  std::size_t ref = 0, refUyan = 0;
  for (std::size_t a = 0; a < n; ++a) {
    std::size_t uyan = 1;
    for (std::size_t b = 0; b < n; ++b) {
      if (b != a && eslestir(katilanlar[a], katilanlar[b]).uyar) ++uyan;
    }
    const Katilan& k = katilanlar[a];
    const Katilan& r = katilanlar[ref];
    // Three fitting sheets beat two whatever their widths; only equal counts go on to columns and
    // then to data rows. Strict comparisons leave a full tie with the earlier sheet.
    const bool daha = a == 0 || uyan > refUyan ||
                      (uyan == refUyan && (k.analiz.cols.size() > r.analiz.cols.size() ||
                                           (k.analiz.cols.size() == r.analiz.cols.size() &&
                                            k.satirlar.size() > r.satirlar.size())));
    if (daha) {
      ref = a;
      refUyan = uyan;
    }
  }
  const Katilan& R = katilanlar[ref];
  std::vector<const Katilan*> alinan, kalan;
  std::vector<Eslesme> eslesmeler;
  for (std::size_t b = 0; b < n; ++b) {
    // Rows are later copied through aB, so the pairing must start from the reference. The
    // reference pairs with itself and is taken regardless of uyar; eslesmeler stays parallel to
    // alinan.
    Eslesme e = eslestir(R, katilanlar[b]);
    if (b == ref || e.uyar) {
      alinan.push_back(&katilanlar[b]);
      eslesmeler.push_back(std::move(e));
    } else {
      kalan.push_back(&katilanlar[b]);
    }
  }
  if (alinan.size() < 2) return std::nullopt;

  const Grid& refAoa = R.sayfa->aoa;
  const auto W = static_cast<std::uint32_t>(refAoa.column_count());
  const auto& refCols = R.analiz.cols;

  // Extra columns: unpaired columns with data, one per similar name, never
  // two columns of the same sheet in one.
  struct Ekstra {
    std::string ad, anahtar;
    std::size_t sonSayfa;
  };
  std::vector<Ekstra> ekstralar;
  // For each taken sheet, pairs of source column and target column. Targets start at W, right of
  // the reference grid: with W = 5 the second extra lands in column 6.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> ekstraYeri(alinan.size());
  for (std::size_t s = 0; s < alinan.size(); ++s) {
    const Katilan& B = *alinan[s];
    const auto& bCols = B.analiz.cols;
    for (std::size_t j = 0; j < bCols.size(); ++j) {
      if (eslesmeler[s].bKullanildi[j]) continue;
      const bool veriVar = std::any_of(B.satirlar.begin(), B.satirlar.end(), [&](std::size_t r) {
        return !bosHucre(B.sayfa->aoa.at(r, bCols[j].c), kaynak);
      });
      if (!veriVar) continue;
      std::size_t e = 0;
      // Passes over an extra this sheet has already filled, since a second column would overwrite
      // the first in the same row. The first name similar enough is taken, not the best.
      while (e < ekstralar.size() &&
             (ekstralar[e].sonSayfa == s || sim(ekstralar[e].anahtar, bCols[j].norm, 0.8) < 0.8)) {
        ++e;
      }
      if (e == ekstralar.size()) ekstralar.push_back({bCols[j].name, bCols[j].norm, s});
      ekstralar[e].sonSayfa = s;
      ekstraYeri[s].emplace_back(bCols[j].c, W + static_cast<std::uint32_t>(e));
    }
  }

  const std::size_t genislik = W + ekstralar.size();
  std::size_t satirSayisi = R.analiz.start;
  for (const Katilan* k : alinan) satirSayisi += k->satirlar.size();
  GridBuilder yapici((genislik + 1) * (satirSayisi + 1), GridBuilder::Origin::zero);
  const std::size_t start = R.analiz.start;
  // Everything above the reference's data is copied in place, so the header stays at row h and the
  // data begins at start.
  for (std::size_t r = 0; r < start && r < refAoa.row_count(); ++r) {
    const auto hucreler = refAoa.row(r);
    for (std::size_t c = 0; c < hucreler.size(); ++c) {
      yapici.set(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c), hucreler[c]);
    }
    if (r == R.analiz.h) {
      for (std::size_t e = 0; e < ekstralar.size(); ++e) {
        yapici.set(static_cast<std::uint32_t>(r), W + static_cast<std::uint32_t>(e),
                   Cell::of_text(kaynak.metinler.add(ekstralar[e].ad)));
      }
    }
  }

  std::vector<Cell> satir(genislik);
  std::size_t yazilan = 0;
  for (std::size_t s = 0; s < alinan.size(); ++s) {
    const Katilan& B = *alinan[s];
    const Eslesme& e = eslesmeler[s];
    for (std::size_t r : B.satirlar) {
      // The buffer is reused, so without clearing it a column with no partner here would show the
      // previous row's value.
      std::fill(satir.begin(), satir.end(), Cell{});
      bool refDeger = false;
      for (std::size_t i = 0; i < refCols.size(); ++i) {
        if (!e.aB[i]) continue;
        const Cell& h = B.sayfa->aoa.at(r, B.analiz.cols[*e.aB[i]].c);
        satir[refCols[i].c] = h;
        refDeger = refDeger || !bosHucre(h, kaynak);
      }
      if (!refDeger) continue;
      for (const auto& [kaynakC, hedefC] : ekstraYeri[s]) satir[hedefC] = B.sayfa->aoa.at(r, kaynakC);

      // A header repeated on a later page of the list.
      std::size_t doluRef = 0;
      bool hepsiBaslik = true;
      for (std::size_t i = 0; i < refCols.size(); ++i) {
        const Cell& h = satir[refCols[i].c];
        if (bosHucre(h, kaynak)) continue;
        ++doluRef;
        hepsiBaslik = hepsiBaslik && basligiTekrar(kaynak, h, refCols[i], R.kanon[i]);
      }
      // One filled cell that equals its header is not enough to drop a row, since a data value may
      // happen to match; extra columns are not looked at.
      if (doluRef >= 2 && hepsiBaslik) continue;

      std::size_t bakilan = 0;
      bool toplam = false;
      // Looking at the first two filled cells catches a total that follows a row number: 12,
      // Toplam, 340 is dropped, while 12, Kalem, Toplam is kept.
      for (std::size_t c = 0; c < genislik && bakilan < 2; ++c) {
        if (bosHucre(satir[c], kaynak)) continue;
        ++bakilan;
        toplam = toplam || toplamMetni(kaynak.deger(satir[c]));
      }
      if (toplam) continue;

      const auto hedef = static_cast<std::uint32_t>(start + yazilan++);
      for (std::size_t c = 0; c < genislik; ++c) yapici.set(hedef, static_cast<std::uint32_t>(c), satir[c]);
    }
  }
  if (yazilan == 0) return std::nullopt;

  SayfaKaynak birlesik;
  birlesik.ad = birlesikAdi(alinan, kalan);
  birlesik.aoa = yapici.build().grid;
  birlesik.kokSatir = R.sayfa->kokSatir;
  birlesik.kokSutun = R.sayfa->kokSutun;
  for (const auto& m : R.sayfa->merges) {
    // Only merges wholly above the data carry over, because the rows below are now gathered from
    // several sheets.
    if (m.last_row < start) birlesik.merges.push_back(m);
  }
  birlesik.gen = R.sayfa->gen;
  birlesik.ustP = R.sayfa->ustP;
  birlesik.altP = R.sayfa->altP;
  birlesik.birlesik = true;
  // Indices into sayfalar as it stands now. The caller appends the combined sheet at the end,
  // which leaves them valid.
  for (const Katilan* k : alinan) birlesik.kaynaklar.push_back(k->sira);
  birlesik.W = W;
  birlesik.ekstraSayisi = static_cast<std::uint32_t>(ekstralar.size());
  return birlesik;
}

}  // namespace

// Leaves the record unchanged and returns a copy of the sheet itself when it does not split, so
// the result is never empty.
std::vector<SayfaKaynak> yanYanaBol(const Kaynak& kaynak, const SayfaKaynak& sayfa) {
  std::vector<SayfaKaynak> sonuc = parcalar(kaynak, sayfa);
  if (sonuc.empty()) sonuc.push_back(sayfa);
  return sonuc;
}

// The old combined sheet goes first, or its rows would be joined a second time. Splitting comes
// before joining so that the parts can take part.
void sayfaBirlestir(Kaynak& kaynak) {
  auto& sayfalar = kaynak.sayfalar;
  // A combined sheet from an earlier call is made again from what is there now.
  const std::size_t once = sayfalar.size();
  sayfalar.erase(std::remove_if(sayfalar.begin(), sayfalar.end(),
                                [](const SayfaKaynak& s) { return s.birlesik; }),
                 sayfalar.end());
  bool degisti = sayfalar.size() != once;

  std::vector<SayfaKaynak> eklenen;
  for (std::size_t i = 0; i < sayfalar.size();) {
    std::vector<SayfaKaynak> p = sayfalar[i].yanYana ? std::vector<SayfaKaynak>{} : parcalar(kaynak, sayfalar[i]);
    if (p.empty()) {
      ++i;
      continue;
    }
    // i stays put because the next sheet slides into this place. The parts wait in eklenen until
    // the loop ends, so unsplit sheets come first in the list.
    sayfalar.erase(sayfalar.begin() + static_cast<std::ptrdiff_t>(i));
    for (SayfaKaynak& s : p) eklenen.push_back(std::move(s));
  }
  degisti = degisti || !eklenen.empty();
  for (SayfaKaynak& s : eklenen) sayfalar.push_back(std::move(s));

  if (sayfalar.size() >= 2) {
    // The join works with pointers into sayfalar, so the new sheet is added only after it has
    // returned.
    if (auto birlesik = birlesikSayfa(kaynak)) {
      sayfalar.push_back(std::move(*birlesik));
      degisti = true;
    }
  }
  // A cached analysis points at its sheet's grid, which has just moved.
  if (degisti) {
    for (SayfaKaynak& s : sayfalar) {
      s.analiz.reset();
      s.analizAnahtari.clear();
    }
  }
}

}  // namespace drv
