#pragma once

// Templates whose rows are fixed and named by an identity column (school
// number, student number, identity or registry number, or a code beside a
// name column): finding that column and keying its values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/sablon/kitap/sayfa_gorunumu.hpp"

namespace drv {

// An identity as rows are matched by it: empty for an empty cell; a number
// as its text once rounded to 6 decimals (1001, "1001" and 1001.0000004 are
// one key); any other value as its text with white-space runs collapsed and
// trimmed ("0712" keeps its zero).
std::string anahtar(const GorunumHucresi& hucre);
std::string anahtar(const Deger& deger);

// The kind of identity a normalised header names ("okulno", "ogrencino",
// "kimlik", "kod"); empty when it names none. Spaces between the words of a
// header may be missing ("okulno", "t c kimlik no").
std::string_view kimlikTuru(std::string_view normBaslik);

// Whether a normalised header names a person ("Adı Soyadı", "İsim").
bool adBasligi(std::string_view normBaslik);

struct KimlikKaydi {
  std::uint32_t hr = 0;    // header row, 0-based sheet row
  std::uint32_t keyC = 0;  // identity column
  std::string kind;
  std::optional<std::uint32_t> adC;                     // name column
  std::unordered_map<std::string, std::uint32_t> rows;  // identity key → sheet row
  std::size_t n = 0;
  std::vector<std::uint32_t> dataCols;  // the used range's columns but keyC
};

// The first of the sheet's first 12 rows that heads an identity column with
// at least 3 distinct identities below it; nothing when none does.
std::optional<KimlikKaydi> kimlikBul(const SayfaGorunumu& sayfa);

}  // namespace drv
