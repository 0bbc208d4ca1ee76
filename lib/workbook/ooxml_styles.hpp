#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/workbook/cell.hpp"
#include "lib/workbook/number_format.hpp"

namespace lib::workbook::ooxml {

// What a cell format (an xf) says about numbers: its kind and its code's
// index in Workbook::number_formats.
struct XfFormat {
  NumberKind kind = NumberKind::general;
  std::uint16_t format = 0;
};

// The cell formats of a workbook's styles, resolved once so that a cell's
// style index leads straight to its number format.
class CellFormats {
 public:
  CellFormats() = default;
  // `xf_format_ids` holds the number format id of each cell format in order;
  // `custom` the codes the styles define. Codes are interned into
  // `number_formats`, each distinct code once.
  CellFormats(const std::vector<std::uint32_t>& xf_format_ids,
              const std::unordered_map<std::uint32_t, std::string>& custom,
              std::vector<std::string>& number_formats);

  // Out-of-range indices (files reference styles they never define) read as
  // General.
  XfFormat at(std::uint32_t xf) const noexcept { return xf < xfs_.size() ? xfs_[xf] : XfFormat{}; }

 private:
  std::vector<XfFormat> xfs_;
};

// A number as the grid holds it: date serials of a 1904 workbook moved to
// the 1900 system. Times alone are fractions of a day and stay as they are.
inline double to_1900_system(double value, NumberKind kind, bool date1904) noexcept {
  if (date1904 && (kind == NumberKind::date || kind == NumberKind::date_time)) {
    return value + date1904_offset;
  }
  return value;
}

}  // namespace lib::workbook::ooxml
