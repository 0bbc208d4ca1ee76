#pragma once

#include <cstdint>

namespace drv {

// What the core may not take for itself: the time and chance. The caller
// hands them in with each operation, so every result is reproducible.
struct Ortam {
  std::int64_t simdiMs = 0;          // Unix epoch milliseconds
  std::int32_t saatFarkiDakika = 0;  // local time minus UTC
  std::uint32_t rastgele = 0;        // a fresh random number per operation
};

}  // namespace drv
