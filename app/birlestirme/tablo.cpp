/*
 * Keeps the texts and sources that a table's values point into, and converts tables from and to
 * JSON. Reading passes each string through `metin`, so the result does not depend on the JSON tree
 * staying alive.
 */
#include "app/birlestirme/tablo.hpp"

#include <algorithm>

namespace drv {

Deger Tablo::metin(std::string metin) {
  // A deque leaves its elements in place when it grows at the end, so views handed out earlier
  // stay valid; a vector would move the strings and break them.
  if (!metinler_) metinler_ = std::make_shared<std::deque<std::string>>();
  metinler_->push_back(std::move(metin));
  return Deger(std::string_view(metinler_->back()));
}

void Tablo::tut(std::shared_ptr<const void> sahip) {
  if (sahip) sahipler_.push_back(std::move(sahip));
}

std::size_t Tablo::genislik() const noexcept {
  std::size_t w = 0;
  for (const auto& s : satirlar) w = std::max(w, s.size());
  return w;
}

Tablo tabloOku(const lib::json::Tree& satirlar) {
  Tablo tablo;
  if (!satirlar.is_array()) return tablo;
  for (const auto& satir : satirlar) {
    auto& hedef = tablo.satirlar.emplace_back();
    // A row that is not a list stays as an empty row, so the rows after it keep their index.
    if (!satir.is_array()) continue;
    hedef.reserve(satir.size());
    for (const auto& v : satir) {
      if (v.is_number()) {
        hedef.emplace_back(v.get<double>());
      } else if (v.is_string()) {
        hedef.push_back(tablo.metin(v.get<std::string>()));
      } else if (v.is_boolean()) {
        hedef.push_back(Deger::mantiksal(v.get<bool>()));
      } else {
        hedef.emplace_back();
      }
    }
  }
  return tablo;
}

lib::json::Tree tabloJson(const Tablo& tablo) {
  lib::json::Tree satirlar = lib::json::Tree::array();
  for (const auto& satir : tablo.satirlar) {
    lib::json::Tree s = lib::json::Tree::array();
    for (const Deger& d : satir) {
      switch (d.tur()) {
        case Deger::Tur::sayi: s.push_back(d.sayi()); break;
        case Deger::Tur::metin: s.push_back(std::string(d.metin())); break;
        case Deger::Tur::mantiksal: s.push_back(d.mantik()); break;
        case Deger::Tur::bos: s.push_back(nullptr); break;
      }
    }
    satirlar.push_back(std::move(s));
  }
  return satirlar;
}

}  // namespace drv
