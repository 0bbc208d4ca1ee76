// Any bytes through the engine's entry for incoming files, under each kind of
// name, then sheet analysis of what was read: a result or lib::Error, never
// a crash, hang or runaway memory.
#include <cstdint>
#include <string>

#include "app/analiz/analiz.hpp"
#include "app/analiz/kaynak_oku.hpp"
#include "lib/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const adlar[] = {"a.xlsx", "a.xls", "a.ods", "a.csv", "a.docx", "a.doc", "a.txt", "a"};
  const std::string ad = adlar[data[0] % 8];
  try {
    drv::Kaynak kaynak = drv::kaynakOku(lib::Bytes(data + 1, size - 1), ad);
    for (const auto& sayfa : kaynak.sayfalar) {
      try {
        (void)drv::analyzeSrc(kaynak, sayfa);
      } catch (const lib::Error&) {
      }
    }
  } catch (const lib::Error&) {
  }
  return 0;
}
