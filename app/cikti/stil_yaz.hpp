#pragma once

#include "app/cikti/stil_okuma.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {

// Gives a workbook rebuilt from a legacy blank form that form's own styles.
// The workbook's styles are replaced: the defaults of a new workbook (Calibri
// 11, the none and gray125 fills, an empty border, the default format), then
// one cell format per distinct read style with its font, fill and border
// (each list without repeats; custom number formats numbered from 164, one
// per code) and every apply flag set. Every cell of the workbook loses its
// old format; the cells of the i-th sheet take the format of the i-th read
// sheet's style at their place, and its read row heights become fixed
// heights. Read cells with no cell in the workbook stay without one.
void stilYaz(lib::workbook::OutputWorkbook& kitap, const StilOkuma& okuma);

}  // namespace drv
