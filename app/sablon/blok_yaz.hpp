#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sablon/sablona_yaz.hpp"

namespace drv {

// A cell of a block's top area: grid row and column above the header, text.
struct UstBlokHucresi {
  std::uint32_t r = 0;
  std::uint32_t c = 0;
  std::string v;
};

// A pre-filled template whose rows every sender answers alike: its block
// (top area, header, T data rows) is repeated once per sender.
struct BlokPlani {
  std::uint32_t T = 0;      // data rows per block
  std::uint32_t n = 0;      // blocks, one per sender
  std::uint32_t start = 0;  // template grid row of the first data row
  std::vector<std::vector<UstBlokHucresi>> ustBlok;  // per block: top-area cells to write
  std::vector<std::string> okulAd;                   // sender names in block order
};

// Repeats the template block (rows 1 … basSatir + T − 1) once per sender,
// with its merges, drop-downs and colour rules; what lay below moves under
// the last block. The n × T row objects of `yazma.veri` go to their blocks
// in order, each block's top-area texts above them, and a GENEL TOPLAM row
// sums the blocks when the template totals its rows by formula. Fails
// (lib::Error, Turkish message) like `sablonaYaz`, and on a plan that does
// not fit the sheet. `rapor` learns the rows added and whether the
// workbook carries macros (so it keeps its .xlsm name).
std::vector<std::uint8_t> blokYaz(std::vector<std::uint8_t> paket, const SablonYazma& yazma, const BlokPlani& plan,
                                  SablonYazmaRaporu* rapor = nullptr);

}  // namespace drv
