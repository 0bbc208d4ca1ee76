#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bytes.hpp"

namespace lib::text {

// Standard alphabet with padding, as the browser's btoa writes it.
std::string base64_encode(Bytes bytes);
std::string base64_encode(std::string_view bytes);

// Reads Base64 as the browser's atob does: ASCII white space anywhere is
// ignored, padding may be left off, anything else that is not of the
// alphabet (or a length that cannot be Base64) throws lib::Error.
std::vector<std::uint8_t> base64_decode(std::string_view text);

}  // namespace lib::text
