#pragma once

// The rule memory: hand-written rules kept by column name under the
// template's signature (`imza` of app/kural/anlik_goruntu.hpp), so the same
// form in another period (or on another machine, through the share package)
// brings its rules along.
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/kural/kural.hpp"
#include "lib/json/tree.hpp"

namespace drv {

// A rule kept by column name: `esit` holds column names; the rule's own
// `esit` stays empty.
struct AdliKural {
  Kural kural;
  std::vector<std::string> esit;
  bool operator==(const AdliKural&) const = default;
};

using AdliKurallar = std::map<std::string, AdliKural>;     // column name → rule
using KuralHafizasi = std::map<std::string, AdliKurallar>;  // signature → rules

// Limits on a memory that comes from outside (a share package, storage).
inline constexpr std::size_t HAFIZA_IMZA_SINIRI = 200;
inline constexpr std::size_t HAFIZA_IMZA_UZUNLUGU = 8000;
inline constexpr std::size_t HAFIZA_SUTUN_SINIRI = 300;
inline constexpr std::size_t HAFIZA_AD_UZUNLUGU = 200;

// The template's signature: its normalised column names, sorted, joined
// with "|"; the same form of another period has the same one. The rule
// memory and the period snapshots both key by it.
std::string imza(std::span<const SutunTanimi> sablonSutunlari);

// Every rule without `ex` whose column exists, under the column's name,
// `esit` as names (members without a column dropped).
AdliKurallar adlaKaydet(const KuralHaritasi& kurallar, const Analiz& sablon);

// Each stored rule on the first template column whose normalised name is the
// stored name's, without `ex`; `esit` names become columns (names without a
// column dropped, fewer than two left removes it). Names matching no column,
// and rules left with nothing in force (other than a removal), are ignored.
KuralHaritasi adlaCoz(const AdliKurallar& kayitli, const Analiz& sablon);

// A rule from outside, made safe: anything but an object gives nothing;
// `yok` gives just the removal; `zorunlu` and `tam` kept; a condition only
// with one of the eight operators and empty or finite bounds; `liste` at most
// 500 values of at most 200 characters; `esit` at most 60 names (numbers as
// their text) of at most 200 characters; `mesaj` at most 120 characters. An
// empty result gives nothing.
std::optional<AdliKural> kuralTemizle(const lib::json::Tree& json);

// The memory as the workspace keeps it: signature → column name → rule.
lib::json::Tree kuralHafizaJson(const KuralHafizasi& hafiza);
// Reads a memory from outside: at most 200 signatures of at most 8,000
// characters, at most 300 column names of at most 200 characters each,
// "__proto__", "constructor" and "prototype" ignored, every rule through
// kuralTemizle.
KuralHafizasi kuralHafizaOku(const lib::json::Tree& json);

// Takes an incoming memory over rule by rule (an incoming rule replaces the
// one of the same column name); the number taken.
std::size_t hafizayaKat(KuralHafizasi& hafiza, const KuralHafizasi& gelen);

}  // namespace drv
