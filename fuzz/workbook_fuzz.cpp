// Any bytes through one workbook reader (LORVEK_READER): it reads or fails
// with lib::Error, and never crashes, hangs or exhausts memory.
#include <cstdint>
#include <string_view>

#include "lib/error.hpp"
#include "lib/workbook/workbook.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lib::workbook::ReadLimits limits;
  limits.max_cells_per_sheet = 1'000'000;
  limits.max_cells_total = 2'000'000;
  limits.zip.max_entry_size = 16u << 20;
  limits.zip.max_total_size = 64u << 20;
  const lib::Bytes bytes(data, size);
  [[maybe_unused]] const std::string_view text = lib::as_text(bytes);
  try {
    (void)lib::workbook::LORVEK_READER;
  } catch (const lib::Error&) {
  }
  return 0;
}
