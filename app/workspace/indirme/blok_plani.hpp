#pragma once

#include <optional>
#include <vector>

#include "app/birlestirme/tablo.hpp"
#include "app/sablon/blok_yaz.hpp"
#include "app/sablon/satir_nesnesi.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// A pre-filled blank form's block plan and its rows: every sender answered
// the blank form's own printed rows, so its block is repeated per sender.
struct BlokVerisi {
  BlokPlani plan;
  std::vector<SatirNesnesi> satirlar;  // n × T, in block order
  Tablo sahip;                         // holds the replies the rows view
};

// Nothing unless the blank form's data rows are printed (at least three
// content cells) and every sender returned exactly those rows with at
// least 60 % of the printed texts unchanged; no plan for a fixed-row form
// with item codes or when no reply has a sender.
std::optional<BlokVerisi> blokPlani(const Calisma& calisma, const Yazi& yazi);

}  // namespace drv
