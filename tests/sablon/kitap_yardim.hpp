#pragma once

// Reading a book's report in tests.
#include <string>
#include <variant>
#include <vector>

#include "app/sablon/kitap/kitap_sonucu.hpp"
#include "lib/text/js_number.hpp"

namespace drv::kitap_yardim {

// The report row of a sheet as texts, counts as JavaScript prints them;
// empty when there is none.
inline std::vector<std::string> raporSatiri(const KitapSonucu& k, const std::string& sayfa) {
  for (const auto& satir : k.rapor) {
    if (std::get<std::string>(satir[0]) != sayfa) continue;
    std::vector<std::string> out;
    for (const RaporHucresi& h : satir) {
      out.push_back(std::holds_alternative<double>(h) ? lib::text::js_number_to_string(std::get<double>(h))
                                                      : std::get<std::string>(h));
    }
    return out;
  }
  return {};
}

}  // namespace drv::kitap_yardim
