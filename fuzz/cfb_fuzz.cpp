// Any bytes as a compound file: listing and reading every stream never
// crashes or loops, and every listed path is found again.
#include <cstdint>
#include <cstdlib>

#include "lib/cfb/compound_file.hpp"
#include "lib/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lib::cfb::Limits limits;
  limits.max_entries = 4096;
  limits.max_stream_size = 4u << 20;
  try {
    const lib::cfb::CompoundFile cfb(lib::Bytes(data, size), limits);
    for (const auto& entry : cfb.entries()) {
      if (cfb.find(entry.path) == nullptr) std::abort();
      try {
        if (cfb.read(entry).size() != entry.size) std::abort();
      } catch (const lib::Error&) {
      }
    }
  } catch (const lib::Error&) {
  }
  return 0;
}
