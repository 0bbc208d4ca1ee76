/*
 * Plans the filling of a bare table sheet by stacking the data rows of several answers under the
 * template's header. Each answer contributes at most one sheet, chosen by header match, and its
 * cells move to the template column with the matching header. Serial numbers are not copied but
 * counted anew across all contributions. The plan only lists the cells to write; the sheets used
 * are recorded in the caller's shared set.
 */
#include <optional>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/sablon/kitap/kitap_plan.hpp"
#include "lib/text/a1.hpp"

namespace drv {

namespace {

struct Katki {
  std::size_t cevap = 0, sayfa = 0;
  TabloEslesmesi e;
};

// The answer's sheet whose header matches most columns (its namesake on
// equal counts, else the first).
std::optional<Katki> enIyiSayfa(const TabloBasliklari& basliklar, const std::string& sablonAdi,
                                const OkunanCevap& cevap, std::size_t ci) {
  std::optional<Katki> enIyi;
  bool enIyiAdas = false;
  for (std::size_t i = 0; i < cevap.sayfalar.size(); ++i) {
    std::optional<TabloEslesmesi> e = tabloEsle(basliklar, cevap.sayfalar[i]);
    if (!e) continue;
    const bool adas = norm(cevap.sayfalar[i].ad) == sablonAdi;
    // The current best stays when it scores higher, or on a tie when it is already the namesake or
    // the new sheet is not one. With scores 4, 4 and 5, the third sheet wins whatever its name.
    if (enIyi && (enIyi->e.puan > e->puan || (enIyi->e.puan == e->puan && (enIyiAdas || !adas)))) continue;
    enIyi = Katki{ci, i, std::move(*e)};
    enIyiAdas = adas;
  }
  return enIyi;
}

// One text cell equal to a total label marks the whole row; a longer text that merely contains the
// word does not.
bool toplamSatiri(const std::vector<GorunumHucresi>& satir) {
  for (const GorunumHucresi& h : satir) {
    if (h.tur != GorunumHucresi::Tur::metin) continue;
    const std::string k = norm(jsKirp(h.metin));
    if (k == "toplam" || k == "genel toplam" || k == "ara toplam") return true;
  }
  return false;
}

std::string kaymaNotu(const std::vector<Katki>& katkilar, std::span<const OkunanCevap> cevaplar) {
  std::string not_;
  for (const Katki& k : katkilar) {
    if (!k.e.kayik) continue;
    not_ += not_.empty() ? " | Sütun kayıklığı düzeltildi → " : " | ";
    not_ += cevaplar[k.cevap].dosya + ": ";
    for (std::size_t i = 0; i < k.e.map.size(); ++i) {
      const SutunEslesmesi& m = k.e.map[i];
      if (i > 0) not_ += ", ";
      not_ += m.ad;
      if (m.kc != m.tc) {
        not_ += " (" + lib::text::column_name(static_cast<int>(m.kc)) + "→" +
                lib::text::column_name(static_cast<int>(m.tc)) + ")";
      }
    }
  }
  return not_;
}

}  // namespace

std::optional<SayfaPlani> tabloPlani(const SayfaGorunumu& sablon, const TabloBasliklari& basliklar,
                                     std::span<const OkunanCevap> cevaplar, KullanilanSayfalar& kullanilan) {
  const std::string sablonAdi = norm(sablon.ad);
  std::vector<Katki> katkilar;
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    if (std::optional<Katki> k = enIyiSayfa(basliklar, sablonAdi, cevaplar[i], i)) katkilar.push_back(std::move(*k));
  }
  // A single unshifted match is left to the caller, which falls back to the cell plan. Returning
  // before kullanilan is touched keeps that sheet unmarked.
  if (katkilar.empty() || (katkilar.size() == 1 && !katkilar.front().e.kayik)) return std::nullopt;

  std::vector<std::uint32_t> siraSutunlari;
  for (const TabloBasligi& b : basliklar.hs) {
    if (b.k == SIRA_ANAHTARI) siraSutunlari.push_back(b.c);
  }
  std::vector<bool> siraMi;
  for (const TabloBasligi& b : basliklar.hs) {
    // Indexed by template column and grown to the largest header column. Every m.tc below comes
    // from these same headers, so the lookups stay in range.
    if (siraMi.size() <= b.c) siraMi.resize(b.c + 1, false);
    siraMi[b.c] = b.k == SIRA_ANAHTARI;
  }
  SayfaPlani plan;
  std::uint32_t hedef = basliklar.hr + 1;
  double no = 0;
  // Refused cells are counted, not moved elsewhere, so a row's other cells still land on their own
  // line.
  const auto yaz = [&](std::uint32_t r, std::uint32_t c, Deger v) {
    const GorunumHucresi* t = sablon.hucre(r, c);
    // A formula in the body keeps its place: the row has no room there.
    if (sablon.gizli(r, c) || (t && (t->dolu() || t->formul))) {
      ++plan.yersiz;
      return;
    }
    plan.hucreler.push_back({r, c, v, false, false});
  };
  std::string kaynak;
  for (const Katki& k : katkilar) {
    kullanilan.emplace(k.cevap, k.sayfa);
    kaynak += (kaynak.empty() ? "" : ", ") + cevaplar[k.cevap].dosya;
    const SayfaGorunumu& s = cevaplar[k.cevap].sayfalar[k.sayfa];
    for (std::size_t r = k.e.hr2 + 1; r < s.satirlar.size(); ++r) {
      const auto& satir = s.satirlar[r];
      bool degerli = false;
      for (const SutunEslesmesi& m : k.e.map) {
        // Serial columns do not count as content, so a row holding just a pre-printed number is
        // dropped and uses up no number.
        if (m.kc < satir.size() && !siraMi[m.tc] && satir[m.kc].dolu() && !bosMu(satir[m.kc].deger())) degerli = true;
      }
      if (!degerli || toplamSatiri(satir)) continue;
      ++no;
      for (const SutunEslesmesi& m : k.e.map) {
        if (siraMi[m.tc] || m.kc >= satir.size() || bosMu(satir[m.kc].deger())) continue;
        yaz(hedef, m.tc, kirpikDeger(satir[m.kc]));
      }
      for (const std::uint32_t c : siraSutunlari) yaz(hedef, c, Deger(no));
      // Advances even if cells of the row were refused, keeping target rows and serial numbers in
      // step over all answers.
      ++hedef;
    }
  }
  // With the header at row 2 and three rows taken, hedef ends at 6 and 6 - 2 - 1 = 3.
  const std::size_t satirlar = hedef - basliklar.hr - 1;
  plan.durum = "tablo: " + std::to_string(katkilar.size()) + " dosyadan " + std::to_string(satirlar) +
               " satır eklendi (sütunlar başlığa göre eşlendi)";
  plan.not_ = "Kaynak: " + kaynak + kaymaNotu(katkilar, cevaplar);
  return plan;
}

}  // namespace drv
