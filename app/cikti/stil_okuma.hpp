#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/workbook/xlsx_writer.hpp"

namespace drv {

// The cell styles of a legacy (.xls or .ods) blank form, as read for the
// rebuilt .xlsx: what stilYaz turns into that workbook's styles.

// A colour as 0xRRGGBB; absent: automatic.
using StilRengi = std::optional<std::uint32_t>;

struct StilFontu {
  std::string name = "Arial";
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  StilRengi color;
  friend bool operator==(const StilFontu&, const StilFontu&) = default;
};

struct StilDolgusu {
  lib::workbook::FillPattern pattern = lib::workbook::FillPattern::none;  // none: no fill
  StilRengi foreground;  // the pattern's colour, a solid fill's only one
  StilRengi background;
  friend bool operator==(const StilDolgusu&, const StilDolgusu&) = default;
};

struct StilCizgisi {
  lib::workbook::BorderStyle style = lib::workbook::BorderStyle::none;
  StilRengi color;
  friend bool operator==(const StilCizgisi&, const StilCizgisi&) = default;
};

struct StilKenarligi {
  StilCizgisi l, r, t, b;
  friend bool operator==(const StilKenarligi&, const StilKenarligi&) = default;
};

struct Stil {
  StilFontu font;
  // Number format id: a built-in one below 164; from 164 up a custom one
  // whose code is `fmt` (an id of 164 or more without code means General).
  std::uint32_t nf = 0;
  std::string fmt;
  lib::workbook::Alignment al;
  StilDolgusu fill;
  StilKenarligi border;
  friend bool operator==(const Stil&, const Stil&) = default;
};

// A cell with a style, in sheet coordinates counted from A1 (0-based).
struct StilliHucre {
  std::uint32_t satir = 0;
  std::uint32_t sutun = 0;
  std::uint32_t stil = 0;  // index into StilOkuma::stiller
};

struct SayfaStili {
  std::vector<StilliHucre> c;         // in reading order; a later entry for a cell wins
  std::map<std::uint32_t, double> h;  // row → height in points
};

struct StilOkuma {
  std::vector<Stil> stiller;
  // One per sheet, in the workbook's sheet order (the order its readers give
  // the sheets in), empty for sheets without cells such as chart sheets.
  std::vector<SayfaStili> sayfalar;
};

// Whether any cell got a style: a reading without one counts as none.
inline bool stilliHucreVar(const StilOkuma& okuma) {
  for (const SayfaStili& sayfa : okuma.sayfalar) {
    if (!sayfa.c.empty()) return true;
  }
  return false;
}

// Bounds shared by both readers, so a crafted file cannot fill memory.
inline constexpr std::size_t enCokStilliHucre = 1'000'000;  // per workbook
inline constexpr std::size_t enCokStil = 65'536;            // distinct styles
inline constexpr std::size_t enCokStilSayfasi = 1000;

}  // namespace drv
