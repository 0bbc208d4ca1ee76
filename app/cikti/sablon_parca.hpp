#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/birlestirme/tablo.hpp"
#include "app/okuma/kaynak.hpp"
#include "lib/workbook/workbook.hpp"

namespace drv {

// What frames a blank form's table: its title rows and the rows below it
// (a signature block), to be repeated around a combined table.
struct SablonParca {
  Tablo ust;  // title rows (for a Word form: one paragraph text per row)
  Tablo alt;  // rows below the table
  std::vector<lib::workbook::Range> ustM;  // merges of the title rows
  std::vector<lib::workbook::Range> altM;  // merges of the bottom rows, from its first row
  std::uint32_t W = 0;                     // the blank form's last named column + 1
  std::vector<std::optional<double>> gen;  // the blank form's column widths
  bool word = false;                       // the blank form is a Word table
  std::vector<ParagrafOgesi> ustP;         // Word: the paragraphs above the table
  std::vector<ParagrafOgesi> altP;         // Word: the paragraphs below it
};

// The template parts of a blank form's sheet, given its analysis.
SablonParca sablonParca(const Kaynak& kaynak, const SayfaKaynak& sayfa, const Analiz& analiz);

}  // namespace drv
