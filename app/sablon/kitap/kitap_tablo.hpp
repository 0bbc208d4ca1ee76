#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/sablon/kitap/sayfa_gorunumu.hpp"

namespace drv {

// The key of a serial-number header.
inline constexpr const char* SIRA_ANAHTARI = "#sira";

// A header of a table sheet: its column, its key (the normalised text, or
// "#sira" for a serial-number name) and its text.
struct TabloBasligi {
  std::uint32_t c = 0;
  std::string k;
  std::string ad;
};

struct TabloBasliklari {
  std::uint32_t hr = 0;  // header row, a sheet position
  std::vector<TabloBasligi> hs;
};

// A template sheet that is a bare table: one of its first 8 rows holds at
// least 3 headers and nothing below that row holds a value. Nothing
// otherwise.
std::optional<TabloBasliklari> tabloCoz(const SayfaGorunumu& sayfa);

struct SutunEslesmesi {
  std::uint32_t kc = 0;  // answer column
  std::uint32_t tc = 0;  // template column
  std::string ad;        // the answer's header
};

// An answer sheet's header row matched to a template table.
struct TabloEslesmesi {
  std::uint32_t hr2 = 0;
  std::vector<SutunEslesmesi> map;
  std::size_t puan = 0;  // matched non-serial columns
  bool kayik = false;    // a column or the header row differs
};

// The best of the answer sheet's first 12 rows as header row: enough of
// the template's non-serial headers matched by key or close spelling.
std::optional<TabloEslesmesi> tabloEsle(const TabloBasliklari& sablon, const SayfaGorunumu& cevap);

// The header key of a text: "#sira" for serial-number names.
std::string baslikAnahtari(std::string_view metin);

}  // namespace drv
