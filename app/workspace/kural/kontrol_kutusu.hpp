#pragma once

// The "Kontrol ve İcmal" box of the form screen: what it says, its outlier
// settings, and changing them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

struct KontrolKutusu {
  bool gorunur = false;      // a form with a template that is not formless
  std::string metin;         // the rule count
  std::string sonDenetim;    // the last check, empty before one
  std::string kuralNot;      // the last reading of the workbook rules
  double esik = 3;           // "Aykırı değer eşiği"
  std::string onceki;        // "" the newest, "yok", or a snapshot id
  // "Önceki dönem": value and label of each choice.
  std::vector<std::pair<std::string, std::string>> secenekler;
};
KontrolKutusu kontrolKutusu(const Calisma& calisma, const Yazi& yazi);

// Stores a setting ("esik": 2, 3, 5 or 10; "onceki": "", "yok" or an id).
// Fails (lib::Error) for anything else; the caller saves.
void kuralAyar(Yazi& yazi, std::string_view ayar, std::string_view deger);

}  // namespace drv
