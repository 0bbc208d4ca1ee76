/*
 * Turns a form's merged answers into rows addressed by grid column, ready to be written into its
 * own stored blank workbook. After ruling out forms that cannot take this path, sablonVerisi
 * prefers the rows of a block plan and otherwise picks one table from tablolar. That table's
 * header texts are paired with grid columns through sutunAdlari, and each data row is then rebuilt
 * as column and value pairs. The source table travels in the result beside the rows.
 */
#include "app/workspace/indirme/sablon_verisi.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/birlestirme/cok_tablo.hpp"
#include "app/gonderen/birim.hpp"
#include "app/workspace/indirme/blok_plani.hpp"
#include "app/workspace/indirme/hesapla.hpp"

namespace drv {

namespace {

// Header text → blank-form grid column: its own names, then the layout's
// names for the same columns, the later winning.
std::unordered_map<std::string, std::uint32_t> sutunAdlari(const Calisma& calisma, const Yazi& yazi) {
  std::unordered_map<std::string, std::uint32_t> out;
  for (const SutunTanimi& s : yazi.tpl->cols) out[s.name] = s.c;
  for (const YerlesimSutunu& s : yerlesimSutunlari(calisma, yazi)) {
    // A column flagged `ek` gets no entry, so its header finds no grid column later and its values
    // stay out of the rows.
    if (!s.ek) out[s.sutun.name] = s.sutun.c;
  }
  return out;
}

}  // namespace

std::optional<SablonVerisi> sablonVerisi(const Calisma& calisma, const Yazi& yazi) {
  if (metinAlani(yazi.alanlar, "tplHam").empty() || !yazi.tpl || !yazi.tplKaynak) return std::nullopt;
  if (bayrakAlani(yazi.alanlar, "formsuz") || yazi.tpl->keyCol) return std::nullopt;
  const std::size_t sayfa = sablonSayfasi(yazi);
  if (sayfa >= yazi.tplKaynak->sayfalar.size()) return std::nullopt;
  const SayfaKaynak& kaynak = yazi.tplKaynak->sayfalar[sayfa];
  if (kaynak.birlesik || kaynak.yanYana) return std::nullopt;

  SablonVerisi v;
  v.sayfa = sayfa;
  // Sheet origin plus grid row gives a 0-based row, and the 1 makes it 1-based: kokSatir 2 and
  // start 3 give sheet row 6.
  v.basSatir = kaynak.kokSatir + static_cast<std::uint32_t>(yazi.tpl->start) + 1;
  v.ilkSut = kaynak.kokSutun;
  for (const SutunTanimi& s : yazi.tpl->cols) {
    if (siraNoAnahtari(s.norm)) v.siraSut.insert(s.c);
  }
  // A failing block plan counts as none.
  std::optional<BlokVerisi> blok;
  try {
    blok = blokPlani(calisma, yazi);
  } catch (const std::exception&) {
  }
  if (blok) {
    v.satirlar = std::move(blok->satirlar);
    v.blok = std::move(blok->plan);
    // The rows may view values owned by `sahip`, so it has to leave together with them.
    v.tablo = std::move(blok->sahip);
    return v;
  }

  Hesaplama h = tablolar(calisma, yazi);
  // A form merged table by table (a notes sheet that reads as a table makes
  // one) writes the table of the chosen sheet, which carries its name.
  const std::string grup = h.cokTablo ? (yazi.tpl->cols.empty() ? std::string() : cokTabloAdi(yazi.tpl->cols[0].name, 0))
                                      : std::string(TUM_GONDERENLER);
  if (grup.empty()) return std::nullopt;
  const auto tum = std::find_if(h.tablolar.begin(), h.tablolar.end(),
                                [&](const GrupTablosu& g) { return g.grup == grup; });
  // A missing table gives nothing, but one holding just its header row passes and yields an empty
  // row list.
  if (tum == h.tablolar.end() || tum->tablo.satirlar.empty()) return std::nullopt;

  v.tablo = std::move(tum->tablo);
  const auto adlar = sutunAdlari(calisma, yazi);
  const std::vector<Deger>& baslik = v.tablo.satirlar.front();
  std::vector<std::pair<std::size_t, std::uint32_t>> eslesen;  // table column → grid column
  for (std::size_t i = 0; i < baslik.size(); ++i) {
    if (!baslik[i].metin_mi()) continue;
    if (const auto a = adlar.find(std::string(baslik[i].metin())); a != adlar.end()) eslesen.emplace_back(i, a->second);
  }
  // Sorting puts headers of one grid column side by side, which the back() test below needs:
  // columns 3, 1, 3 become 1, 3, 3 and the second 3 is skipped.
  std::sort(eslesen.begin(), eslesen.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  for (std::size_t r = 1; r < v.tablo.satirlar.size(); ++r) {
    const std::vector<Deger>& satir = v.tablo.satirlar[r];
    if (!satir.empty() && satir.front().metin_mi() && satir.front().metin() == "TOPLAM") continue;
    SatirNesnesi nesne;
    for (const auto& [i, sutun] : eslesen) {
      if (!nesne.hucreler.empty() && nesne.hucreler.back().first == sutun) continue;  // one value per column
      // A row shorter than the header still gets an entry for the column, holding an empty value.
      nesne.hucreler.emplace_back(sutun, i < satir.size() ? satir[i] : Deger());
    }
    v.satirlar.push_back(std::move(nesne));
  }
  return v;
}

}  // namespace drv
