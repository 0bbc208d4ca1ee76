/*
 * Checks a reply's columns against the template's, lists the differences and finds the sheet or
 * table of the reply that belongs to the template. karsilastirIc() does the matching, and
 * compare() is its plain form. baslikHizala() repeats the comparison under another header row when
 * names are missing. sayfaSecSablon() and tabloEslestir() run it over several sheets and rank them
 * mainly by the number of issues. Matching works with positions in cols, whereas the resulting
 * maps hold grid columns.
 */
#include "app/analiz/karsilastir.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"
#include "lib/error.hpp"
#include "lib/workbook/grid.hpp"

namespace drv {

namespace {

constexpr double kAdEsigi = 0.8;     // same column under a slightly different name
constexpr double kAltEsigi = 0.9;    // same sub-header under a two-row header
constexpr std::string_view kAyrac = " / ";

const char* const kYanlisDosya =
    "Şablonun sütunlarının çoğu dosyada bulunamadı (yanlış dosya olabilir)";
const char* const kTabloYok = "Eşleşen tablo yok";

// "Sayı / Kız" gives "Kız"; a key without the separator is returned whole.
std::string_view sonParca(std::string_view anahtar) {
  const std::size_t p = anahtar.rfind(kAyrac);
  return p == std::string_view::npos ? anahtar : anahtar.substr(p + kAyrac.size());
}

std::string tirnakla(std::string_view ad) {
  std::string s;
  s.reserve(ad.size() + 2);
  s += '"';
  s += ad;
  s += '"';
  return s;
}

// The matched columns that keep their running order: a longest run whose
// reply positions increase. Columns sitting at their own position are
// preferred among runs of equal length, then earlier columns; the rest
// broke the order. Prefix maxima over reply positions keep it n log n.
std::vector<char> sirasiniKoruyan(const std::vector<std::size_t>& sablonda, const std::vector<std::size_t>& dosyada,
                                  std::size_t dosyaGenisligi) {
  // Expects sablonda in rising order and dosyada with distinct positions below dosyaGenisligi. For
  // reply positions 0, 2, 1, 3 the runs 0, 2, 3 and 0, 1, 3 are equally good; the earlier column
  // wins, so the third column is the one left unmarked.
  const std::size_t k = sablonda.size();
  // Length always outweighs the own-position bonus, which is at most k.
  const std::size_t birim = k + 1;
  // The best run ending at column x, with deger as its score; x is -1 for no run.
  struct Uc {
    std::size_t deger = 0;
    long x = -1;
  };
  const auto iyi = [](const Uc& a, const Uc& b) {
    return a.deger > b.deger || (a.deger == b.deger && a.x >= 0 && (b.x < 0 || a.x < b.x));
  };
  // A Fenwick tree holding prefix maxima, with reply position p stored at index p + 1. Index 0 is
  // unused.
  std::vector<Uc> agac(dosyaGenisligi + 1);
  std::vector<Uc> enIyi(k);
  std::vector<long> onceki(k, -1);
  Uc sonuc;
  for (std::size_t x = 0; x < k; ++x) {
    Uc once;
    // Looks at positions strictly below dosyada[x]. p & (~p + 1) is the lowest set bit, so p = 6
    // visits 6, then 4, and stops at 0. Columns enter in template order, so the tree holds just
    // earlier ones.
    for (std::size_t p = dosyada[x]; p > 0; p -= p & (~p + 1)) {
      if (iyi(agac[p], once)) once = agac[p];
    }
    enIyi[x] = {once.deger + birim + (sablonda[x] == dosyada[x] ? 1 : 0), static_cast<long>(x)};
    onceki[x] = once.x;
    // Climbs to the nodes whose span covers this position: index 3 updates 3, 4, 8 and so on.
    for (std::size_t p = dosyada[x] + 1; p <= dosyaGenisligi; p += p & (~p + 1)) {
      if (iyi(enIyi[x], agac[p])) agac[p] = enIyi[x];
    }
    if (iyi(enIyi[x], sonuc)) sonuc = enIyi[x];
  }
  std::vector<char> isaret(k, 0);
  // Follows the predecessors back from the last column of the best run.
  for (long x = sonuc.x; x >= 0; x = onceki[static_cast<std::size_t>(x)]) isaret[static_cast<std::size_t>(x)] = 1;
  return isaret;
}

// compare, also naming the reply grid columns of the extra-column issues.
Karsilastirma karsilastirIc(const Analiz& T, const Analiz& R, const EslesmeHafizasi& hafiza,
                            std::vector<std::uint32_t>* fazlaSutunlar) {
  const auto& tc = T.cols;
  const auto& rc = R.cols;
  const std::size_t n = tc.size(), m = rc.size();
  Karsilastirma k;

  // Every template × reply pair is tested once against the name threshold.
  std::vector<char> yakin(n * m, 0);
  std::vector<char> tYakin(m, 0);  // some template column is close to reply column j
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < m; ++j) {
      if (sim(tc[i].norm, rc[j].norm, kAdEsigi) >= kAdEsigi) {
        yakin[i * m + j] = 1;
        tYakin[j] = 1;
      }
    }
  }

  std::vector<char> kullanildi(m, 0);
  std::vector<long> eslesen(n, -1);
  std::vector<char> adlandirildi(n, 0);
  std::vector<std::optional<Sorun>> sutunSorunu(n);  // per template column, in its order
  std::size_t eslesenSayisi = 0;
  // The pairing passes all go through here, which keeps eslesen, kullanildi, the count and the map
  // in step.
  auto al = [&](std::size_t i, std::size_t j) {
    eslesen[i] = static_cast<long>(j);
    kullanildi[j] = 1;
    ++eslesenSayisi;
    k.map[tc[i].c] = rc[j].c;
  };

  // Remembered pairs go first, so that no guess by name or position can take their reply columns.
  if (!hafiza.cift.empty()) {
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < m; ++j) {
        if (kullanildi[j]) continue;
        if (hafiza.cift.count(EslesmeHafizasi::anahtar(tc[i].norm, rc[j].norm))) {
          al(i, j);
          break;
        }
      }
    }
  }

  // How far the latest match by name lay from its template position. If one extra column at the
  // front moved the first template column to position 1, the next one is expected at 2.
  long ofset = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (eslesen[i] >= 0) continue;
    if (i < m && !kullanildi[i] && yakin[i * m + i]) {
      al(i, i);
      ofset = 0;
      continue;
    }

    const bool altBaslik = tc[i].norm.find(kAyrac) != std::string::npos;
    const std::string_view tSon = altBaslik ? sonParca(tc[i].norm) : std::string_view();
    long secilen = -1;
    double enIyi = std::numeric_limits<double>::infinity();
    const double hedef = static_cast<double>(static_cast<long>(i) + ofset);
    for (std::size_t j = 0; j < m; ++j) {
      if (kullanildi[j]) continue;
      const bool yk = yakin[i * m + j] != 0;
      // A column under a two-row header may also match by its last part alone, with the stricter
      // threshold.
      if (!yk && !(altBaslik && sim(tSon, sonParca(rc[j].norm), kAltEsigi) >= kAltEsigi)) continue;
      // Distances are whole numbers, so the 0.5 lets a full-name match win at equal distance but
      // not from one step further away. On a full tie the leftmost column stays.
      const double uzaklik = std::fabs(static_cast<double>(j) - hedef) - (yk ? 0.5 : 0.0);
      if (uzaklik < enIyi) {
        enIyi = uzaklik;
        secilen = static_cast<long>(j);
      }
    }
    if (secilen >= 0) {
      al(i, static_cast<std::size_t>(secilen));
      ofset = secilen - static_cast<long>(i);
      continue;
    }

    // Counts as renamed only if both sides have the same number of columns and the reply column at
    // this position is free and resembles no template column. It is mapped but also reported;
    // otherwise the template column is missing.
    if (i < m && !kullanildi[i] && !tYakin[i] && n == m) {
      al(i, i);
      adlandirildi[i] = 1;
      sutunSorunu[i] = {SorunTuru::ad, tirnakla(tc[i].name) + " dosyada " + tirnakla(rc[i].name) +
                                            " olarak adlandırılmış"};
      continue;
    }
    sutunSorunu[i] = {SorunTuru::eksik, tirnakla(tc[i].name) + " dosyada yok"};
  }

  // Only a column that breaks the running order of the matched columns is
  // out of place; the ones an extra or missing column merely shifted are not.
  std::vector<std::size_t> siradaki, konumlar;
  // Renamed columns are left out, since they were paired by position and have nothing to say about
  // order.
  for (std::size_t i = 0; i < n; ++i) {
    if (eslesen[i] >= 0 && !adlandirildi[i]) {
      siradaki.push_back(i);
      konumlar.push_back(static_cast<std::size_t>(eslesen[i]));
    }
  }
  const std::vector<char> duzende = sirasiniKoruyan(siradaki, konumlar, m);
  for (std::size_t x = 0; x < siradaki.size(); ++x) {
    const std::size_t i = siradaki[x];
    // A column at its own place is never out of place, whatever the run.
    if (duzende[x] || konumlar[x] == i) continue;
    sutunSorunu[i] = {SorunTuru::sira, tirnakla(tc[i].name) + " farklı sırada (" + std::to_string(i + 1) +
                                           ". yerine " + std::to_string(eslesen[i] + 1) + ".)"};
  }
  for (auto& s : sutunSorunu) {
    if (s) k.issues.push_back(std::move(*s));
  }

  // A renamed column is taken, so every free column is still unnamed here.
  for (std::size_t j = 0; j < m; ++j) {
    // A free column whose name is close to a template column, such as a second copy of a header,
    // is not reported as extra.
    if (kullanildi[j] || tYakin[j]) continue;
    k.issues.push_back({SorunTuru::fazla, "Dosyada fazladan " + tirnakla(rc[j].name) + " var"});
    if (fazlaSutunlar) fazlaSutunlar->push_back(rc[j].c);
  }

  if (n > 0) {
    // At least 40 percent of the template columns must be matched, renamed ones included: 7
    // columns need ceil(2.8) = 3.
    const double gerekli = std::max(1.0, std::ceil(0.4 * static_cast<double>(n)));
    if (static_cast<double>(eslesenSayisi) < gerekli) {
      k.issues.push_back({SorunTuru::yanlisDosya, kYanlisDosya});
    }
  }
  k.ok = std::none_of(k.issues.begin(), k.issues.end(), [](const Sorun& s) { return s.engel(); });
  return k;
}

// Counts the issues that another header row could cure, which is how baslikHizala() measures
// progress.
std::size_t adVeEksikSayisi(const Karsilastirma& k) {
  return static_cast<std::size_t>(std::count_if(k.issues.begin(), k.issues.end(), [](const Sorun& s) {
    return s.tur == SorunTuru::ad || s.tur == SorunTuru::eksik;
  }));
}

std::shared_ptr<const Analiz> analizEt(const Kaynak& kaynak, const SayfaKaynak& sayfa,
                                       const AnalizSecenegi& secenek = {}) {
  try {
    return analyzeSrc(kaynak, sayfa, secenek);
  } catch (const lib::Error&) {
    // Turns a sheet without a header row into null, so that callers can pass over it.
    return nullptr;
  }
}

// The grid without the given columns; every other cell keeps its place.
lib::workbook::Grid sutunlarsiz(const lib::workbook::Grid& grid, const std::vector<std::uint32_t>& sutunlar) {
  // One more than the grid could hold even with an extra column, so the cells set below stay under
  // the limit.
  const std::size_t sinir = grid.row_count() * (grid.column_count() + 1) + 1;
  lib::workbook::GridBuilder kurucu(sinir, lib::workbook::GridBuilder::Origin::zero);
  for (std::size_t r = 0; r < grid.row_count(); ++r) {
    const auto satir = grid.row(r);
    for (std::size_t c = 0; c < satir.size(); ++c) {
      if (std::find(sutunlar.begin(), sutunlar.end(), c) != sutunlar.end()) continue;
      kurucu.set(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c), satir[c]);
    }
  }
  return kurucu.build().grid;
}

}  // namespace

std::string EslesmeHafizasi::anahtar(std::string_view sablonAnahtari, std::string_view dosyaAnahtari) {
  std::string s;
  // The arrow takes 3 bytes in UTF-8.
  s.reserve(sablonAnahtari.size() + dosyaAnahtari.size() + 3);
  s += sablonAnahtari;
  s += "→";
  s += dosyaAnahtari;
  return s;
}

std::vector<const Sorun*> Karsilastirma::engel() const {
  // The pointers lead into issues, so they hold while this object lives and its list is unchanged.
  // notlar() works the same way.
  std::vector<const Sorun*> v;
  for (const Sorun& s : issues) {
    if (s.engel()) v.push_back(&s);
  }
  return v;
}

std::vector<const Sorun*> Karsilastirma::notlar() const {
  std::vector<const Sorun*> v;
  for (const Sorun& s : issues) {
    if (!s.engel()) v.push_back(&s);
  }
  return v;
}

Karsilastirma compare(const Analiz& sablon, const Analiz& cevap, const EslesmeHafizasi& hafiza) {
  return karsilastirIc(sablon, cevap, hafiza, nullptr);
}

std::optional<Hizalama> baslikHizala(const Analiz& sablon, const Kaynak& kaynak,
                                     const SayfaKaynak& sayfa, const Analiz& cevap,
                                     const Karsilastirma& karsilastirma,
                                     const EslesmeHafizasi& hafiza) {
  const std::size_t n = sablon.cols.size();
  const std::size_t eskiSorun = adVeEksikSayisi(karsilastirma);
  // Without a renamed or missing column another header row has nothing to improve.
  if (n < 2 || eskiSorun == 0) return std::nullopt;
  // 60 percent of the columns, but no fewer than two: 4 columns need ceil(2.4) = 3.
  const double gerekli = std::max(2.0, std::ceil(0.6 * static_cast<double>(n)));

  const lib::workbook::Grid& grid = sayfa.aoa;
  const std::size_t satirlar = std::min<std::size_t>(40, grid.row_count());
  std::size_t enIyiSatir = 0, enCokIsabet = 0;
  std::vector<std::string> anahtarlar;
  std::vector<char> bulundu(n);
  for (std::size_t r = 0; r < satirlar; ++r) {
    anahtarlar.clear();
    // Takes text cells straight from the sheet's grid, so a merged title counts once and numbers
    // do not take part.
    for (const lib::workbook::Cell& h : grid.row(r)) {
      if (h.kind == lib::workbook::CellKind::text) anahtarlar.push_back(norm(kaynak.metinler.get(h.text)));
    }
    if (anahtarlar.empty()) continue;
    std::size_t isabet = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& t = sablon.cols[i].norm;
      for (const std::string& a : anahtarlar) {
        if (sim(t, a, kAdEsigi) >= kAdEsigi) {
          ++isabet;
          // Each template column counts once per row, however many cells resemble it.
          break;
        }
      }
    }
    if (isabet > enCokIsabet) {
      enCokIsabet = isabet;
      enIyiSatir = r;
    }
  }
  // If the best row is the header already in use, a new analysis would tell nothing new.
  if (static_cast<double>(enCokIsabet) < gerekli || enIyiSatir == cevap.h) {
    return std::nullopt;
  }

  AnalizSecenegi secenek;
  secenek.baslikSatiri = enIyiSatir;
  // This replaces the analysis cached on the sheet. The caller must hold its own shared_ptr to the
  // one behind cevap, as tabloEslestir() does, or the reference would dangle.
  auto yeni = analizEt(kaynak, sayfa, secenek);
  if (!yeni) return std::nullopt;
  Karsilastirma k = compare(sablon, *yeni, hafiza);
  // The new row is taken if it leaves fewer renamed or missing columns, or if it clears the
  // blocking issues.
  if (adVeEksikSayisi(k) < eskiSorun || (k.ok && !karsilastirma.ok)) {
    return Hizalama{std::move(yeni), std::move(k)};
  }
  return std::nullopt;
}

// Returns an index into cevap.sayfalar. The first birlesik sheet that can be analysed competes
// with the best of the others and wins ties. Another sheet is chosen only when it has no issues at
// all; failing both, sayfaSec() decides. The call may change the grid of a birlesik sheet.
std::size_t sayfaSecSablon(Kaynak& cevap, const Analiz& sablon, const EslesmeHafizasi& hafiza) {
  bool birlesikVar = false, digerVar = false;
  std::size_t birlesikSira = 0, birlesikSkor = 0, enIyiSira = 0, enIyiSkor = 0;
  for (std::size_t i = 0; i < cevap.sayfalar.size(); ++i) {
    SayfaKaynak& sayfa = cevap.sayfalar[i];
    if (sayfa.birlesik && birlesikVar) continue;
    auto an = analizEt(cevap, sayfa);
    if (!an) continue;
    std::vector<std::uint32_t> fazla;
    Karsilastirma k = karsilastirIc(sablon, *an, hafiza, &fazla);
    if (sayfa.birlesik) {
      // True when the issues consist of extra columns and nothing else, so that removing those
      // columns settles them.
      const bool hepsiFazla = !k.issues.empty() && fazla.size() == k.issues.size();
      if (hepsiFazla) {
        // The analysis reads the grid we are about to replace.
        an.reset();
        // The new grid sits at the same address, so uzerinde() would still accept the old
        // analysis. The cache has to be cleared by hand before analizEt() runs again.
        sayfa.aoa = sutunlarsiz(sayfa.aoa, fazla);
        sayfa.analizAnahtari.clear();
        sayfa.analiz.reset();
        sayfa.ekstraSayisi = 0;
        an = analizEt(cevap, sayfa);
        if (!an) continue;
        k = compare(sablon, *an, hafiza);
      }
      birlesikVar = true;
      birlesikSira = i;
      birlesikSkor = k.issues.size();
    } else if (!digerVar || k.issues.size() < enIyiSkor) {
      // A later sheet must have strictly fewer issues to replace the best one so far.
      digerVar = true;
      enIyiSira = i;
      enIyiSkor = k.issues.size();
    }
  }
  if (birlesikVar && (!digerVar || birlesikSkor <= enIyiSkor)) return birlesikSira;
  if (digerVar && enIyiSkor == 0) return enIyiSira;
  return sayfaSec(cevap);
}

std::vector<TabloEslesmesi> tabloEslestir(const Kaynak& sablon, const Kaynak& cevap,
                                          const EslesmeHafizasi& hafiza) {
  const std::vector<const SayfaKaynak*> tablolar = sayfaListesi(sablon);
  const std::vector<const SayfaKaynak*> cevapTablolari = sayfaListesi(cevap);
  std::vector<std::shared_ptr<const Analiz>> cevapAnalizleri;
  cevapAnalizleri.reserve(cevapTablolari.size());
  // Reply tables that cannot be analysed stay in the list as null, so its indexes match
  // cevapTablolari.
  for (const SayfaKaynak* s : cevapTablolari) cevapAnalizleri.push_back(analizEt(cevap, *s));
  std::vector<char> kullanildi(cevapTablolari.size(), 0);

  std::vector<TabloEslesmesi> sonuc;
  for (std::size_t ti = 0; ti < tablolar.size(); ++ti) {
    auto tplAn = analizEt(sablon, *tablolar[ti]);
    // A template table without a header row gets no entry, so callers should go by ti and not by
    // the position in the result.
    if (!tplAn) continue;
    const std::string imza = baslikImza(*tplAn);

    // The table at the same position is tried first, so it wins ties.
    std::vector<std::size_t> sira;
    if (ti < cevapTablolari.size()) sira.push_back(ti);
    for (std::size_t j = 0; j < cevapTablolari.size(); ++j) {
      if (j != ti) sira.push_back(j);
    }

    TabloEslesmesi e;
    e.ti = ti;
    e.tp = tablolar[ti];
    e.tplAn = tplAn;
    double enIyi = std::numeric_limits<double>::infinity();
    for (const std::size_t j : sira) {
      if (kullanildi[j] || !cevapAnalizleri[j]) continue;
      std::shared_ptr<const Analiz> an = cevapAnalizleri[j];
      Karsilastirma k = compare(*tplAn, *an, hafiza);
      // The realigned analysis replaces the first one before scoring, so the signature and column
      // count below come from the new header row.
      if (auto h = baslikHizala(*tplAn, cevap, *cevapTablolari[j], *an, k, hafiza)) {
        an = std::move(h->analiz);
        k = std::move(h->karsilastirma);
      }
      // The lowest score wins. A perfect table at its own position gets 0 - 2 - 0.5 = -2.5; one at
      // another position with 3 issues, a different signature and one column fewer gets 3 + 0.2 =
      // 3.2.
      double skor = static_cast<double>(k.issues.size());
      if (baslikImza(*an) == imza) skor -= 2;
      if (j == ti) skor -= 0.5;
      const long fark = static_cast<long>(tplAn->cols.size()) - static_cast<long>(an->cols.size());
      skor += 0.2 * static_cast<double>(std::labs(fark));
      if (skor < enIyi) {
        enIyi = skor;
        e.ri = static_cast<long>(j);
        e.rp = cevapTablolari[j];
        e.an = std::move(an);
        e.map = std::move(k.map);
        e.issues = std::move(k.issues);
        // Even without blocking issues a weak match is not ok: 4 notes at the same position with
        // equal column counts give 3.5, or 1.5 if the signatures agree.
        e.ok = k.ok && (e.issues.empty() || skor <= 2);
      }
    }
    if (e.ri < 0) {
      e.issues.push_back({SorunTuru::tabloYok, kTabloYok});
      e.ok = false;
    } else {
      // A reply table is used once, so earlier template tables choose first.
      kullanildi[static_cast<std::size_t>(e.ri)] = 1;
    }
    sonuc.push_back(std::move(e));
  }
  return sonuc;
}

}  // namespace drv
