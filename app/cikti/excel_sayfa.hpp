#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/birlestirme/tablo.hpp"
#include "app/cikti/sablon_parca.hpp"
#include "lib/workbook/workbook.hpp"

namespace drv {

// How a combined table is framed in a workbook: with the blank form's title
// and bottom rows ("sablon") or alone ("tablo").
enum class ExcelModu : unsigned char { sablon, tablo };

// Which rows of a sheet are what, for styling it.
struct SayfaMeta {
  std::vector<std::size_t> baslik;   // title rows
  std::optional<std::size_t> ust;    // the header row
  std::vector<std::size_t> veri;     // data rows
  std::vector<std::size_t> toplam;   // TOTAL rows
  std::size_t W = 0;                 // table width
  std::optional<std::pair<std::size_t, std::size_t>> alt;  // first and last bottom row
  std::vector<std::size_t> altSatir; // bottom rows
};

// A combined table laid out as a sheet.
struct SayfaDuzeni {
  Tablo aoa;
  std::vector<lib::workbook::Range> merges;
  std::vector<double> cols;  // width in characters, one per table column
  std::vector<std::pair<std::size_t, double>> rows;  // row → height in points
  SayfaMeta meta;
};

// The blank form's column width for a combined-table column, by its display
// name; nothing when the form has no such column or no width for it.
using GenislikBul = std::function<std::optional<double>(std::string_view ad)>;

// The lookup over a form's columns as (display name, width) pairs; the
// first column of a name wins.
GenislikBul genislikBul(const std::vector<std::pair<std::string, std::optional<double>>>& sutunlar);

// Whether a combined-table column, by its display name, is typed as a
// number: its data texts that the strict reader reads are written as
// numbers, so the user's own SUM counts them.
using SayiSutunu = std::function<bool(std::string_view ad)>;

// The lookup over the display names of a form's number columns.
SayiSutunu sayiSutunu(std::vector<std::string> adlar);

// The width a column of texts needs: its longest line (at least 6) plus 2,
// at most 45. Values count as they are shown (a date as "15.10.2025").
double metinGen(const Tablo& tablo, std::size_t sutun);

// Lays out a combined table (row 0 the header, "TOPLAM" rows its totals),
// framed by the template parts in mode "sablon".
SayfaDuzeni excelSayfa(const Tablo& tablo, const SablonParca* parca, ExcelModu mod,
                       const GenislikBul& genislik, const SayiSutunu& sayiSutunu = {});

}  // namespace drv
