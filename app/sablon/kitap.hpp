#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sablon/paket.hpp"

namespace drv {

// A sheet as the workbook part lists it, with the part that holds it.
struct SayfaGirdisi {
  std::string ad;
  std::string parca;  // without a leading "/"
};

// Every sheet of the workbook in its order. A sheet whose relationship is
// missing gets an empty part. Fails (Turkish message) when the workbook
// part or its relationships are missing or not well-formed XML.
std::vector<SayfaGirdisi> sayfaGirdileri(KitapPaketi& paket);

// The sheet at `sira`; nothing when there is no such sheet. Fails as above.
std::optional<SayfaGirdisi> sayfaGirdisi(KitapPaketi& paket, std::size_t sira);

// Asks the spreadsheet program to recalculate on opening: `calcPr` gets
// fullCalcOnLoad (created where the workbook schema puts it), and the
// calculation chain goes with its relationship and content-type entry, so
// no program trusts stale results after we moved or replaced formulas.
void yenidenHesaplat(KitapPaketi& paket);

// Rewrites the text of every defined name through `kaydir`; the workbook
// part is rewritten only when one changed. `sayfa` is the local sheet
// index a name is scoped to (-1 for a global name).
void tanimliAdlariKaydir(KitapPaketi& paket,
                         const std::function<std::string(std::string_view metin, long sayfa)>& kaydir);

}  // namespace drv
