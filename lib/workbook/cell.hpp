#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lib::workbook {

enum class CellKind : std::uint8_t { empty, number, text, boolean };

// What a cell's number format says about its number, enough for callers to
// keep dates, times and percentages what they are.
enum class NumberKind : std::uint8_t { general, date, time, date_time, percent, other };

// One grid cell in 16 bytes. Texts live in the workbook's text pool and are
// referred to by index; numbers are doubles, dates day serials in the 1900
// system.
struct Cell {
  union {
    double number;
    std::uint32_t text;
    bool boolean;
  };
  CellKind kind = CellKind::empty;
  NumberKind number_kind = NumberKind::general;
  std::uint16_t format = 0;  // index into Workbook::number_formats; 0 is "General"

  Cell() : number(0) {}

  static Cell of_number(double value, NumberKind nk = NumberKind::general, std::uint16_t fmt = 0) {
    Cell c;
    c.number = value;
    c.kind = CellKind::number;
    c.number_kind = nk;
    c.format = fmt;
    return c;
  }
  static Cell of_text(std::uint32_t id) {
    Cell c;
    c.text = id;
    c.kind = CellKind::text;
    return c;
  }
  static Cell of_boolean(bool value) {
    Cell c;
    c.boolean = value;
    c.kind = CellKind::boolean;
    return c;
  }

  bool is_empty() const noexcept { return kind == CellKind::empty; }
};
static_assert(sizeof(Cell) == 16);

// Every text of a workbook in one buffer; a text is an (offset, length) span.
// Readers intern shared strings once and refer to them from many cells.
class TextPool {
 public:
  std::uint32_t add(std::string_view text);
  std::string_view get(std::uint32_t id) const noexcept {
    const auto& [offset, length] = spans_[id];
    return std::string_view(bytes_).substr(offset, length);
  }
  std::size_t size() const noexcept { return spans_.size(); }
  std::size_t byte_size() const noexcept { return bytes_.size(); }

 private:
  std::string bytes_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans_;
};

}  // namespace lib::workbook
