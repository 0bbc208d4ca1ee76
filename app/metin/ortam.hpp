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

// The local wall-clock time as epoch milliseconds (for calendar dates and
// times of day in local time).
inline std::int64_t yerelMs(const Ortam& ortam) {
  return ortam.simdiMs + std::int64_t{ortam.saatFarkiDakika} * 60'000;
}

}  // namespace drv
