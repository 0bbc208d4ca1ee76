#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/sablon/kitap/sayfa_gorunumu.hpp"

namespace drv {

// A template sheet's text positions (texts whose normalised form has at
// least 2 characters), grouped by that form.
struct MetinKonumlari {
  std::unordered_map<std::string, std::vector<std::pair<std::uint32_t, std::uint32_t>>> konum;
  std::size_t adet = 0;
};
MetinKonumlari metinKonumlari(const SayfaGorunumu& sayfa);

// An answer sheet paired with a template sheet: the answer's position
// minus the template's (`dr` rows, `dc` columns), its votes and score.
struct SayfaEslesmesi {
  enum class Tur { ad, icerik };
  std::size_t sayfa = 0;  // index among the answer's sheets
  std::string cn;         // its name
  std::int64_t dr = 0, dc = 0;
  std::size_t es = 0;
  double skor = 0;
  Tur tur = Tur::ad;
};

// The answer's sheet of the same normalised name (its offset kept only on
// at least 3 votes and a score of 0.5), else the answer sheet whose texts
// best match the template's positions; nothing when none qualifies.
std::optional<SayfaEslesmesi> eslesenSayfa(const SayfaGorunumu& sablon, const MetinKonumlari& konumlar,
                                           std::span<const SayfaGorunumu> cevap);

}  // namespace drv
