#pragma once

// A form's control rules: per blank-form column, what a valid value looks
// like. The model, the condition tests and texts, and the rules' JSON as the
// form record keeps it (`kurallar`, keyed by the column index as text).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/tree.hpp"

namespace drv {

// The operators of spreadsheet data validation, in their stored names.
enum class Op : std::uint8_t {
  between,
  notBetween,
  equal,
  notEqual,
  greaterThan,
  lessThan,
  greaterThanOrEqual,
  lessThanOrEqual
};
inline constexpr std::array<std::string_view, 8> OPS{"between",  "notBetween",         "equal",
                                                     "notEqual", "greaterThan",        "lessThan",
                                                     "greaterThanOrEqual", "lessThanOrEqual"};
std::optional<Op> opOku(std::string_view ad) noexcept;
std::string_view opAdi(Op op) noexcept;

// Bounds on a number, a date serial or a text length; in force when a bound
// is set.
struct Kosul {
  Op op = Op::between;
  std::optional<double> a, b;
  bool yururlukte() const noexcept { return a.has_value() || b.has_value(); }
  bool operator==(const Kosul&) const = default;
};

// Whether x passes. A notBetween with a missing bound treats it as open:
// only the side that is set can exclude.
bool opTest(const Kosul& k, double x) noexcept;

// A number as the rule texts show it: at most 4 decimals, trailing zeros
// dropped, a decimal comma; empty for a non-finite value.
std::string fmt(double x);
std::string fmt(std::optional<double> x);

using Bicimleyici = std::function<std::string(double)>;
// The condition's text ("5 – 10 arası", "en az 5", "≠ 3", …).
std::string opYazi(const Kosul& k, const Bicimleyici& f = [](double x) { return fmt(x); });

struct Kural {
  bool zorunlu = false;
  bool tam = false;
  std::optional<Kosul> sayi, tarih, uzunluk;  // tarih bounds are day serials
  std::vector<std::string> liste;
  std::vector<std::uint32_t> esit;  // blank-form columns whose row sum it must equal
  std::string mesaj;                // the workbook's own error text, ≤ 120 characters
  bool ex = false;                  // taken from the template workbook
  bool yok = false;                 // removed by the user: no automatic rule either
  bool operator==(const Kural&) const = default;
};

// Blank-form grid column → rule.
using KuralHaritasi = std::map<std::uint32_t, Kural>;

// Nothing to check: no rule, a removal marker, or no part in force.
bool kuralBos(const Kural* kural) noexcept;
inline bool kuralBos(const Kural& kural) noexcept { return kuralBos(&kural); }

// The rule's JSON and back. Reading is lenient: unknown operators and
// non-numeric bounds leave their condition out, unknown fields are ignored.
lib::json::Tree kuralJson(const Kural& kural);
Kural kuralOku(const lib::json::Tree& json);
lib::json::Tree kurallarJson(const KuralHaritasi& kurallar);
KuralHaritasi kurallarOku(const lib::json::Tree& json);

}  // namespace drv
