#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/takip/tarih.hpp"
#include "lib/json/tree.hpp"

namespace drv {

// A day entry of a rule: 1-31, or `ayinSonu` for "son" (the month's last day).
constexpr int ayinSonu = 0;

// A recurring rule (an entry of `tekrarlar`). The record stays as it was
// stored in `alanlar`, so fields of other versions survive; the typed
// fields are read from it leniently (a value of the wrong kind counts as
// missing).
struct TekrarKurali {
  lib::json::Tree alanlar = lib::json::Tree::object();
  std::string id, ad, konu;
  std::vector<int> gunler;           // `ayinSonu` or 1-31, as stored
  std::optional<unsigned> aylar;     // bit m set for active month m; none = all
  std::optional<int> hatirlat;       // 0-30; none = the global setting
  std::optional<Tarih> bas;
  bool basit = false;
  bool durdu = false;
  std::vector<std::int64_t> atla;    // day counts (`gunSayisi`), ascending
};

TekrarKurali tekrarKuraliOku(const lib::json::Tree& kayit);

// Whether the month (1-12) is active for the rule.
bool ayEtkin(const TekrarKurali& kural, int ay);

// The rule's days in a month: each entry clamped to the month's last day,
// "son" as the last day, duplicates merged, ascending.
std::vector<int> ayinGunleri(const TekrarKurali& kural, std::int64_t yil, int ay);

// Whether a deadline is one the user deleted.
bool silinmisDonem(const TekrarKurali& kural, const Tarih& tarih);

// Typed days: split at commas, semicolons and white space; "son", "sonu"
// and "ay sonu" (any case, the space optional) mean the last day; whole
// numbers 1-31 count; the rest is ignored; duplicates dropped.
std::vector<int> gunleriOku(std::string_view metin);

// Month names as the interface writes them.
const char* ayAdi(int ay);
const char* kisaAyAdi(int ay);

// A period's label: month name, year and, when the rule has more than one
// day in that month, " – " and the day.
std::string donemEtiketi(const TekrarKurali& kural, const Tarih& sonTarih);

}  // namespace drv
