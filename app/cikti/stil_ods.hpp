#pragma once

#include <optional>

#include "app/cikti/stil_okuma.hpp"
#include "lib/bytes.hpp"

namespace drv {

// The cell styles and fixed row heights of an OpenDocument spreadsheet (an
// .ods package, or a flat .fods document): the cell styles of styles.xml and
// content.xml through their parents, laid over each table's cells with the
// columns' default styles and the row and cell repeats. Only the first 200
// columns and 500 rows of a table are read. Nothing when the file is not a
// readable package or document.
std::optional<StilOkuma> odsStilOku(lib::Bytes ods);

}  // namespace drv
