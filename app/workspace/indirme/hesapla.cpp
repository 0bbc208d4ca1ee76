/*
 * Turns a form's replies into its combined tables. hesapla picks the merge, folds same-person
 * rows, may drop the source column and then renumbers rows; tablolar calls it and lays hand-edited
 * tables over the result. yaziTakip and yaziGrupToplayici work from the same form without going
 * through hesapla. Conflicts are stored by group name beside the tables, so a step that reshapes a
 * table has to adjust its conflicts too.
 */
#include "app/workspace/indirme/hesapla.hpp"

#include <unordered_set>

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/birlestirme/birlestir.hpp"
#include "app/birlestirme/cok_tablo.hpp"
#include "app/birlestirme/sira_no.hpp"
#include "app/birlestirme/takip.hpp"
#include "app/birlestirme/yerlesim.hpp"
#include "app/gonderen/birim.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"

namespace drv {

using lib::json::Tree;

namespace {

bool birlestirilir(const Yazi& yazi) { return yazi.tpl && !bayrakAlani(yazi.alanlar, "formsuz"); }

// Same-person merge is on unless the output options switch it off.
bool tekilAcik(const Yazi& yazi) {
  // A missing cikti, a missing tekil or one that is not a boolean leaves the merge on; it takes an
  // explicit false to turn it off.
  const auto cikti = yazi.alanlar.find("cikti");
  if (cikti == yazi.alanlar.end() || !cikti->is_object()) return true;
  const auto tekil = cikti->find("tekil");
  return tekil == cikti->end() || !tekil->is_boolean() || tekil->get<bool>();
}

// The source column of a single file says nothing: drop it and the TOTAL row.
void kaynakSutunuCikar(GrupTablosu& g, std::vector<Cakisma>& cakismalar) {
  auto& satirlar = g.tablo.satirlar;
  // The TOTAL row is looked for before the first cells go, while the rows still have the shape the
  // merge gave them.
  std::erase_if(satirlar, [](const std::vector<Deger>& s) { return toplamSatiri(s); });
  for (auto& s : satirlar) {
    if (!s.empty()) s.erase(s.begin());
  }
  // Conflicts count columns from the same left edge, so one at column 3 moves to 2 along with its
  // cell.
  for (Cakisma& c : cakismalar) --c.sutun;
}

}  // namespace

std::vector<YerlesimSutunu> yerlesimSutunlari(const Calisma& calisma, const Yazi& yazi) {
  if (!yazi.tpl) return {};
  const auto layout = yazi.alanlar.find("layout");
  return layoutCols(*yazi.tpl, layout == yazi.alanlar.end() ? std::nullopt : yerlesimOku(*layout),
                    gonderenListesiVar(calisma, yazi));
}

Hesaplama hesapla(const Calisma& calisma, const Yazi& yazi) {
  Hesaplama h;
  if (!birlestirilir(yazi)) return h;
  const BirimTuru tur = yaziBirimTuru(yazi);
  const bool listeVar = gonderenListesiVar(calisma, yazi);
  // The split names live only as long as this computation.
  const AlinanCevaplar alinan = birlesimCevaplari(calisma, yazi);
  const BirlesimSablonu sablon{yazi.tplKaynak, yazi.tpl};

  // One flag per table, in the order of h.tablolar; true keeps that table's row numbers as they
  // are.
  std::vector<bool> sabit;
  if (yazi.tplKaynak && cokTabloAktif(*yazi.tplKaynak)) {
    h.cokTablo = true;
    for (CokTabloSonucu& t : cokTabloBirlestir(sablon, alinan.cevaplar, eslesmeHafizasi(calisma), tur)) {
      h.tablolar.push_back(std::move(t.tablo));
      sabit.push_back(t.sabitSatirli);
    }
  } else {
    h.tablolar = merge(sablon, alinan.cevaplar, tur, TUR, yerlesimSutunlari(calisma, yazi));
    sabit.assign(h.tablolar.size(), yazi.tpl->keyCol.has_value());
  }

  const bool tekil = tekilAcik(yazi);
  const std::string_view sutunEtiketi = etiket(Etiket::sutun, tur);
  for (GrupTablosu& g : h.tablolar) {
    // This lookup creates the group's entry even when the same-person merge is switched off.
    std::vector<Cakisma>& c = h.cakismalar[g.grup];
    if (tekil) c = tekille(g.tablo, sutunEtiketi, alinan.bolunmusAdlar);
    auto& satirlar = g.tablo.satirlar;
    // The single-file check below looks for the heading "Kaynak", so the renaming has to come
    // before it.
    if (tur == BirimTuru::okul && !satirlar.empty() && !satirlar[0].empty() && metne(satirlar[0][0]) == "Okul") {
      satirlar[0][0] = Deger("Kaynak");
    }
  }

  if (!listeVar) {
    // Replies from one file count once, since the set holds source pointers. Without replies it is
    // empty and the column stays.
    std::unordered_set<const Kaynak*> dosyalar;
    for (const BirlesimCevabi& c : alinan.cevaplar) dosyalar.insert(c.kaynak.get());
    // A workbook split per sender is one file whose source column still
    // tells its senders apart.
    if (dosyalar.size() == 1 && alinan.bolunmusAdlar.empty()) {
      for (GrupTablosu& g : h.tablolar) {
        const auto& satirlar = g.tablo.satirlar;
        if (!satirlar.empty() && !satirlar[0].empty() && metne(satirlar[0][0]) == "Kaynak") {
          kaynakSutunuCikar(g, h.cakismalar[g.grup]);
        }
      }
    }
  }

  // Renumbering comes last, once the same-person merge and the removal of TOTAL rows have settled
  // which rows remain.
  for (std::size_t i = 0; i < h.tablolar.size(); ++i) {
    if (!sabit[i]) siraNoYenile(h.tablolar[i].tablo);
  }
  return h;
}

Hesaplama tablolar(const Calisma& calisma, const Yazi& yazi) {
  Hesaplama h = hesapla(calisma, yazi);
  const auto duzen = yazi.alanlar.find("duzen");
  if (duzen == yazi.alanlar.end() || !duzen->is_object()) return h;
  for (GrupTablosu& g : h.tablolar) {
    const auto elle = duzen->find(g.grup);
    if (elle == duzen->end() || !elle->is_array()) continue;
    g.tablo = tabloOku(*elle);
    // The conflicts describe the computed table and could point at the wrong cells of the edited
    // one.
    h.cakismalar[g.grup].clear();
  }
  return h;
}

Tablo yaziTakip(const Calisma& calisma, const Yazi& yazi) {
  const std::vector<Gonderen> liste = gonderenler(calisma, yazi);
  return takip(liste, yaziDurumlari(calisma, yazi), metinAlani(yazi.alanlar, "gon"), yaziBirimTuru(yazi));
}

GrupToplayici yaziGrupToplayici(const Calisma& calisma, const Yazi& yazi) {
  if (!birlestirilir(yazi)) return {};
  // Takes the plain merge even for a form that hesapla would merge table by table.
  return grupToplayici({yazi.tplKaynak, yazi.tpl}, birlesimCevaplari(calisma, yazi).cevaplar, yaziBirimTuru(yazi),
                       yerlesimSutunlari(calisma, yazi));
}

}  // namespace drv
