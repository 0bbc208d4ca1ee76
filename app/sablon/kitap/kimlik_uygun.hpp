#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lib/bytes.hpp"

namespace drv {

// An answer an identity book reads: its file name and its bytes (kept alive
// by the caller).
struct KimlikCevabi {
  std::string dosya;
  lib::Bytes bayt;
};

// The answer's sheet that stands for template sheet `i`, by normalised
// names: the one named as it; failing that, when the answer has as many
// sheets as the template, the one at the same position; else nothing.
std::optional<std::size_t> cevapSayfasi(const std::vector<std::string>& sablonAdlari,
                                        const std::vector<std::string>& cevapAdlari, std::size_t i);

// Whether the template and answers make an identity book: some template
// sheet has an identity column, and some answer has a sheet named as a
// template sheet or as many sheets as the template. Any failure answers no.
bool sabitKimlikUygun(lib::Bytes sablon, std::span<const KimlikCevabi> cevaplar);

}  // namespace drv
