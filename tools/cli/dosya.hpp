#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A whole file, as the page hands files to the core; lib::Error with a
// Turkish message when it cannot be read or is over 1 GiB.
std::vector<std::uint8_t> dosyaOku(const std::string& yol);

// The last component of a path, the name the engine's rules look at.
std::string dosyaAdi(std::string_view yol);

}  // namespace cli
