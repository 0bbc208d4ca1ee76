#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drv {

// A group of header names that mean the same; all are normalised keys.
using BaslikGrubu = std::span<const std::string_view>;

// Header synonym groups; the first entry of each is its canonical form.
extern const std::array<BaslikGrubu, 10> BASLIK_ES;

// Synonym groups of the automatic column mapping; a name may sit in several.
extern const std::array<BaslikGrubu, 19> SYN;

// The canonical key of a header: its normalised key, or the canonical form of
// the first BASLIK_ES group that lists it. "Sıra No" gives "s no".
std::string baslikKanon(std::string_view metin);

// A header name prepared once for baslikPuani: the key with '/' as a space,
// its words, their stems and the SYN groups it belongs to (bit i: SYN[i]).
struct HazirBaslik {
  std::string ad;
  std::vector<std::string> kelimeler;
  std::vector<std::string> kokler;
  std::uint32_t esGruplari = 0;
};

HazirBaslik baslikHazirla(std::string_view metin);

// How well two header names match, 0..1, for the automatic column mapping:
// 1 equal, 0.95 synonyms, 0.92 same stems, 0.86 one's stems within the
// other's, 0.85 one name within the other, else from sim and shared words.
double baslikPuani(const HazirBaslik& a, const HazirBaslik& b);
double baslikPuani(std::string_view a, std::string_view b);

// The item code a cell's text begins with ("6.1.1" in "6.1.1. Öğrenci
// sayısı"): leading white space, a dotted number of at least two parts, an
// optional dot, then white space or the end of the text. Empty when there is
// none ("6", "6.a"). Decimals ("13.5") and dates have the shape too.
std::string_view kodBicimi(std::string_view metin) noexcept;

// True when the text begins with a date shape: leading white space, one or
// two digits, '.' or '/', one or two digits, '.' or '/', four digits.
bool tarihBicimi(std::string_view metin) noexcept;

// Header patterns over normalised keys: the row-number column ("s no",
// "sira"), the sender-name column ("okul adi", "ilce", ...) and the
// sender-code column ("kurum kodu", "plaka", ...).
bool siraBasligi(std::string_view anahtar) noexcept;
bool kimlikBasligi(std::string_view anahtar) noexcept;
bool kodBasligi(std::string_view anahtar) noexcept;

}  // namespace drv
