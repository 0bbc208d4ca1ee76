// Any bytes through one Word table reader (LORVEK_READER): it reads or fails
// with lib::Error, and never crashes, hangs or exhausts memory.
#include <cstdint>

#include "lib/error.hpp"
#include "lib/word/doc_tables.hpp"
#include "lib/word/docx_tables.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lib::word::ReadLimits limits;
  limits.max_cells = 1'000'000;
  limits.max_document_bytes = 16u << 20;
  try {
    (void)lib::word::LORVEK_READER(lib::Bytes(data, size), limits);
  } catch (const lib::Error&) {
  }
  return 0;
}
