#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace drv {

// Moving references when k rows are inserted before 1-based row `at`: every
// row numbered `at` or more moves down by k. A cell reference is an optional
// "$", one to three capital letters, an optional "$" and a row number of at
// most 1,048,576; column-only ("A:C") and row-only ("5:9") ranges are not
// cell references and stay as they are. Each function reads its text once.

// Reference lists and ranges of attributes (sqref "A1:B5 D7", ref "A1:C9").
std::string refKay(std::string_view refler, std::uint32_t at, std::uint32_t k);

// A formula, without knowing sheets or string literals. A range whose last
// row is `at` − 1 grows with the inserted rows (a SUM over the data rows
// above the insertion keeps covering them); a single reference followed by
// a digit, ":" or "(" (a function name such as LOG10) is no reference.
std::string formulKay(std::string_view formul, std::uint32_t at, std::uint32_t k);

// A formula or defined name that knows sheets: string literals stay as they
// are; a reference qualified with a sheet name ('Sayfa 1'!A1, Notlar!B2:B9)
// moves only when that name is `sayfaAdi` exactly; an unqualified one only
// when the formula belongs to that sheet (`kendiSayfasi`). Ranges grow as in
// formulKay, so a print area ending above the insertion grows too.
std::string fkS(std::string_view formul, std::uint32_t at, std::uint32_t k, std::string_view sayfaAdi,
                bool kendiSayfasi);

// The formula of a row copied from row `kaynakSatir` to row `yeniSatir`:
// every unqualified reference with a relative row equal to `kaynakSatir`
// (C7 in "=C7*D7") points to `yeniSatir`; absolute rows, other rows,
// references to sheets and string literals stay.
std::string satirFormulu(std::string_view formul, std::uint32_t kaynakSatir, std::uint32_t yeniSatir);

// A formula moved by dSatir rows and dSutun columns, as a spreadsheet
// program moves a formula it copies (a shared formula spelled out for one
// of its cells): only relative rows and columns change; absolute parts,
// string literals and references to other sheets stay. A reference
// qualified with `sayfaAdi` counts as this sheet's. A reference that
// would leave the sheet becomes #REF!.
std::string formulTasi(std::string_view formul, std::int64_t dSatir, std::int64_t dSutun,
                       std::string_view sayfaAdi = {});

// A formula of a block copied o rows down: every reference of this sheet
// (unqualified, or qualified with `sayfaAdi`) to a row from `ilk` to `son`,
// absolute or not, moves by o; others, other sheets and literals stay.
std::string satirlariTasi(std::string_view formul, std::uint32_t ilk, std::uint32_t son, std::uint32_t o,
                          std::string_view sayfaAdi);

}  // namespace drv
