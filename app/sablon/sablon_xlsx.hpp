#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "lib/bytes.hpp"

namespace drv {

// A sheet of a legacy template that is to be written into.
struct SablonSayfasi {
  // Its index among the sheets dosyaOku gives for the same bytes (sheets
  // without values are not counted there).
  std::size_t sayfa = 0;
  // Its analysis (grid coordinates of that sheet), or none.
  const Analiz* analiz = nullptr;
};

struct XlsxSablon {
  std::vector<std::uint8_t> paket;
  // Per requested sheet, in order: its 0-based position among the sheets of
  // the package, which keeps every sheet of the template, empty ones too.
  std::vector<std::size_t> konum;
};

// An .xls or .ods template as an equivalent .xlsx package to write into.
// Every cell sits at its own sheet address: grid row r of a sheet whose used
// range starts at (kokSatir, kokSutun) is sheet row kokSatir + r, so the
// analysis' first data row is 1-based row kokSatir + start + 1. Kept:
// values (number formats included), merges, column widths, row heights,
// fonts, fills, borders and alignment of the template's own cell styles.
// Cells with a fill or border, and every cell of the requested sheets'
// header and data rows in their table's columns, exist even when empty, so
// a writer finds their formatting in place. A template without readable
// styles gets the default table styling (header, data, title and bottom
// rows). Unreadable, unknown or over-large input throws lib::Error with the
// message to show, which names the file as `dosyaAdi`.
XlsxSablon sablonXlsx(lib::Bytes bytes, std::string_view dosyaAdi, std::span<const SablonSayfasi> sayfalar);

// How many cells a converted workbook may hold at most.
inline constexpr std::size_t enCokSablonHucresi = 1'000'000;

}  // namespace drv
