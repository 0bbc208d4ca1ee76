// Any bytes as XML: parsing never crashes, and a parsed document writes out
// as XML that parses again and writes out the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lib/error.hpp"
#include "lib/xml/xml.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lib::xml::ParseLimits limits;
  limits.max_depth = 64;
  std::string once;
  try {
    const auto document =
        lib::xml::parse(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    once = lib::xml::serialize(document);
  } catch (const lib::Error&) {
    return 0;
  }
  try {
    if (lib::xml::serialize(lib::xml::parse(once, limits)) != once) std::abort();
  } catch (const lib::Error&) {
    std::abort();  // our own output must parse
  }
  return 0;
}
