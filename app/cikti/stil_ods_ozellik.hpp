#pragma once

#include <optional>
#include <string_view>

#include "app/cikti/stil_okuma.hpp"

namespace drv {

// Attribute values of OpenDocument style properties, as the style reading
// of .ods blank forms needs them.

// A length ("12pt", "0.5in", "1cm", "4mm", "16px") in points; nothing for
// other units, percentages and negative or malformed values.
std::optional<double> odsPunto(std::string_view uzunluk);

// "#rrggbb" as 0xRRGGBB; nothing otherwise ("transparent" included).
StilRengi odsRenk(std::string_view deger);

// A border value such as "0.74pt solid #000000" as a line: "none", "hidden"
// and a value without line style give none; the width (0.75 pt when absent)
// picks between the thin and heavy forms of solid and dashed lines.
StilCizgisi odsCizgi(std::string_view deger);

// The first family of a font list ("'Liberation Sans', Arial"), unquoted.
std::string_view odsYaziTipi(std::string_view aile);

}  // namespace drv
