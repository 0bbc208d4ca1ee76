#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "app/birlestirme/tablo.hpp"
#include "app/sablon/blok_yaz.hpp"
#include "app/sablon/satir_nesnesi.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The rows a form writes into its own blank-form workbook, and where.
struct SablonVerisi {
  Tablo tablo;  // the combined table whose values the rows view (or their replies)
  std::vector<SatirNesnesi> satirlar;
  std::optional<BlokPlani> blok;  // a pre-filled blank form repeated per sender
  std::size_t sayfa = 0;          // the blank form's chosen sheet
  std::uint32_t basSatir = 1;     // 1-based sheet row of the first data row
  std::uint32_t ilkSut = 0;       // sheet column of grid column 0
  std::unordered_set<std::uint32_t> siraSut;  // serial-number columns
};

// A pre-filled blank form's block plan and rows when it has one; else the
// combined table of all senders (hand edits applied) as template rows:
// each row but the TOTAL row, with the values of the columns the blank form
// has (matched by name, the layout's renamed columns included); columns the
// merge added are left out. Nothing when this path does not apply: no
// stored blank-form file or analysis, a formless request, a fixed-row form
// with item codes, or a sheet built from several (side by side, all sheets
// together). A form merged table by table writes its chosen sheet's table.
// An empty list: nothing to write.
std::optional<SablonVerisi> sablonVerisi(const Calisma& calisma, const Yazi& yazi);

}  // namespace drv
