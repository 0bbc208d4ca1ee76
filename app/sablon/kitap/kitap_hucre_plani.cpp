/*
 * Plans what one template sheet receives from the answers taken together. hucrePlani pairs each
 * answer with a sheet and adaylar turns its values into candidates at template coordinates. When
 * ayniBlok finds that answers filled the same cells, yiginla stacks their blocks one below
 * another; otherwise candidates keep their addresses and the first answer to reach a cell wins.
 * The set `planli` runs through both ways of adding, so no cell is planned twice, and the plan's
 * counters record part of what could not be written.
 */
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/sablon/kitap/kitap_eslestir.hpp"
#include "app/sablon/kitap/kitap_plan.hpp"
#include "lib/text/js_number.hpp"

namespace drv {

namespace {

std::uint64_t anahtar(std::uint32_t r, std::uint32_t c) { return (std::uint64_t{r} << 32) | c; }

struct Aday {
  std::uint32_t r = 0, c = 0;
  Deger v;
};

// One answer's cells that land on empty template cells.
struct CevapAdaylari {
  std::vector<Aday> adaylar;
  // First and last template row of the candidates; they mean something just when there are
  // candidates, so readers test for an empty list first.
  std::uint32_t ust = 0, alt = 0;
};

// A template cell holding a value or a formula keeps it.
bool dolu(const GorunumHucresi* h) { return h && (h->dolu() || h->formul); }

std::string kaynakNotu(const std::string& dosya, const SayfaEslesmesi& e) {
  // A match by name with offset (2, 0) gives "dosya [kayık 2/0]"; without an offset it gives the
  // file name alone.
  const bool kayik = e.dr != 0 || e.dc != 0;
  const std::string dr = std::to_string(e.dr), dc = std::to_string(e.dc);
  if (e.tur == SayfaEslesmesi::Tur::icerik) {
    return dosya + " [içerikten eşleşti: “" + e.cn + "”" + (kayik ? ", " + dr + " satır / " + dc + " sütun kayık" : "") +
           "]";
  }
  return kayik ? dosya + " [kayık " + dr + "/" + dc + "]" : dosya;
}

CevapAdaylari adaylar(const SayfaGorunumu& sablon, const SayfaGorunumu& cevap, const SayfaEslesmesi& e,
                      SayfaPlani& plan) {
  CevapAdaylari a;
  for (std::uint32_t r = 0; r < cevap.satirlar.size(); ++r) {
    const auto& satir = cevap.satirlar[r];
    for (std::uint32_t c = 0; c < satir.size(); ++c) {
      if (!satir[c].dolu() || bosMu(satir[c].deger()) || cevap.gizli(r, c)) continue;
      // The offset is answer minus template, so it is subtracted: with dr = 2, answer row 6 lands
      // on row 4, while row 1 gives -1 and is dropped uncounted. Signed 64-bit arithmetic keeps
      // the negative result visible.
      const std::int64_t tr = std::int64_t{r} - e.dr, tc = std::int64_t{c} - e.dc;
      if (tr < 0 || tc < 0 || tr > UINT32_MAX || tc > UINT32_MAX) continue;
      const auto hr = static_cast<std::uint32_t>(tr), hc = static_cast<std::uint32_t>(tc);
      if (sablon.gizli(hr, hc)) {
        ++plan.yersiz;
        continue;
      }
      const GorunumHucresi* t = sablon.hucre(hr, hc);
      if (dolu(t)) {
        // A full template cell is kept either way; it counts as different just when the normalised
        // values disagree.
        if (norm(t->deger()) != norm(satir[c].deger())) ++plan.farkli;
        continue;
      }
      // The first candidate sets both bounds; starting from the default 0 would pull the top row
      // up to 0.
      if (a.adaylar.empty()) a.ust = a.alt = hr;
      a.ust = std::min(a.ust, hr);
      a.alt = std::max(a.alt, hr);
      a.adaylar.push_back({hr, hc, kirpikDeger(satir[c])});
    }
  }
  return a;
}

// Answers that filled the same block: enough cells filled by two of them.
bool ayniBlok(const std::vector<CevapAdaylari>& cevaplar) {
  // `enAz` becomes the size of the smallest non-empty answer, against which the overlap is
  // measured.
  std::size_t dolan = 0, enAz = SIZE_MAX;
  for (const CevapAdaylari& a : cevaplar) {
    if (a.adaylar.empty()) continue;
    ++dolan;
    enAz = std::min(enAz, a.adaylar.size());
  }
  if (dolan < 2) return false;
  std::unordered_map<std::uint64_t, std::size_t> kac;
  for (const CevapAdaylari& a : cevaplar) {
    // Within one answer a single offset sends different cells to different places, so a count of 2
    // means two answers.
    for (const Aday& d : a.adaylar) ++kac[anahtar(d.r, d.c)];
  }
  std::size_t ortak = 0;
  for (const auto& [_, n] : kac) ortak += n >= 2 ? 1 : 0;
  // At least half of the smallest answer, rounded up, must be shared: with sizes 5 and 8 that is 3
  // cells.
  return ortak >= std::max<std::size_t>(1, (enAz + 1) / 2);
}

// The serial-number columns of the first row above the block (up to 4
// rows) that names one.
std::unordered_set<std::uint32_t> siraSutunlari(const SayfaGorunumu& sablon, std::uint32_t ust) {
  // With the block's top at 10 this looks at rows 9, 8, 7 and 6, nearest first. A top of 0 ends
  // the loop at once, so the unsigned row never drops below zero.
  for (std::uint32_t r = ust; r > 0 && ust - r < 4;) {
    --r;
    std::unordered_set<std::uint32_t> out;
    if (r < sablon.satirlar.size()) {
      const auto& satir = sablon.satirlar[r];
      for (std::uint32_t c = 0; c < satir.size(); ++c) {
        if (satir[c].tur != GorunumHucresi::Tur::metin) continue;
        const std::string k = norm(satir[c].metin);
        if (k == "s no" || k == "sira" || k == "sira no" || k == "no") out.insert(c);
      }
    }
    if (!out.empty()) return out;
  }
  return {};
}

// Each answer's block below the previous one, serial cells numbered.
void yiginla(const SayfaGorunumu& sablon, const std::vector<CevapAdaylari>& cevaplar, SayfaPlani& plan,
             std::unordered_set<std::uint64_t>& planli, std::size_t& satirlar, std::size_t& alttaki) {
  // At least one answer must have candidates, since `ilk` is dereferenced below; ayniBlok assures
  // this by asking for two.
  const CevapAdaylari* ilk = nullptr;
  std::uint32_t enAlt = 0;
  for (const CevapAdaylari& a : cevaplar) {
    if (a.adaylar.empty()) continue;
    if (!ilk) ilk = &a;
    enAlt = std::max(enAlt, a.alt);
  }
  const std::unordered_set<std::uint32_t> sira = siraSutunlari(sablon, ilk->ust);
  // Next free row of the stack. It begins at the first non-empty answer's top row, and later
  // blocks are moved there whatever their own top row was.
  std::uint32_t bas = ilk->ust;
  double no = 0;
  for (const CevapAdaylari& a : cevaplar) {
    if (a.adaylar.empty()) continue;
    for (const Aday& d : a.adaylar) {
      // Serial numbers from the answers are dropped, because the stacked rows are numbered anew
      // below.
      if (sira.contains(d.c)) continue;
      // Keeps the row's distance from its block's top. If the first block covers rows 5 to 7, the
      // second starts at 8, and its row 6 with top 5 goes to 9.
      const std::uint32_t r = bas + (d.r - a.ust);
      if (sablon.gizli(r, d.c)) {
        ++plan.yersiz;
        continue;
      }
      const GorunumHucresi* t = sablon.hucre(r, d.c);
      if (dolu(t)) {
        // Below the answers' own block lies the template's footer: the
        // stacked row has no room there.
        if (r > enAlt) {
          ++plan.yersiz;
          ++alttaki;
        } else if (norm(t->deger()) != norm(d.v)) {
          ++plan.farkli;
        }
        continue;
      }
      if (planli.insert(anahtar(r, d.c)).second) plan.hucreler.push_back({r, d.c, d.v, false, false});
    }
    // Goes over the block's whole span, rows without a candidate included. The number rises even
    // where the serial cell can't be written, so it keeps in step with the rows.
    for (std::uint32_t r = bas; r <= bas + (a.alt - a.ust); ++r) {
      ++no;
      for (const std::uint32_t c : sira) {
        if (sablon.gizli(r, c) || dolu(sablon.hucre(r, c)) || !planli.insert(anahtar(r, c)).second) continue;
        plan.hucreler.push_back({r, c, Deger(no), false, false});
      }
    }
    satirlar += a.alt - a.ust + 1;
    // Moves past the full span, so gaps inside a block are kept and the next one can't overlap it.
    bas += a.alt - a.ust + 1;
  }
}

}  // namespace

SayfaPlani hucrePlani(const SayfaGorunumu& sablon, std::span<const OkunanCevap> cevaplar,
                      KullanilanSayfalar& kullanilan) {
  SayfaPlani plan;
  const MetinKonumlari konumlar = metinKonumlari(sablon);
  std::vector<CevapAdaylari> hepsi;
  std::string kaynak;
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    const std::optional<SayfaEslesmesi> e = eslesenSayfa(sablon, konumlar, cevaplar[i].sayfalar);
    if (!e) continue;
    // Noted for a matched sheet even if it yields no candidates, so the caller can tell it was
    // used.
    kullanilan.emplace(i, e->sayfa);
    kaynak += (kaynak.empty() ? "" : ", ") + kaynakNotu(cevaplar[i].dosya, *e);
    // Unmatched answers add no entry, so positions in `hepsi` are not answer indexes. The call
    // also updates the plan's counters.
    hepsi.push_back(adaylar(sablon, cevaplar[i].sayfalar[e->sayfa], *e, plan));
  }
  std::unordered_set<std::uint64_t> planli;
  std::size_t dosya = 0, satirlar = 0, alttaki = 0;
  const bool satirModu = ayniBlok(hepsi);
  if (satirModu) {
    for (const CevapAdaylari& a : hepsi) dosya += a.adaylar.empty() ? 0 : 1;
    yiginla(sablon, hepsi, plan, planli, satirlar, alttaki);
  } else {
    for (const CevapAdaylari& a : hepsi) {
      for (const Aday& d : a.adaylar) {
        // A later answer's value for a planned cell is dropped without being counted.
        if (planli.insert(anahtar(d.r, d.c)).second) plan.hucreler.push_back({d.r, d.c, d.v, false, false});
      }
    }
  }
  // An empty source list means no answer matched, which is different from a match that brought
  // nothing new.
  if (kaynak.empty()) {
    plan.durum = "cevapta karşılığı yok";
    plan.not_ = "Cevap dosyalarında bu sayfayla eşleşen sayfa yok (ne adı ne içeriği); şablon olduğu gibi kaldı";
    return plan;
  }
  // Tested before the row mode: stacked blocks may also end up with nothing to write.
  if (plan.hucreler.empty()) plan.durum = "cevapta yazılacak yeni veri yok";
  else if (satirModu) plan.durum = "satır eklendi (" + std::to_string(dosya) + " dosya, " + std::to_string(satirlar) + " satır)";
  else plan.durum = "dolduruldu";
  plan.not_ = "Kaynak: " + kaynak;
  if (alttaki > 0) {
    plan.not_ += " | Uyarı: " + std::to_string(alttaki) +
                 " hücre alttaki şablon içeriğine denk geldi; yeri olmadığı için yazılmadı";
  }
  return plan;
}

}  // namespace drv
