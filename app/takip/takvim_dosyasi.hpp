#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/metin/ortam.hpp"
#include "app/takip/tekrar_kurali.hpp"
#include "app/takip/tekrar_uret.hpp"

namespace drv {

struct TakvimDosyasi {
  std::string metin;     // the .ics text, CR LF line ends
  std::size_t kayit = 0; // events written
};

// The calendar file: one monthly event per rule that is not paused and has
// a period (starting on its earliest deadline that the repeat itself gives,
// with the deleted periods excluded), one event per single form with a
// deadline, each with its reminders (the rule's lead time, else
// `genelHatirlat`). No event at all is lib::Error with the user's message.
TakvimDosyasi takvimDosyasi(const std::vector<TekrarKurali>& kurallar,
                            const std::vector<TakipFormu>& formlar, int genelHatirlat,
                            const Ortam& ortam);

}  // namespace drv
