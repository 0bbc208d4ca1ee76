#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sablon/kitap.hpp"
#include "app/sablon/paket.hpp"
#include "app/sablon/sablona_yaz.hpp"
#include "app/sablon/sayfa_xml.hpp"

namespace drv {

// One template write in progress: the package, the target sheet open for
// editing and what the caller asked for. The steps of the writer share it.
struct YazimBaglami {
  KitapPaketi& paket;
  SayfaGirdisi sayfa;
  SayfaXml xml;
  std::vector<std::string> paylasilan;
  const SablonYazma& yazma;
  SablonYazmaRaporu& rapor;
};

// Rows numbered `at` and below move down by k; k new rows formatted like
// the ones above take their place; formulas, merges, ranges, defined names
// and what other parts point at in this sheet follow. `kapasite` is the
// number of empty data rows found; returns where the new rows start.
std::uint32_t satirlariEkle(YazimBaglami& b, std::uint32_t kapasite, std::uint32_t k);

// The parts beside the sheet that point at its rows (tables, comments,
// drawings and their charts, other sheets' formulas), and its own
// hyperlinks, filters and page breaks, moved for k rows inserted at `at`.
void ekParcalariKaydir(YazimBaglami& b, std::uint32_t at, std::uint32_t k);

// The SUM formulas of a TOTAL row below the written rows.
void ornekToplamlari(YazimBaglami& b, std::uint32_t kapasite);
void toplamFormulleri(YazimBaglami& b, std::uint32_t kapasite);

}  // namespace drv
