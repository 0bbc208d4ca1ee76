/*
 * Attaches merged replies to the tables of a blank form and lists who sent them. formCevaplari
 * fills each part's cevaplar: a lone table takes the replies with the maps they already carry,
 * while several tables have each source file matched against them. gondericiler then reads the
 * parts whose yazildi flag is set; nothing here sets it, so it has to be settled between the two
 * calls.
 */
#include "app/workspace/indirme/form_cevaplari.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "app/analiz/esle.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"

namespace drv {

namespace {

// Rounds 60% up in whole numbers: 5 columns need 3, and 7 need (42 + 9) / 10 = 5.
std::size_t yuzdeAltmis(std::size_t n) { return (n * 6 + 9) / 10; }

// The match's map, or the automatic one when the match had issues and the
// automatic one maps enough; nothing below 60% of the form's columns.
std::optional<SutunHaritasi> cevapHaritasi(const Analiz& sablon, const Analiz& cevap, const SutunHaritasi& map,
                                           bool sorunlu) {
  const std::size_t gerekli = yuzdeAltmis(sablon.cols.size());
  if (sorunlu || map.size() < gerekli) {
    // An automatic map that falls short is dropped, and the match's own map, issues or not, still
    // gets its chance below.
    OtomatikEslesme oto = otomatikEsle(sablon, cevap);
    if (oto.map.size() >= gerekli) return std::move(oto.map);
  }
  if (map.size() < gerekli) return std::nullopt;
  return map;
}

// The prefix keeps a sender known by the name "12" apart from one with the code "12".
std::string okulAnahtari(const Gonderen& g) { return g.kod.empty() ? "ad:" + g.ad : "kod:" + g.kod; }

}  // namespace

void formCevaplari(const Calisma& calisma, const Yazi& yazi, std::vector<FormParcasi>& parcalar,
                   std::vector<std::shared_ptr<const Analiz>>& tut) {
  const AlinanCevaplar alinan = birlesimCevaplari(calisma, yazi);
  if (parcalar.size() == 1) {
    FormParcasi& p = parcalar.front();
    for (const BirlesimCevabi& c : alinan.cevaplar) {
      if (std::optional<SutunHaritasi> m = cevapHaritasi(*p.an, *c.an, c.map, false)) {
        // The reply holds a raw pointer to the analysis, so tut has to outlive the use of
        // parcalar.
        tut.push_back(c.an);
        p.cevaplar.push_back({c.an.get(), std::move(*m), c.okul, c.dosya});
      }
    }
    return;
  }
  const EslesmeHafizasi hafiza = eslesmeHafizasi(calisma);
  std::unordered_map<const Kaynak*, bool> eslesen;
  for (const BirlesimCevabi& c : alinan.cevaplar) {
    if (!c.kaynak || !eslesen.emplace(c.kaynak.get(), true).second) continue;
    for (TabloEslesmesi& e : tabloEslestir(*yazi.tplKaynak, *c.kaynak, hafiza)) {
      // ti indexes parcalar directly, so the parts must stand in the order of the form's tables.
      if (!e.an || e.ti >= parcalar.size()) continue;
      FormParcasi& p = parcalar[e.ti];
      if (std::optional<SutunHaritasi> m = cevapHaritasi(*p.an, *e.an, e.map, !e.issues.empty())) {
        tut.push_back(e.an);
        p.cevaplar.push_back({e.an.get(), std::move(*m), c.okul, c.dosya});
      }
    }
  }
}

std::vector<Gonderici> gondericiler(const std::vector<FormParcasi>& parcalar) {
  std::vector<Gonderici> out;
  std::unordered_map<std::string, std::size_t> sira;
  for (const FormParcasi& parca : parcalar) {
    if (!parca.yazildi) continue;
    for (const FormCevabi& c : parca.cevaplar) {
      // The index is taken before the push: the third new sender gets 2, the place the next line
      // fills.
      const auto [yer, yeni] = sira.emplace(okulAnahtari(c.okul), out.size());
      if (yeni) out.push_back({c.okul, {}});
      std::vector<std::string>& dosyalar = out[yer->second].dosyalar;
      if (std::find(dosyalar.begin(), dosyalar.end(), c.dosya) == dosyalar.end()) dosyalar.push_back(c.dosya);
    }
  }
  return out;
}

const std::string& gonderenAdi(const Gonderen& g) { return g.ad.empty() ? g.kod : g.ad; }

std::vector<std::vector<FormDegeri>> digerOkullarNotu(std::size_t kalan) {
  return {{{std::nullopt, "Not"}},
          {{std::nullopt, "Tüm gönderenler toplama ve «Gönderenler» listesinde; okul detay sayfası en fazla " +
                              std::to_string(MAX_OKUL_EK) + " \u2014 " + std::to_string(kalan) +
                              " okul daha listede."}}};
}

}  // namespace drv
