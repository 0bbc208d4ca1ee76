/*
 * Collects base-36 remainders lowest digit first, then reverses them, so 71 becomes "1z"; zero
 * digits pad short results.
 */
#include "lib/text/base36.hpp"

#include <algorithm>

namespace lib::text {

std::string base36(std::uint64_t n, std::size_t min_digits) {
  static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (; n > 0 || s.size() < min_digits; n /= 36) s.push_back(digits[n % 36]);
  std::reverse(s.begin(), s.end());
  return s;
}

}  // namespace lib::text
