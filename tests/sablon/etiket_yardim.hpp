#pragma once

// Small boxed forms and staff lists written by our own workbook writer, so
// each test shows the cells it is about.
#include <cstdint>
#include <string>
#include <vector>

#include "app/sablon/etiket/etiket_slot.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv::etiket_yardim {

using Satirlar = std::vector<std::vector<std::string>>;

struct SayfaTanimi {
  std::string ad;
  Satirlar satirlar;  // "" leaves the cell empty
  std::vector<lib::workbook::Range> merges;
};

inline std::vector<std::uint8_t> kitapSayfalari(const std::vector<SayfaTanimi>& sayfalar) {
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook k;
  for (const SayfaTanimi& t : sayfalar) {
    auto& s = k.sheets.emplace_back();
    s.name = t.ad;
    for (const auto& satir : t.satirlar) {
      auto& out = s.rows.emplace_back();
      for (const std::string& v : satir) out.push_back(v.empty() ? OutputCell{} : OutputCell::of_text(v));
    }
    s.merges = t.merges;
  }
  return lib::workbook::write_xlsx(k);
}

inline std::vector<std::uint8_t> kitap(const Satirlar& satirlar, std::vector<lib::workbook::Range> merges = {}) {
  return kitapSayfalari({{"Sayfa1", satirlar, std::move(merges)}});
}

// A written form read back, its first sheet as the label fill sees it.
struct Okunmus {
  lib::workbook::Workbook k;
  explicit Okunmus(const std::vector<std::uint8_t>& bayt) : k(lib::workbook::read_xlsx(lib::Bytes(bayt))) {}
  EtiketIzgarasi izgara(std::size_t i = 0) const { return {k.sheets[i].grid, k.texts, k.sheets[i].merges}; }
};

}  // namespace drv::etiket_yardim
