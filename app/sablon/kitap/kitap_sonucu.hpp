#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/metin/deger.hpp"

namespace drv {

// A report cell: a text or a count.
using RaporHucresi = std::variant<std::string, double>;
using RaporIzgarasi = std::vector<std::vector<RaporHucresi>>;

// A book written into the template: the package, the report grid (header
// row first, one row per sheet), cells written, sheets filled and the
// template's sheet count.
struct KitapSonucu {
  std::vector<std::uint8_t> out;
  RaporIzgarasi rapor;
  std::size_t topYaz = 0;
  std::size_t dolan = 0;
  std::size_t toplamSayfa = 0;
};

// The grid as cell views for an appended sheet; the texts stay in `rapor`.
std::vector<std::vector<Deger>> raporDegerleri(const RaporIzgarasi& rapor);

// What the user reads after a book: sheets filled of the template's, cells
// written, and how many sheets found no answer or were not written.
std::string kitapMesaji(const KitapSonucu& k);

// The operation archive's summary: filled/sheets, cells.
std::string kitapOzeti(const KitapSonucu& k);

}  // namespace drv
