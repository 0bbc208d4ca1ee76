// Properties of the text helpers over any bytes: number text reads back as
// the same double and is no longer than the shortest printf form, UTF-8
// repair gives valid text, UTF-16 and Base64 round trip, A1 addresses
// round trip.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/text/base64.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/js_number.hpp"
#include "lib/text/utf16.hpp"
#include "lib/text/utf8.hpp"
#include "lib/xml/xml.hpp"

namespace {

void check_number(double value) {
  if (!std::isfinite(value)) return;
  const std::string text = lib::text::js_number_to_string(value);
  const double back = std::strtod(text.c_str(), nullptr);
  if (back != value) std::abort();
  // No more digits than the shortest %.*e form that reads back.
  const auto digits = lib::text::shortest_decimal(value).digits.size();
  for (int precision = 0; precision < 17; ++precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    if (std::strtod(buffer, nullptr) == value) {
      if (digits > static_cast<std::size_t>(precision) + 1) std::abort();
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first few doubles are enough; the rest of the input is for the text.
  for (std::size_t at = 0; at + 8 <= size && at < 64; at += 8) {
    double value;
    std::memcpy(&value, data + at, sizeof value);
    check_number(value);
  }

  const std::string valid = lib::text::to_valid_utf8(bytes);
  if (!lib::text::is_valid_utf8(valid)) std::abort();
  if (lib::text::is_valid_utf8(bytes) != (valid == bytes)) std::abort();
  if (lib::text::from_utf16(lib::text::to_utf16(valid)) != valid) std::abort();
  const auto length = static_cast<std::ptrdiff_t>(lib::text::utf16_length(valid));
  const std::ptrdiff_t cut = size > 0 ? data[0] % (length + 1) : 0;
  if (!lib::text::is_valid_utf8(lib::text::utf16_slice(valid, cut, length - cut / 2))) std::abort();
  for (const auto encoding : {lib::text::Encoding::utf16le, lib::text::Encoding::cp857,
                              lib::text::Encoding::windows1254}) {
    if (!lib::text::is_valid_utf8(lib::text::decode(bytes, encoding))) std::abort();
  }
  if (!lib::text::is_valid_utf8(lib::xml::clean_text(bytes))) std::abort();

  const auto decoded = lib::text::base64_decode(lib::text::base64_encode(bytes));
  if (std::string_view(reinterpret_cast<const char*>(decoded.data()), decoded.size()) != bytes) {
    std::abort();
  }
  try {
    lib::text::base64_decode(bytes);
  } catch (const lib::Error&) {
  }

  if (const auto range = lib::text::parse_range(bytes)) {
    if (lib::text::parse_range(lib::text::range_address(*range)) != range) std::abort();
  }
  return 0;
}
