#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "lib/workbook/grid.hpp"

namespace drv::test {

using H = std::variant<std::nullptr_t, double, const char*>;

// A sheet made from a table of cells and analysed on its own; it keeps the
// grid its analysis points into, so it is built in place and never moved.
struct Sayfa {
  lib::workbook::TextPool metinler;
  lib::workbook::Grid grid;
  Analiz analiz;
  explicit Sayfa(const std::vector<std::vector<H>>& satirlar) {
    lib::workbook::GridBuilder b(100'000, lib::workbook::GridBuilder::Origin::zero);
    for (std::size_t r = 0; r < satirlar.size(); ++r)
      for (std::size_t c = 0; c < satirlar[r].size(); ++c) {
        const auto rr = static_cast<std::uint32_t>(r), cc = static_cast<std::uint32_t>(c);
        if (const double* d = std::get_if<double>(&satirlar[r][c])) {
          b.set(rr, cc, lib::workbook::Cell::of_number(*d));
        }
        if (const char* const* t = std::get_if<const char*>(&satirlar[r][c]))
          b.set(rr, cc, lib::workbook::Cell::of_text(metinler.add(*t)));
      }
    grid = b.build().grid;
    analiz = analyze(grid, metinler, {});
  }
  const SutunTanimi& sutun(std::size_t i) const { return analiz.cols.at(i); }
};

}  // namespace drv::test
