#pragma once

#include <optional>

#include "app/cikti/stil_okuma.hpp"
#include "lib/bytes.hpp"

namespace drv {

// The cell styles and custom row heights of an Excel 97-2003 (.xls) file:
// the fonts, number formats, palette and cell formats of its globals, then
// every worksheet's cell records and rows. Nothing when the file is not a
// compound file with a BIFF8 workbook stream, or is encrypted. Reading stops
// at a record that runs past the stream's end, keeping what came before.
std::optional<StilOkuma> xlsStilOku(lib::Bytes xls);

// The same over the workbook stream itself (what /Workbook holds).
std::optional<StilOkuma> biffStilOku(lib::Bytes akis);

}  // namespace drv
