#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/bytes.hpp"

namespace drv {

// Format facts of one `table:table` that the workbook reader does not keep.
// Positions are sheet coordinates counted from A1 (0-based), not grid ones.
struct OdsBicimTablo {
  std::string ad;  // the table's name as written
  // Per declared column: width in pixels at 96 dpi, null when its style
  // gives none (or a unit other than in, cm, mm, pt). A repeat counts at
  // most 256 columns.
  std::vector<std::optional<double>> genislikler;
  // (row, column) of every cell naming a style other than "Default", in
  // ascending order. Repeats over 256 columns or 1000 rows are padding and
  // mark nothing.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> bicimliHucreler;
};

// Column widths and styled cells per table of an .ods package, in document
// order, from one forward pass over `content.xml`. Fails with lib::Error
// (a Turkish message) on a damaged package or beyond its bounds.
std::vector<OdsBicimTablo> odsBicim(lib::Bytes ods);

}  // namespace drv
