#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace drv {

// Scratch space for edit distances of long texts. The free functions below
// allocate nothing for texts up to `kisaSinir` bytes (they use the stack);
// callers comparing longer texts many times keep one of these.
class LevHesap {
 public:
  static constexpr std::size_t kisaSinir = 256;

  // Levenshtein distance over UTF-16 code units, as JavaScript counts them.
  // With `sinir`, any value above `sinir` may be returned as soon as the
  // distance is known to exceed it; a distance up to `sinir` is exact.
  std::size_t lev(std::string_view a, std::string_view b,
                  std::size_t sinir = std::numeric_limits<std::size_t>::max());

 private:
  std::u16string a16_, b16_;
  std::vector<std::size_t> satir_;
};

// Levenshtein distance over UTF-16 code units (unit costs); an empty side
// gives the other side's length. With `sinir`: see LevHesap::lev.
std::size_t lev(std::string_view a, std::string_view b,
                std::size_t sinir = std::numeric_limits<std::size_t>::max());

// 1 - lev / longer length, in double exactly as JavaScript computes it; equal
// texts (also two empty ones) give 1. Callers pass normalised keys.
double sim(std::string_view a, std::string_view b);

// As sim when the result is at least `esik`; otherwise some value below
// `esik`, found sooner. For threshold tests such as sim(a, b) >= 0.85.
double sim(std::string_view a, std::string_view b, double esik);

// True when both texts hold digits and their digit runs (from the normalised
// keys, joined with commas) differ: "Atatürk İlkokulu 1" and "... 4".
bool rakamFarkli(std::string_view a, std::string_view b);
// The same over texts that are already normalised keys.
bool rakamFarkliAnahtar(std::string_view x, std::string_view y) noexcept;

// The stem of a sender name's normalised key: administrative words such as
// "il milli egitim mudurlugu", "valiligi" and "kaymakamligi" removed.
std::string adKokunu(std::string_view anahtar);

// Sender-name similarity 0..1: sim of the keys or of their stems, capped at
// 0.6 when the names carry different numbers.
double adBenzer(std::string_view a, std::string_view b);
// The same over normalised keys, for callers that keep the keys.
double adBenzerAnahtar(std::string_view x, std::string_view y);

}  // namespace drv
