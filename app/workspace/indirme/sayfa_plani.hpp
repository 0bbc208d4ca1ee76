#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// One sheet of a blank form whose sheets share a layout (a class or a
// branch each), with the replies whose rows go onto it.
struct SayfaPlaniSayfasi {
  std::size_t i = 0;        // the sheet among the blank form's sheets
  std::string ad;           // its name
  std::vector<Cevap> cev;   // the answers for it, each on one source sheet
};

// The page plan: nothing without a stored blank form and its analysis, for
// a formless form, a form with hand-edited tables, or fewer than two
// sheets of the chosen sheet's layout. Each approved reply goes to the page
// of its sheet's name; a reply read as one combined sheet of several gives
// each source sheet to the page of the same name (by position when no name
// matches), the rest to the chosen sheet's page. A plan only when some
// answer lands on another page than the chosen one.
std::optional<std::vector<SayfaPlaniSayfasi>> sayfaPlani(const Calisma& calisma, const Yazi& yazi);

}  // namespace drv
