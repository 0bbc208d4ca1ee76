#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/metin/deger.hpp"
#include "lib/json/tree.hpp"

namespace drv {

// A table the engine builds (a combined table, the tracking table): rows of
// values, row 0 the header, rows may differ in length. Values are views:
// into the replies' sources, which the table holds so they outlive it, or
// into texts the table made itself (sums written as text, joined values,
// labels). Copies share both; nothing is ever changed in place.
class Tablo {
 public:
  std::vector<std::vector<Deger>> satirlar;

  // Keeps a text the table made and returns its value.
  Deger metin(std::string metin);
  // Keeps alive whatever the values view (a source, an analysis).
  void tut(std::shared_ptr<const void> sahip);

  std::size_t genislik() const noexcept;  // the widest row

 private:
  std::shared_ptr<std::deque<std::string>> metinler_;
  std::vector<std::shared_ptr<const void>> sahipler_;
};

// One table of a merge under its group key: a school type, TUM_GONDERENLER,
// or a multi-table form's table name.
struct GrupTablosu {
  std::string grup;
  Tablo tablo;
};

// A table as stored among a form's hand-edited tables: a list of rows, each
// a list of null, numbers, texts and flags. Reading copies the texts; a
// value of another kind reads as null.
Tablo tabloOku(const lib::json::Tree& satirlar);
lib::json::Tree tabloJson(const Tablo& tablo);

}  // namespace drv
