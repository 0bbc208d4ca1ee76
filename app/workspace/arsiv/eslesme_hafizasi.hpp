#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The matching memory `eslesmeHafiza` and its four maps: `cift` (confirmed
// header pairs), `rol` (list columns), `form` (PDF form fields), `ogrKod`
// (timetable person codes).

// One of the four maps, made (with the memory) when missing or not a map.
lib::json::Tree& hafizaHaritasi(Calisma& calisma, const char* ad);

// What the memory panel counts: the pairs, and the list columns (`rol`
// entries, the fields of every `form` entry and the `ogrKod` entries).
struct HafizaSayilari {
  std::size_t cift = 0;
  std::size_t liste = 0;
};
HafizaSayilari hafizaSayilari(const Calisma& calisma);

// "Eşleştirme hafızası: 3 sütun eşlemesi, 0 liste sütunu", and " (henüz
// boş)" after it when both are zero.
std::string hafizaOzeti(const HafizaSayilari& sayilar);

// Replaces the memory by four empty maps; its message.
std::string hafizaTemizle(Calisma& calisma);

// The list columns the user chose for filling from labels, by their
// headings: `rol`[name] = "ad", `rol`[duty] = "gorev" and, when a unit
// heading is given, `rol`[unit] = "birim". Name and duty are required and
// the three must be different columns (lib::Error otherwise).
void etiketSutunlariKaydet(Calisma& calisma, std::string_view ad, std::string_view gorev,
                           std::string_view birim);

}  // namespace drv
