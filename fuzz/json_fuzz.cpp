// Any bytes as JSON text (a backup the user picks, a stored workspace): the
// pull reader and the document parser read it or fail with lib::Error, and
// a parsed document writes back and parses again to the same text, and the
// pull reader builds the same document.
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
  std::string parsed;
  try {
    const std::string once = lib::json::stringify(lib::json::parse(text));
    if (lib::json::stringify(lib::json::parse(once)) != once) std::abort();
    parsed = once;
  } catch (const lib::Error&) {
  }
  // Where the parser reads a document, the pull reader builds the same one.
  try {
    lib::json::Reader reader(text);
    const std::string built = lib::json::stringify(lib::json::read_value(reader));
    if (reader.next() == lib::json::Reader::Token::end && !parsed.empty() && built != parsed) std::abort();
  } catch (const lib::Error&) {
  }
  return 0;
}
