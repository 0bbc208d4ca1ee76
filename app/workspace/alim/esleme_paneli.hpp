#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// What the "Sayfa / eşleme" panel of one file shows: its sheets (or Word
// tables), the sheet and header row in use, the row found automatically,
// and the map editor's columns.
struct EslemePaneli {
  bool word = false;  // "Tablo" instead of "Sayfa"
  std::vector<std::string> sayfalar;
  std::size_t sayfa = 0;
  std::optional<std::size_t> baslikSatiri;  // forced by hand, 0-based
  std::optional<std::size_t> otomatikSatir;  // found automatically, 0-based
  struct Sutun {
    std::uint32_t c = 0;
    std::string ad;  // repeat-labelled
  };
  std::vector<Sutun> sablon;  // blank-form columns
  std::vector<Sutun> dosya;   // reply columns, named "3. Ad Soyad"
  std::vector<std::optional<std::uint32_t>> harita;  // per blank-form column
};

EslemePaneli eslemePaneli(const Yazi& yazi, const Cevap& cevap);
// The same panel for the blank form itself (no map).
EslemePaneli sablonPaneli(const Yazi& yazi);

}  // namespace drv
