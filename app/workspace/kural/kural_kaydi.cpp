/*
 * Reads and writes the rule-related fields of the form and workspace JSON records, so that other
 * code does not handle the field names itself. An absent field reads as an empty value or a
 * default, and the writers replace the whole field. A change therefore means reading the value,
 * altering it and putting it back, and nothing here saves the record.
 */
#include "app/workspace/kural/kural_kaydi.hpp"

#include "app/kural/anlik_goruntu.hpp"
#include "app/workspace/indirme/hesapla.hpp"

namespace drv {

using lib::json::Tree;

bool kuralaUygun(const Yazi& yazi) { return yazi.tpl != nullptr && !bayrakAlani(yazi.alanlar, "formsuz"); }

KuralHaritasi formKurallari(const Yazi& yazi) {
  const auto k = yazi.alanlar.find("kurallar");
  return k == yazi.alanlar.end() ? KuralHaritasi{} : kurallarOku(*k);
}

void formKurallariniKoy(Yazi& yazi, const KuralHaritasi& kurallar) { yazi.alanlar["kurallar"] = kurallarJson(kurallar); }

// The template's names go in first, then the layout's names replace them. Added columns (ek) and
// those the template lacks are skipped, so the map holds the template's columns only.
KuralSutunAdlari::KuralSutunAdlari(const Calisma& calisma, const Yazi& yazi) {
  if (!yazi.tpl) return;
  for (const SutunTanimi& s : yazi.tpl->cols) adlar_[s.c] = s.name;
  for (const YerlesimSutunu& s : yerlesimSutunlari(calisma, yazi)) {
    if (!s.ek && adlar_.contains(s.sutun.c)) adlar_[s.sutun.c] = s.sutun.name;
  }
}

const std::string& KuralSutunAdlari::operator()(std::uint32_t sutun) const {
  // Static, so the returned reference stays valid when the column is unknown.
  static const std::string bos;
  const auto a = adlar_.find(sutun);
  return a == adlar_.end() ? bos : a->second;
}

// A difference in any part makes the workbook rules be read again. A file "a.xlsx" with 5000
// stored characters, sheet 1, start 3 and 12 columns gives "a.xlsx|5000|1|3|12"; a missing sheet
// choice or template counts as 0.
std::string kuralSablonAnahtari(const Yazi& yazi) {
  const Tree& y = yazi.alanlar;
  const auto secim = y.find("tplSecim");
  const std::optional<std::size_t> sayfa = secim == y.end() ? std::nullopt : indeksAlani(*secim, "sayfa");
  return metinAlani(y, "tplAd") + "|" + std::to_string(metinAlani(y, "tplHam").size()) + "|" +
         std::to_string(sayfa.value_or(0)) + "|" + std::to_string(yazi.tpl ? yazi.tpl->start : 0) + "|" +
         std::to_string(yazi.tpl ? yazi.tpl->cols.size() : 0);
}

KuralHafizasi kuralHafizasi(const Calisma& calisma) {
  const auto h = calisma.alanlar.find("kuralHafiza");
  return h == calisma.alanlar.end() ? KuralHafizasi{} : kuralHafizaOku(*h);
}

void kuralHafizasiniKoy(Calisma& calisma, const KuralHafizasi& hafiza) {
  calisma.alanlar["kuralHafiza"] = kuralHafizaJson(hafiza);
}

std::vector<AnlikGoruntu> icmalArsivi(const Calisma& calisma) {
  const auto a = calisma.alanlar.find("icmalArsiv");
  return a == calisma.alanlar.end() ? std::vector<AnlikGoruntu>{} : icmalArsiviOku(*a);
}

// Reads the same field as icmalArsivi. A list from here must not go to icmalArsiviniKoy, which
// would store the snapshots without their totals.
std::vector<AnlikGoruntu> icmalBasliklari(const Calisma& calisma) {
  const auto a = calisma.alanlar.find("icmalArsiv");
  return a == calisma.alanlar.end() ? std::vector<AnlikGoruntu>{} : icmalArsiviBasliklari(*a);
}

void icmalArsiviniKoy(Calisma& calisma, const std::vector<AnlikGoruntu>& arsiv) {
  calisma.alanlar["icmalArsiv"] = icmalArsiviJson(arsiv);
}

AykiriAyari aykiriAyari(const Yazi& yazi) {
  AykiriAyari a;
  const auto ayar = yazi.alanlar.find("aykiriAyar");
  if (ayar == yazi.alanlar.end() || !ayar->is_object()) return a;
  if (const auto e = ayar->find("esik"); e != ayar->end() && e->is_number()) {
    const double v = e->get<double>();
    // Exact comparison works because these small whole numbers have exact double values. A stored
    // 4 is ignored and the threshold stays 3.
    if (v == 2 || v == 3 || v == 5 || v == 10) a.esik = v;
  }
  a.onceki = metinAlani(*ayar, "onceki");
  return a;
}

bool duzeltmeAykiri(const Calisma& calisma) {
  const auto a = calisma.alanlar.find("duzeltmeAykiri");
  // Only a stored false switches it off; a missing field or one of another type counts as on.
  return a == calisma.alanlar.end() || !a->is_boolean() || a->get<bool>();
}

}  // namespace drv
