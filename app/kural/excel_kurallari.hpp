#pragma once

// Rules taken from the template workbook itself: its data validations and
// its row-total formulas, for the template's own columns.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/kural/kural.hpp"
#include "app/okuma/kaynak.hpp"
#include "lib/bytes.hpp"

namespace drv {

struct KuralSayaci {
  std::size_t dv = 0;       // validations that gave a rule part
  std::size_t formul = 0;   // columns that took a row total
  std::size_t atlanan = 0;  // items skipped, each with its note
};

struct ExcelKurallari {
  KuralHaritasi kurallar;          // non-empty rules only, keyed by grid column
  std::vector<std::string> notlar; // at most 6, no repeats
  KuralSayaci sayac;
};

inline constexpr std::size_t EXCEL_NOT_SINIRI = 6;
// The note for an .xls, .xlsb or .ods template: their readers keep neither
// formulas nor validations.
inline constexpr std::string_view ESKI_BICIM_NOTU =
    "bu biçimde doğrulama ve formül okunamıyor (şablonu .xlsx olarak kaydedin)";

// Reads the rules of a template's sheet. `sablon` is the template file
// (.xlsx or .xlsm); `tablo` is the sheet as the source reader gave it (its
// grid origin and name) and `analiz` its analysis. The package sheet is the
// one named like `tablo`, else the one at `sayfa`. The first data row is the
// used range's first row + the analysis' `start`; only the analysis' columns
// take rules. Never fails: an unreadable file gives the note "dosya
// okunamadı", an unreadable sheet no rules, an .xls, .xlsb or .ods template
// (whose readers keep neither formulas nor validations) ESKI_BICIM_NOTU.
ExcelKurallari excelKurallari(lib::Bytes sablon, std::size_t sayfa, const SayfaKaynak& tablo, const Analiz& analiz);

}  // namespace drv
