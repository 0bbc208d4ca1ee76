/*
 * Defines how a rule behaves: conditions are tested and put into words, a rule is judged empty or
 * not, and rules are converted to and from JSON. kurallarOku and kurallarJson handle the whole map
 * and leave each rule to kuralOku and kuralJson, which use kosulOku and kosulJson for the
 * conditions. Reading is lenient: what has the wrong shape is left out without an error.
 */
#include "app/kural/kural.hpp"

#include <cmath>
#include <charconv>
#include <cstdio>
#include <string>

namespace drv {

namespace {

// An absolute tolerance, so that rounding in binary fractions does not matter: 0.1 + 0.2 equals
// 0.3 here.
constexpr double ESIT_FARK = 0.000000001;

// An unknown operator discards the condition, but an unusable bound only becomes missing. Unlike
// kosulTemizle in the rule memory, the text "5" is not read as a number.
std::optional<Kosul> kosulOku(const lib::json::Tree& j) {
  if (!j.is_object()) return std::nullopt;
  const auto op = j.find("op");
  if (op == j.end() || !op->is_string()) return std::nullopt;
  const std::optional<Op> o = opOku(op->get_ref<const std::string&>());
  if (!o) return std::nullopt;
  Kosul k{*o, {}, {}};
  const auto sinir = [&](const char* ad) -> std::optional<double> {
    const auto it = j.find(ad);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
  };
  k.a = sinir("a");
  k.b = sinir("b");
  return k;
}

// Both bounds are always written, a missing one as null, which kosulOku reads back as missing.
lib::json::Tree kosulJson(const Kosul& k) {
  lib::json::Tree j = lib::json::Tree::object();
  j["op"] = std::string(opAdi(k.op));
  j["a"] = k.a ? lib::json::Tree(*k.a) : lib::json::Tree(nullptr);
  j["b"] = k.b ? lib::json::Tree(*k.b) : lib::json::Tree(nullptr);
  return j;
}

bool yururlukte(const std::optional<Kosul>& k) noexcept { return k && k->yururlukte(); }

}  // namespace

// The position in OPS is the enum value, so OPS must list the names in the order of Op. opAdi
// relies on the same order.
std::optional<Op> opOku(std::string_view ad) noexcept {
  for (std::size_t i = 0; i < OPS.size(); ++i) {
    if (OPS[i] == ad) return static_cast<Op>(i);
  }
  return std::nullopt;
}

std::string_view opAdi(Op op) noexcept { return OPS[static_cast<std::size_t>(op)]; }

bool opTest(const Kosul& k, double x) noexcept {
  switch (k.op) {
    // A missing bound does not restrict: with only a = 10, 12 passes and 8 fails. The bounds
    // themselves pass.
    case Op::between: return (!k.a || x >= *k.a) && (!k.b || x <= *k.b);
    // The opposite of `between`, except that with no bounds it is true as well. With 10 and 20, 9
    // and 21 pass while 10, 15 and 20 fail.
    case Op::notBetween: return !((!k.a || x >= *k.a) && (!k.b || x <= *k.b) && (k.a || k.b));
    // From here on a missing `a` gives false, for `notEqual` too.
    case Op::equal: return k.a && std::fabs(x - *k.a) < ESIT_FARK;
    case Op::notEqual: return k.a && std::fabs(x - *k.a) >= ESIT_FARK;
    case Op::greaterThan: return k.a && x > *k.a;
    case Op::lessThan: return k.a && x < *k.a;
    case Op::greaterThanOrEqual: return k.a && x >= *k.a;
    case Op::lessThanOrEqual: return k.a && x <= *k.a;
  }
  return true;
}

std::string fmt(double x) {
  if (!std::isfinite(x)) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", x);
  std::string s = buf;
  // The four decimals guarantee a point, so only zeros after it are removed: 100 goes from
  // "100.0000" to "100." and then to "100", and 1234.5 ends as "1234,5".
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.00001 rounds to "-0.0000" and would otherwise show as "-0".
  if (s == "-0") s = "0";
  if (const auto nokta = s.find('.'); nokta != std::string::npos) s[nokta] = ',';
  return s;
}

std::string fmt(std::optional<double> x) { return x ? fmt(*x) : std::string(); }

// The caller's `f` writes the bounds, so the wording does not depend on how a value is shown.
// `between` with only one bound reads as a minimum or a maximum.
std::string opYazi(const Kosul& k, const Bicimleyici& f) {
  const auto a = [&] { return k.a ? f(*k.a) : std::string(); };
  const auto b = [&] { return k.b ? f(*k.b) : std::string(); };
  switch (k.op) {
    case Op::between:
      if (k.a && k.b) return a() + " – " + b() + " arası";
      if (k.a) return "en az " + a();
      return "en çok " + b();
    case Op::notBetween: return a() + " – " + b() + " dışında";
    case Op::equal: return "= " + a();
    case Op::notEqual: return "≠ " + a();
    case Op::greaterThan: return a() + " üstü";
    case Op::lessThan: return a() + " altı";
    case Op::greaterThanOrEqual: return "en az " + a();
    case Op::lessThanOrEqual: return "en çok " + a();
  }
  return {};
}

// A removal counts as empty, so callers that must keep one have to test `yok` themselves. A
// condition that is not in force, a message or `ex` does not make a rule non-empty.
bool kuralBos(const Kural* k) noexcept {
  if (!k || k->yok) return true;
  return !(k->zorunlu || k->tam || yururlukte(k->sayi) || yururlukte(k->tarih) || yururlukte(k->uzunluk) ||
           !k->liste.empty() || !k->esit.empty());
}

lib::json::Tree kuralJson(const Kural& k) {
  lib::json::Tree j = lib::json::Tree::object();
  // A removal is written alone; other fields set on the rule are not saved.
  if (k.yok) {
    j["yok"] = true;
    return j;
  }
  if (k.zorunlu) j["zorunlu"] = true;
  if (k.tam) j["tam"] = true;
  if (k.sayi) j["sayi"] = kosulJson(*k.sayi);
  if (k.tarih) j["tarih"] = kosulJson(*k.tarih);
  if (k.uzunluk) j["uzunluk"] = kosulJson(*k.uzunluk);
  if (!k.liste.empty()) j["liste"] = k.liste;
  if (!k.esit.empty()) j["esit"] = k.esit;
  if (!k.mesaj.empty()) j["mesaj"] = k.mesaj;
  if (k.ex) j["ex"] = true;
  return j;
}

Kural kuralOku(const lib::json::Tree& j) {
  Kural k;
  if (!j.is_object()) return k;
  // Only a JSON true counts; 1 or "true" leaves the flag off.
  const auto evet = [&](const char* ad) {
    const auto it = j.find(ad);
    return it != j.end() && it->is_boolean() && it->get<bool>();
  };
  k.yok = evet("yok");
  k.zorunlu = evet("zorunlu");
  k.tam = evet("tam");
  k.ex = evet("ex");
  if (const auto it = j.find("sayi"); it != j.end()) k.sayi = kosulOku(*it);
  if (const auto it = j.find("tarih"); it != j.end()) k.tarih = kosulOku(*it);
  if (const auto it = j.find("uzunluk"); it != j.end()) k.uzunluk = kosulOku(*it);
  if (const auto it = j.find("liste"); it != j.end() && it->is_array()) {
    for (const auto& v : *it) {
      // Numbers become text through fmt, so 1.5 is kept as "1,5".
      if (v.is_string()) k.liste.push_back(v.get<std::string>());
      else if (v.is_number()) k.liste.push_back(fmt(v.get<double>()));
    }
  }
  if (const auto it = j.find("esit"); it != j.end() && it->is_array()) {
    for (const auto& v : *it) {
      // A whole number may be held as unsigned or signed, so both are accepted; negatives and
      // fractions are skipped.
      if (v.is_number_unsigned()) k.esit.push_back(v.get<std::uint32_t>());
      else if (v.is_number_integer() && v.get<std::int64_t>() >= 0) k.esit.push_back(v.get<std::uint32_t>());
    }
  }
  if (const auto it = j.find("mesaj"); it != j.end() && it->is_string()) k.mesaj = it->get<std::string>();
  return k;
}

lib::json::Tree kurallarJson(const KuralHaritasi& kurallar) {
  lib::json::Tree j = lib::json::Tree::object();
  // JSON object keys are text, so the column number is written in decimal.
  for (const auto& [sutun, kural] : kurallar) j[std::to_string(sutun)] = kuralJson(kural);
  return j;
}

KuralHaritasi kurallarOku(const lib::json::Tree& j) {
  KuralHaritasi out;
  if (!j.is_object()) return out;
  for (const auto& [anahtar, deger] : j.items()) {
    std::uint32_t sutun = 0;
    const auto [son, hata] = std::from_chars(anahtar.data(), anahtar.data() + anahtar.size(), sutun);
    // The whole key must be a number that fits: "12" is taken, while "12a", "-1", "" and
    // 4294967296 are skipped.
    if (hata != std::errc() || son != anahtar.data() + anahtar.size() || anahtar.empty()) continue;
    // The column gets an entry even when its value is not an object; the rule is then a default
    // one.
    out[sutun] = kuralOku(deger);
  }
  return out;
}

}  // namespace drv
