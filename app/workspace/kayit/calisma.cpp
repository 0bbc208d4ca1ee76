/*
 * Creates the typed workspace record and reads single values out of its JSON fields. Forms and
 * replies live in the vectors `yazilar` and `cevaplar`, while the keys of the same names in
 * `alanlar` only hold their place for writing. The readers tolerate odd stored data: a missing
 * field or one of the wrong kind gives an empty or default value instead of an error. Callers that
 * need the open form go through aktifIndeks, which keeps the stored index within the vector.
 */
#include "app/workspace/kayit/calisma.hpp"

#include <algorithm>
#include <string>

#include "lib/text/js_number.hpp"

namespace drv {

using lib::json::Tree;

Yazi bosYazi(const Ortam& ortam) {
  Yazi yazi;
  Tree& y = yazi.alanlar;
  y["id"] = std::to_string(ortam.simdiMs) + std::to_string(ortam.rastgele % 10000);
  y["birimTuru"] = "okul";
  y["birimTuruElle"] = false;
  y["tipVer"] = 2;
  y["konu"] = "";
  y["gon"] = "";
  y["formsuz"] = false;
  // The null entries for `tpl` and `tplKaynak` fix where calismaJson writes the typed parts once
  // the pointers are set. The fields and first values match the bosYazi in kayit.cpp, which onar
  // uses to complete stored forms, so the two must change together.
  y["tpl"] = nullptr;
  y["tplAd"] = "";
  y["layout"] = nullptr;
  y["cevaplar"] = Tree::array();
  y["hashes"] = Tree::array();
  y["duzen"] = Tree::object();
  y["log"] = Tree::array();
  y["tplKaynak"] = nullptr;
  y["tplSecim"] = nullptr;
  return yazi;
}

Calisma yeniCalisma(const Ortam& ortam) {
  Calisma c;
  Tree& s = c.alanlar;
  s["v"] = 4;
  s["okullar"] = Tree::array();
  s["yazilar"] = Tree::array();
  s["aktif"] = 0;
  s["sablonHafiza"] = Tree::object();
  s["eslesmeHafiza"] =
      Tree{{"cift", Tree::object()}, {"rol", Tree::object()}, {"form", Tree::object()}, {"ogrKod", Tree::object()}};
  s["arsiv"] = Tree{{"v", 1}, {"ayar", Tree{{"saklaAy", 24}}}, {"islem", Tree::array()}, {"kayit", Tree::array()}};
  s["mod"] = "kurum";
  s["ozelSablonlar"] = Tree::array();
  s["tekrarlar"] = Tree::array();
  s["ayar"] = Tree{{"hatirlat", 2}};
  s["bildirildi"] = Tree::object();
  s["guncelleme"] = Tree::object();
  s["etiketRolleri"] = Tree::array();
  s["belgeSablonlari"] = Tree::object();
  s["bozmadan"] = false;
  // The form goes into the vector, not into the `yazilar` placeholder; without it gecerli would
  // refuse the new workspace and acikYazi would throw.
  c.yazilar.push_back(bosYazi(ortam));
  return c;
}

bool gecerli(const Calisma& calisma) {
  const auto okullar = calisma.alanlar.find("okullar");
  // The vector is checked, as the placeholder in `alanlar` is an empty list even when forms were
  // read.
  return okullar != calisma.alanlar.end() && okullar->is_array() && !calisma.yazilar.empty();
}

std::size_t aktifIndeks(const Calisma& calisma) {
  // Any whole, non-negative number: the repair writes it signed, a load
  // gives it unsigned, a restore may give it as a float.
  const auto a = calisma.alanlar.find("aktif");
  const double sayi = a != calisma.alanlar.end() && a->is_number() ? a->get<double>() : 0;
  // The comparison sends NaN, negatives and fractions below 1 to 0. The cap comes before the cast
  // because converting a double such as 1e300 to a 64-bit integer is undefined. With two forms,
  // 2.7 becomes 2 and is then limited to 1.
  const std::size_t i = sayi >= 1 ? static_cast<std::size_t>(std::min(sayi, 1e15)) : 0;
  return calisma.yazilar.empty() ? 0 : std::min(i, calisma.yazilar.size() - 1);
}

// Throws std::out_of_range when there are no forms. The reference lasts only until the vector
// reallocates or the form is removed.
Yazi& acikYazi(Calisma& calisma) { return calisma.yazilar.at(aktifIndeks(calisma)); }

// Returns a reference into `kayit`, or to the shared empty string, so the record must outlive the
// result and the field must not be changed while it is in use.
const std::string& metinAlani(const Tree& kayit, const char* alan) {
  static const std::string bos;
  if (!kayit.is_object()) return bos;
  const auto a = kayit.find(alan);
  return a != kayit.end() && a->is_string() ? a->get_ref<const std::string&>() : bos;
}

BirimTuru yaziBirimTuru(const Yazi& yazi) { return birimTuruOku(metinAlani(yazi.alanlar, "birimTuru")); }

bool gonderenVar(const Cevap& cevap) {
  if (!cevap.alanlar.is_object()) return false;
  const auto okul = cevap.alanlar.find("okul");
  return okul != cevap.alanlar.end() && okul->is_object();
}

SutunHaritasi cevapHaritasi(const Cevap& cevap) {
  SutunHaritasi harita;
  if (!cevap.alanlar.is_object()) return harita;
  const auto map = cevap.alanlar.find("map");
  if (map == cevap.alanlar.end() || !map->is_object()) return harita;
  for (auto it = map->begin(); it != map->end(); ++it) {
    const std::string& k = it.key();
    // At most nine digits, so the largest key, 999999999, fits 32 bits and std::stoul cannot
    // throw. Bad entries are skipped one by one: from "12": 3, "1a": 4 and "5": -1 only 12 → 3
    // remains.
    if (k.empty() || k.size() > 9 || k.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!it.value().is_number_unsigned() || it.value().get<std::uint64_t>() > 0xFFFFFFFFu) continue;
    harita.emplace(static_cast<std::uint32_t>(std::stoul(k)), it.value().get<std::uint32_t>());
  }
  return harita;
}

void haritaKoy(Cevap& cevap, const SutunHaritasi& harita) {
  // Starts from an empty object, so columns missing from `harita` disappear from the stored map.
  Tree m = Tree::object();
  for (const auto& [t, r] : harita) m[std::to_string(t)] = r;
  cevap.alanlar["map"] = std::move(m);
}

EslesmeHafizasi eslesmeHafizasi(const Calisma& calisma) {
  EslesmeHafizasi hafiza;
  const auto e = calisma.alanlar.find("eslesmeHafiza");
  if (e == calisma.alanlar.end() || !e->is_object()) return hafiza;
  const auto cift = e->find("cift");
  if (cift == e->end() || !cift->is_object()) return hafiza;
  for (auto it = cift->begin(); it != cift->end(); ++it) {
    if (it.value().is_number_integer()) hafiza.cift.emplace(it.key(), it.value().get<int>());
  }
  return hafiza;
}

std::string metinYaDaSayiAlani(const Tree& kayit, const char* alan) {
  if (!kayit.is_object()) return {};
  const auto a = kayit.find(alan);
  if (a == kayit.end()) return {};
  if (a->is_string()) return a->get<std::string>();
  // A stored 15 or 15.0 both give "15". The result is a new string, since a number has no stored
  // text to refer to as metinAlani does.
  if (a->is_number()) return lib::text::js_number_to_string(a->get<double>());
  return {};
}

bool bayrakAlani(const Tree& kayit, const char* alan) {
  if (!kayit.is_object()) return false;
  const auto a = kayit.find(alan);
  return a != kayit.end() && a->is_boolean() && a->get<bool>();
}

std::optional<std::size_t> indeksAlani(const Tree& kayit, const char* alan) {
  if (!kayit.is_object()) return std::nullopt;
  const auto a = kayit.find(alan);
  // Accepts only a number held as unsigned, as a parsed 2 is; -1, 2.5 and a value assigned from a
  // signed int give nothing. aktifIndeks is more lenient for that reason.
  if (a == kayit.end() || !a->is_number_unsigned()) return std::nullopt;
  return a->get<std::size_t>();
}

std::size_t sablonSayfasi(const Yazi& yazi) {
  const auto secim = yazi.alanlar.find("tplSecim");
  if (secim == yazi.alanlar.end()) return 0;
  // A null `tplSecim`, as in a fresh form, also gives 0. The index is not compared with the number
  // of sheets in `tplKaynak`, so callers must check it before using it.
  return indeksAlani(*secim, "sayfa").value_or(0);
}

}  // namespace drv
