#pragma once

// What the formula of a data validation stands for: a number, a quoted text,
// a DATE(y, m, d), a cell or range of some sheet, or a defined name whose
// reference is resolved in turn.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sablon/kitap/sayfa_gorunumu.hpp"

namespace drv {

// A defined name of the workbook; `sayfa` is the sheet it is scoped to (-1
// for the whole workbook).
struct TanimliAd {
  std::string ad;
  long sayfa = -1;
  std::string metin;
};

// The workbook a formula reads.
struct FormulKitabi {
  std::vector<std::string> sayfaAdlari;  // workbook order
  // The cells of sheet i; nothing when it cannot be read.
  std::function<const SayfaGorunumu*(std::size_t)> sayfa;
  std::vector<TanimliAd> adlar;
};

// Nothing, one value, or a range's non-empty values in row order.
struct CozulenDeger {
  bool aralik = false;
  std::vector<GorunumHucresi> degerler;
  bool bos() const noexcept { return degerler.empty(); }
};

// A range gives at most this many values.
inline constexpr std::size_t ARALIK_DEGER_SINIRI = 2000;
// Defined names are followed this many levels deep.
inline constexpr int AD_DERINLIGI = 4;

// Resolves `formul` as written on sheet `sayfa` (its unqualified references
// point there). A range reads only the cells the sheet stores, so a whole
// column costs what the sheet holds, not a million rows. Names are looked up
// ignoring case, one scoped to `sayfa` first.
CozulenDeger degerCoz(std::string_view formul, const FormulKitabi& kitap, std::size_t sayfa, int derinlik = 0);

}  // namespace drv
