#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lib::text {

// A number in base 36 with lower-case letters, as JavaScript's
// n.toString(36) writes it, padded with zeros to `min_digits`.
std::string base36(std::uint64_t n, std::size_t min_digits = 1);

}  // namespace lib::text
