// Any bytes as a stored workspace or a backup: the record loads or is
// refused (lib::Error or nothing), never a crash; a loaded record writes
// back and loads again to the same text, typed parts included.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/workspace/kayit/calisma_json.hpp"
#include "lib/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto calisma = drv::calismaOku(text);
    if (!calisma) return 0;
    const std::string once = drv::calismaJson(*calisma);
    const auto again = drv::calismaOku(once);
    if (!again || drv::calismaJson(*again) != once) std::abort();
  } catch (const lib::Error&) {
  }
  return 0;
}
