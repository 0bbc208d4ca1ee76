// Any bytes as JSON text (a backup the user picks, a stored workspace): the
// pull reader and the document parser read it or fail with lib::Error, and
// a parsed document writes back and parses again to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lib/error.hpp"
#include "lib/json/reader.hpp"
#include "lib/json/tree.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    lib::json::Reader reader(text);
    while (reader.next() != lib::json::Reader::Token::end) {
    }
  } catch (const lib::Error&) {
  }
  try {
    const std::string once = lib::json::stringify(lib::json::parse(text));
    if (lib::json::stringify(lib::json::parse(once)) != once) std::abort();
  } catch (const lib::Error&) {
  }
  return 0;
}
