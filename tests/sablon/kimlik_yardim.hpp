#pragma once

// Identity-book sheets written as rows of cell texts, so a test reads like
// the sheet: "#12" is the number 12, "=SUM(C2:C4)" a formula, "~" an empty
// styled cell, "" no cell, anything else an inline text.
#include <string>
#include <vector>

#include "lib/text/a1.hpp"

namespace drv::kimlik_yardim {

using Satirlar = std::vector<std::vector<std::string>>;

// The rows from sheet row `ilk` (1-based) on, and any merged ranges.
inline std::string sayfa(const Satirlar& satirlar, int ilk = 1, const std::vector<std::string>& birlesik = {}) {
  std::string x = "<sheetData>";
  for (std::size_t i = 0; i < satirlar.size(); ++i) {
    const std::string r = std::to_string(ilk + static_cast<int>(i));
    x += "<row r=\"" + r + "\">";
    for (std::size_t c = 0; c < satirlar[i].size(); ++c) {
      const std::string& v = satirlar[i][c];
      if (v.empty()) continue;
      const std::string ref = lib::text::column_name(static_cast<int>(c)) + r;
      if (v == "~") {
        x += "<c r=\"" + ref + "\" s=\"1\"/>";
      } else if (v[0] == '#') {
        x += "<c r=\"" + ref + "\"><v>" + v.substr(1) + "</v></c>";
      } else if (v[0] == '=') {
        x += "<c r=\"" + ref + "\"><f>" + v.substr(1) + "</f><v>0</v></c>";
      } else {
        x += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + v + "</t></is></c>";
      }
    }
    x += "</row>";
  }
  x += "</sheetData>";
  if (!birlesik.empty()) {
    x += "<mergeCells>";
    for (const std::string& m : birlesik) x += "<mergeCell ref=\"" + m + "\"/>";
    x += "</mergeCells>";
  }
  return x;
}

}  // namespace drv::kimlik_yardim
