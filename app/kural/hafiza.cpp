/*
 * Converts rules keyed by grid column into rules keyed by column name and back, and moves the
 * name-keyed form to and from JSON. adlaKaydet swaps column numbers for names and adlaCoz finds
 * the columns again in a template, so a rule survives when its column moves. kuralHafizaOku reads
 * a stored tree and passes each rule through kuralTemizle, which drops or cuts what breaks the
 * limits; kuralHafizaJson writes the same shape. The functions keep no state between calls.
 */
#include "app/kural/hafiza.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/decimal.hpp"
#include "lib/text/js_number.hpp"
#include "lib/text/utf16.hpp"

namespace drv {

namespace {

constexpr std::size_t LISTE_SINIRI = 500;
constexpr std::size_t LISTE_DEGER_UZUNLUGU = 200;
constexpr std::size_t ESIT_SINIRI = 60;
constexpr std::size_t MESAJ_SINIRI = 120;

bool ayrilmis(std::string_view ad) { return ad == "__proto__" || ad == "constructor" || ad == "prototype"; }

// The limit counts UTF-16 units, not bytes, so the two-byte "ş" counts as one.
std::string kirp(std::string_view metin, std::size_t sinir) {
  return lib::text::utf16_length(metin) <= sinir ? std::string(metin)
                                                 : lib::text::utf16_slice(metin, 0, static_cast<std::ptrdiff_t>(sinir));
}

// JavaScript's truthiness of a JSON value.
bool dogru(const lib::json::Tree& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number()) {
    const double x = j.get<double>();
    return x != 0 && !std::isnan(x);
  }
  if (j.is_string()) return !j.get_ref<const std::string&>().empty();
  // Objects and arrays are true even when empty; null falls through to false.
  return j.is_object() || j.is_array();
}

// A bound: empty (nothing, null or ""), or a finite number; `gecersiz` for anything else.
std::optional<double> sinirOku(const lib::json::Tree* j, bool& gecersiz) {
  if (!j || j->is_null()) return std::nullopt;
  if (j->is_number()) {
    const double x = j->get<double>();
    if (std::isfinite(x)) return x;
  } else if (j->is_string()) {
    // Text that jsKirp leaves empty is a missing bound, not an invalid one.
    const std::string_view s = jsKirp(j->get_ref<const std::string&>());
    if (s.empty()) return std::nullopt;
    if (const std::optional<double> x = lib::text::parse_decimal(s)) return x;
  }
  // Reached by non-finite numbers, text that does not parse, booleans, arrays and objects. The
  // flag is set here but never cleared, so one flag can serve both bounds of a condition.
  gecersiz = true;
  return std::nullopt;
}

const lib::json::Tree* alan(const lib::json::Tree& j, const char* ad) {
  const auto it = j.find(ad);
  return it == j.end() ? nullptr : &*it;
}

// One invalid bound drops the whole condition: "between" with a = 1 and b = "x" gives nothing,
// while b = "" gives a condition with only the lower bound 1.
std::optional<Kosul> kosulTemizle(const lib::json::Tree* j) {
  if (!j || !j->is_object()) return std::nullopt;
  const lib::json::Tree* op = alan(*j, "op");
  if (!op || !op->is_string()) return std::nullopt;
  const std::optional<Op> o = opOku(op->get_ref<const std::string&>());
  if (!o) return std::nullopt;
  bool gecersiz = false;
  Kosul k{*o, sinirOku(alan(*j, "a"), gecersiz), sinirOku(alan(*j, "b"), gecersiz)};
  if (gecersiz) return std::nullopt;
  return k;
}

// A list member as text: texts and numbers (as JavaScript writes them).
std::optional<std::string> uye(const lib::json::Tree& v, std::size_t sinir) {
  // Only text is cut to the limit; a number is written out in full.
  if (v.is_string()) return kirp(v.get_ref<const std::string&>(), sinir);
  if (v.is_number()) return lib::text::js_number_to_string(v.get<double>());
  return std::nullopt;
}

// The cap counts members kept, so a null or nested array is skipped without using up a place.
// Order and duplicates are preserved.
std::vector<std::string> listeTemizle(const lib::json::Tree* j, std::size_t enCok) {
  std::vector<std::string> out;
  if (!j || !j->is_array()) return out;
  for (const auto& v : *j) {
    if (out.size() >= enCok) break;
    if (std::optional<std::string> m = uye(v, LISTE_DEGER_UZUNLUGU)) out.push_back(std::move(*m));
  }
  return out;
}

lib::json::Tree adliKuralJson(const AdliKural& k) {
  lib::json::Tree j = kuralJson(k.kural);
  // kuralJson would write column numbers under this key, but they are empty in the name-keyed
  // form, so the names take it. A removal stays a bare `yok`.
  if (!k.kural.yok && !k.esit.empty()) j["esit"] = k.esit;
  return j;
}

// kuralBos alone is not enough: it calls a removal empty, and it cannot see the names in `k.esit`,
// so a rule with only those would be lost.
bool tutulur(const AdliKural& k) { return k.kural.yok || !k.esit.empty() || !kuralBos(k.kural); }

}  // namespace

std::string imza(std::span<const SutunTanimi> sablonSutunlari) {
  std::vector<std::string> adlar;
  adlar.reserve(sablonSutunlari.size());
  for (const SutunTanimi& s : sablonSutunlari) adlar.push_back(s.norm);
  // Sorting makes the signature independent of column order. Duplicates stay: columns b, a, a give
  // "a|a|b".
  std::sort(adlar.begin(), adlar.end());
  std::string out;
  for (std::size_t i = 0; i < adlar.size(); ++i) {
    if (i) out += '|';
    out += adlar[i];
  }
  return out;
}

AdliKurallar adlaKaydet(const KuralHaritasi& kurallar, const Analiz& sablon) {
  // Holds pointers into `sablon.cols`, which must stay unchanged while the map is in use.
  std::unordered_map<std::uint32_t, const std::string*> ad;
  for (const SutunTanimi& s : sablon.cols) ad.emplace(s.c, &s.name);
  AdliKurallar out;
  for (const auto& [sutun, kural] : kurallar) {
    const auto a = ad.find(sutun);
    if (kural.ex || a == ad.end()) continue;
    AdliKural k{kural, {}};
    // The column numbers mean something only in this template's grid, so they are cleared and
    // their names stored instead.
    k.kural.esit.clear();
    for (const std::uint32_t c : kural.esit) {
      if (const auto e = ad.find(c); e != ad.end()) k.esit.push_back(*e->second);
    }
    // Columns with the same name share one entry, and the rule met last stays.
    out[*a->second] = std::move(k);
  }
  return out;
}

KuralHaritasi adlaCoz(const AdliKurallar& kayitli, const Analiz& sablon) {
  std::unordered_map<std::string, std::uint32_t> sutun;  // first column of each normalised name
  for (const SutunTanimi& s : sablon.cols) sutun.emplace(s.norm, s.c);
  KuralHaritasi out;
  for (const auto& [ad, adli] : kayitli) {
    const auto c = sutun.find(norm(ad));
    if (c == sutun.end()) continue;
    Kural k = adli.kural;
    k.ex = false;
    k.esit.clear();
    for (const std::string& e : adli.esit) {
      if (const auto s = sutun.find(norm(e)); s != sutun.end()) k.esit.push_back(s->second);
    }
    // An equality needs two columns to compare. If three names were stored and one is found, the
    // list is emptied, and a rule that had nothing else is then dropped below.
    if (k.esit.size() < 2) k.esit.clear();
    // `yok` is asked first because kuralBos also answers true for a removal.
    if (k.yok || !kuralBos(k)) out[c->second] = std::move(k);
  }
  return out;
}

std::optional<AdliKural> kuralTemizle(const lib::json::Tree& j) {
  if (!j.is_object()) return std::nullopt;
  AdliKural k;
  // Truthiness decides, so the text "false" also counts as a removal. Nothing else in the object
  // is read then.
  if (const lib::json::Tree* yok = alan(j, "yok"); yok && dogru(*yok)) {
    k.kural.yok = true;
    return k;
  }
  const auto evet = [&](const char* ad) {
    const lib::json::Tree* v = alan(j, ad);
    return v && dogru(*v);
  };
  k.kural.zorunlu = evet("zorunlu");
  k.kural.tam = evet("tam");
  k.kural.sayi = kosulTemizle(alan(j, "sayi"));
  k.kural.tarih = kosulTemizle(alan(j, "tarih"));
  k.kural.uzunluk = kosulTemizle(alan(j, "uzunluk"));
  k.kural.liste = listeTemizle(alan(j, "liste"), LISTE_SINIRI);
  k.esit = listeTemizle(alan(j, "esit"), ESIT_SINIRI);
  if (const lib::json::Tree* m = alan(j, "mesaj"); m && m->is_string()) {
    k.kural.mesaj = kirp(m->get_ref<const std::string&>(), MESAJ_SINIRI);
  }
  // A message alone does not keep a rule, since it checks nothing by itself.
  if (!tutulur(k)) return std::nullopt;
  return k;
}

lib::json::Tree kuralHafizaJson(const KuralHafizasi& hafiza) {
  lib::json::Tree j = lib::json::Tree::object();
  for (const auto& [im, kurallar] : hafiza) {
    lib::json::Tree k = lib::json::Tree::object();
    for (const auto& [ad, kural] : kurallar) k[ad] = adliKuralJson(kural);
    j[im] = std::move(k);
  }
  return j;
}

KuralHafizasi kuralHafizaOku(const lib::json::Tree& j) {
  KuralHafizasi out;
  if (!j.is_object()) return out;
  for (const auto& [im, kurallar] : j.items()) {
    // The limit counts signatures kept; those skipped or left without rules take no place.
    if (out.size() >= HAFIZA_IMZA_SINIRI) break;
    if (ayrilmis(im) || lib::text::utf16_length(im) > HAFIZA_IMZA_UZUNLUGU || !kurallar.is_object()) continue;
    AdliKurallar alinan;
    for (const auto& [ad, kural] : kurallar.items()) {
      if (alinan.size() >= HAFIZA_SUTUN_SINIRI) break;
      if (ayrilmis(ad) || lib::text::utf16_length(ad) > HAFIZA_AD_UZUNLUGU) continue;
      if (std::optional<AdliKural> k = kuralTemizle(kural)) alinan[ad] = std::move(*k);
    }
    // A signature whose rules were all rejected is not stored.
    if (!alinan.empty()) out[im] = std::move(alinan);
  }
  return out;
}

std::size_t hafizayaKat(KuralHafizasi& hafiza, const KuralHafizasi& gelen) {
  std::size_t n = 0;
  for (const auto& [im, kurallar] : gelen) {
    // Creates the signature's entry when it is new, even if it brings no rules. The count below
    // includes rules that replace an existing one.
    AdliKurallar& hedef = hafiza[im];
    for (const auto& [ad, kural] : kurallar) {
      hedef[ad] = kural;
      ++n;
    }
  }
  return n;
}

}  // namespace drv
