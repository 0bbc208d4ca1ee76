/*
 * Spreads a form's approved replies over the blank form's sheets that share the chosen sheet's
 * layout. sayfaPlani first collects those pages by comparing start row and column signature, then
 * indexes them by normalised name and hands out the replies. A reply on a plain sheet is passed on
 * as it stands, while one on a combined sheet is split, with kaynakCevabi analysing and mapping
 * each source sheet again. The plan is dropped at the end if no reply left the chosen page.
 */
#include "app/workspace/indirme/sayfa_plani.hpp"

#include <unordered_map>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/metin/norm.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

// Each column's index and normalised name, in order.
std::string sutunImzasi(const Analiz& a) {
  std::string out;
  // Columns 0 and 2 with normalised names "ad" and "no" give "0:ad|2:no|", so a moved column
  // differs as much as a renamed one.
  for (const SutunTanimi& s : a.cols) out.append(std::to_string(s.c)).append(":").append(s.norm).append("|");
  return out;
}

std::shared_ptr<const Analiz> analizi(const Kaynak& kaynak, const SayfaKaynak& sayfa, const AnalizSecenegi& secenek) {
  try {
    return analyzeSrc(kaynak, sayfa, secenek);
  } catch (const lib::Error&) {
    // A sheet that cannot be analysed is left out by the callers instead of ending the whole plan.
    return nullptr;
  }
}

// A reply's answer on one of its source sheets, mapped afresh against the
// blank form.
std::optional<Cevap> kaynakCevabi(const Cevap& cevap, std::size_t sayfa, const Analiz& sablon,
                                  const EslesmeHafizasi& hafiza) {
  AnalizSecenegi secenek;
  secenek.baslikSatiri = indeksAlani(cevap.alanlar, "hs");
  std::shared_ptr<const Analiz> an = analizi(*cevap.kaynak, cevap.kaynak->sayfalar[sayfa], secenek);
  if (!an) return std::nullopt;
  Cevap c{cevap.alanlar, cevap.kaynak, an};
  // The copy must name the source sheet its new analysis was made from, since the reply's own
  // fields still point at the combined sheet.
  c.alanlar["sayfa"] = sayfa;
  haritaKoy(c, compare(sablon, *an, hafiza).map);
  return c;
}

}  // namespace

std::optional<std::vector<SayfaPlaniSayfasi>> sayfaPlani(const Calisma& calisma, const Yazi& yazi) {
  if (metinAlani(yazi.alanlar, "tplHam").empty() || !yazi.tpl || !yazi.tplKaynak) return std::nullopt;
  if (bayrakAlani(yazi.alanlar, "formsuz")) return std::nullopt;
  if (const auto duzen = yazi.alanlar.find("duzen"); duzen != yazi.alanlar.end() && duzen->is_object() && !duzen->empty()) {
    return std::nullopt;
  }
  const Kaynak& sablon = *yazi.tplKaynak;
  const std::size_t secili = sablonSayfasi(yazi);
  if (secili >= sablon.sayfalar.size()) return std::nullopt;

  const std::string imza = sutunImzasi(*yazi.tpl);
  std::vector<SayfaPlaniSayfasi> sayfalar;
  std::size_t seciliSayfa = 0;  // its place among the pages
  for (std::size_t i = 0; i < sablon.sayfalar.size(); ++i) {
    const SayfaKaynak& s = sablon.sayfalar[i];
    if (s.birlesik) continue;
    if (i != secili) {
      // The chosen sheet skips this comparison because the signature was taken from its analysis;
      // other sheets are analysed with default options and must match in start row too.
      const std::shared_ptr<const Analiz> a = analizi(sablon, s, {});
      if (!a || a->start != yazi.tpl->start || sutunImzasi(*a) != imza) continue;
    } else {
      seciliSayfa = sayfalar.size();
    }
    sayfalar.push_back({i, s.ad, {}});
  }
  if (sayfalar.size() < 2) return std::nullopt;
  std::unordered_map<std::string, std::size_t> adla;  // normalised name → page
  // emplace keeps the first entry, so when two pages normalise to one name, replies go to the
  // earlier page.
  for (std::size_t p = 0; p < sayfalar.size(); ++p) adla.emplace(norm(sayfalar[p].ad), p);

  const EslesmeHafizasi hafiza = eslesmeHafizasi(calisma);
  bool baskaSayfada = false;
  const auto ekle = [&](std::size_t p, Cevap c) {
    baskaSayfada = baskaSayfada || p != seciliSayfa;
    sayfalar[p].cev.push_back(std::move(c));
  };
  for (const Cevap& cevap : yazi.cevaplar) {
    if (metinAlani(cevap.alanlar, "durum") != "OK" || !cevap.an || !cevap.kaynak || cevap.kaynak->sayfalar.empty()) continue;
    const std::size_t sec = indeksAlani(cevap.alanlar, "sayfa").value_or(0);
    if (sec >= cevap.kaynak->sayfalar.size()) continue;
    const SayfaKaynak& s = cevap.kaynak->sayfalar[sec];
    if (!s.birlesik || s.kaynaklar.size() < 2) {
      const auto p = adla.find(norm(s.ad));
      // An unknown sheet name falls back to the chosen page, and the reply keeps its existing
      // analysis and map.
      ekle(p == adla.end() ? seciliSayfa : p->second, cevap);
      continue;
    }
    // A combined sheet: its source sheets go to the pages of their names.
    std::vector<bool> alindi(s.kaynaklar.size(), false);
    // One matching name is enough to pair the whole reply by name; position counts only when none
    // match.
    bool adEslesti = false;
    for (const std::size_t k : s.kaynaklar) {
      adEslesti = adEslesti || (k < cevap.kaynak->sayfalar.size() && adla.contains(norm(cevap.kaynak->sayfalar[k].ad)));
    }
    for (std::size_t p = 0; p < sayfalar.size(); ++p) {
      std::optional<std::size_t> secilen;
      for (std::size_t j = 0; j < s.kaynaklar.size() && !secilen; ++j) {
        const std::size_t k = s.kaynaklar[j];
        if (alindi[j] || k >= cevap.kaynak->sayfalar.size()) continue;
        // With pages A and B, sources B, A, X pair by name and X is left over. Sources X, Y, Z
        // match no name, so X goes to A, Y to B, and Z is left over.
        if (adEslesti ? norm(cevap.kaynak->sayfalar[k].ad) == norm(sayfalar[p].ad) : j == p) secilen = j;
      }
      if (!secilen) continue;
      // Marked before the analysis, so a source sheet that fails there is not tried again in the
      // leftover loop below.
      alindi[*secilen] = true;
      if (auto c = kaynakCevabi(cevap, s.kaynaklar[*secilen], *yazi.tpl, hafiza)) ekle(p, std::move(*c));
    }
    for (std::size_t j = 0; j < s.kaynaklar.size(); ++j) {
      if (alindi[j] || s.kaynaklar[j] >= cevap.kaynak->sayfalar.size()) continue;
      if (auto c = kaynakCevabi(cevap, s.kaynaklar[j], *yazi.tpl, hafiza)) ekle(seciliSayfa, std::move(*c));
    }
  }
  if (!baskaSayfada) return std::nullopt;
  return sayfalar;
}

}  // namespace drv
