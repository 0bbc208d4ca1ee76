/*
 * Turns a double into the shortest decimal digits that read back as the same value, then lays them
 * out the way JavaScript prints numbers. js_number_to_string settles NaN, the infinities and zero
 * itself and asks shortest_decimal for the rest. That function prints whole numbers below 2^53
 * directly and sends other magnitudes to generate, an exact digit loop on big integers. Digits and
 * a decimal exponent are what passes between the two halves, and the layout step alone chooses
 * between plain and exponent notation.
 */
#include "lib/text/js_number.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace lib::text {

namespace {

// A fixed-size unsigned integer, large enough for the exact arithmetic of
// the shortest-digits search over the whole double range (about 1140 bits).
class Big {
 public:
  // Forty limbs hold 1280 bits. The methods do not check this bound, so a caller must keep its
  // values below it.
  static constexpr int k_limbs = 40;

  explicit Big(std::uint64_t value = 0) noexcept {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    used_ = limbs_[1] != 0 ? 2 : limbs_[0] != 0 ? 1 : 0;
  }

  // The factor must not be zero: used_ does not shrink here, and compare relies on the top used
  // limb being non-zero. The 64-bit product cannot overflow even when both 32-bit factors and the
  // carry are at their maximum.
  void multiply(std::uint32_t factor) noexcept {
    std::uint64_t carry = 0;
    for (int i = 0; i < used_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[used_++] = static_cast<std::uint32_t>(carry);
  }

  void multiply_pow10(int power) noexcept {
    // 10^9 is the largest power of ten that fits a limb, so big powers go in steps of nine. A
    // power of 23 multiplies twice by 10^9 and then by small[5], which is 100000.
    for (; power >= 9; power -= 9) multiply(1000000000u);
    static constexpr std::uint32_t small[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
    if (power > 0) multiply(small[power]);
  }

  void shift_left(int bits) noexcept {
    const int words = bits / 32, rest = bits % 32;
    // Zero has no used limbs. Going on would add the word shift to used_ and leave a zero with
    // leading zero limbs, which compare would take for a larger number.
    if (used_ == 0) return;
    // With rest at 0 the carry would need a shift by 32, which is undefined for a 32-bit limb.
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (int i = 0; i < used_; ++i) {
        const std::uint32_t next = limbs_[i] >> (32 - rest);
        limbs_[i] = (limbs_[i] << rest) | carry;
        carry = next;
      }
      if (carry != 0) limbs_[used_++] = carry;
    }
    if (words != 0) {
      // Runs from the top down because source and target overlap; upwards it would overwrite limbs
      // not yet moved.
      for (int i = used_ - 1; i >= 0; --i) limbs_[i + words] = limbs_[i];
      for (int i = 0; i < words; ++i) limbs_[i] = 0;
      used_ += words;
    }
  }

  void add(const Big& other) noexcept {
    const int n = used_ > other.used_ ? used_ : other.used_;
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t sum = std::uint64_t{limb(i)} + other.limb(i) + carry;
      limbs_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    used_ = n;
    if (carry != 0) limbs_[used_++] = static_cast<std::uint32_t>(carry);
  }

  // Requires *this >= other.
  void subtract(const Big& other) noexcept {
    std::int64_t borrow = 0;
    for (int i = 0; i < used_; ++i) {
      std::int64_t diff = std::int64_t{limbs_[i]} - other.limb(i) - borrow;
      borrow = diff < 0 ? 1 : 0;
      if (diff < 0) diff += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(diff);
    }
    while (used_ > 0 && limbs_[used_ - 1] == 0) --used_;
  }

  friend int compare(const Big& a, const Big& b) noexcept {
    // Without leading zero limbs, the number with more limbs is the larger, and only equal lengths
    // need a limb-by-limb look.
    if (a.used_ != b.used_) return a.used_ < b.used_ ? -1 : 1;
    for (int i = a.used_ - 1; i >= 0; --i) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::uint32_t limb(int i) const noexcept { return i < used_ ? limbs_[i] : 0; }

  std::array<std::uint32_t, k_limbs> limbs_{};
  int used_ = 0;
};

int compare_sum(const Big& a, const Big& b, const Big& c) {
  Big sum = a;
  sum.add(b);
  return compare(sum, c);
}

// Free-format shortest digits (Steele and White, as refined by Burger and
// Dybvig) in exact integer arithmetic: value = r / s, and the gaps to the
// neighbouring doubles are m_minus / s and m_plus / s, halved.
ShortestDecimal generate(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);  // no std::bit_cast in every library we build with
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent;
  if (biased == 0) {
    // Subnormals have no implicit leading bit and share one fixed exponent; the normal case adds
    // that bit and removes the bias of 1023 plus the 52 fraction bits.
    exponent = -1074;
  } else {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  // Round-half-even reading accepts the boundaries themselves when the
  // mantissa is even.
  const bool inclusive = mantissa % 2 == 0;
  // At a power of two the gap below is half the gap above.
  const bool uneven = mantissa == (std::uint64_t{1} << 52) && biased > 1;

  Big r(mantissa), s(1), m_plus(1), m_minus(1);
  // Numerator and denominator are both doubled, or quadrupled at a power of two, so that the half
  // gaps are whole numbers. For 0.5 this gives r = 2^54, s = 2^55, m_plus = 2 and m_minus = 1.
  if (exponent >= 0) {
    r.shift_left(exponent + (uneven ? 2 : 1));
    s = Big(uneven ? 4 : 2);
    m_plus.shift_left(exponent + (uneven ? 1 : 0));
    m_minus.shift_left(exponent);
  } else {
    r.shift_left(uneven ? 2 : 1);
    s.shift_left(-exponent + (uneven ? 2 : 1));
    if (uneven) m_plus = Big(2);
  }

  // Estimate k = ceil(log10(value)); it is at most one too small.
  const int bit_length = 64 - std::countl_zero(mantissa);
  // The bracket is floor(log2(value)), and the factor is log10(2). The small subtraction keeps
  // rounding noise from pushing the estimate too high, which the step below could not repair.
  int k = static_cast<int>(std::ceil((exponent + bit_length - 1) * 0.30102999566398114 - 1e-10));
  if (k >= 0) {
    s.multiply_pow10(k);
  } else {
    r.multiply_pow10(-k);
    m_plus.multiply_pow10(-k);
    m_minus.multiply_pow10(-k);
  }
  const int high = compare_sum(r, m_plus, s);
  // Corrects an estimate that is one too small. For 12.5 the estimate is 1, but 12.5 / 10 is at
  // least 1, so k becomes 2 and the digits are taken from 0.125.
  if (inclusive ? high >= 0 : high > 0) {
    s.multiply(10);
    ++k;
  }

  ShortestDecimal result;
  result.exponent = k;
  for (;;) {
    // All three grow together, so their ratios to s change alike. Since r is below s before this
    // step, the subtraction loop runs at most nine times.
    r.multiply(10);
    m_plus.multiply(10);
    m_minus.multiply(10);
    int digit = 0;
    while (compare(r, s) >= 0) {
      r.subtract(s);
      ++digit;
    }
    const int low_cmp = compare(r, m_minus);
    const int high_cmp = compare_sum(r, m_plus, s);
    // low_done means the digits so far already read back as the value; high_done means they do so
    // with the last digit raised by one.
    const bool low_done = inclusive ? low_cmp <= 0 : low_cmp < 0;
    const bool high_done = inclusive ? high_cmp >= 0 : high_cmp > 0;
    if (!low_done && !high_done) {
      result.digits += static_cast<char>('0' + digit);
      continue;
    }
    if (low_done && high_done) {
      // Both neighbours read back: take the nearer, the even one on a tie.
      Big twice = r;
      twice.shift_left(1);
      const int half = compare(twice, s);
      if (half > 0 || (half == 0 && digit % 2 != 0)) ++digit;
    } else if (high_done) {
      ++digit;
    }
    result.digits += static_cast<char>('0' + digit);
    break;
  }
  // Rounding up a 9 carries into the digits before it.
  std::size_t i = result.digits.size();
  // A raised 9 becomes ':', the character after '9'. Digits "9:" turn into "90", then "00", then
  // "100" with the exponent one higher, and the trimming below leaves "1".
  while (i > 0 && result.digits[i - 1] > '9') {
    result.digits[i - 1] = '0';
    if (i == 1) {
      result.digits.insert(result.digits.begin(), '1');
      ++result.exponent;
      break;
    }
    ++result.digits[i - 2];
    --i;
  }
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

// Integers below 2^53 are exact: their digits are the answer.
bool small_integer(double magnitude, ShortestDecimal& out) {
  // The negated comparison also turns away NaN, for which any ordering test is false.
  if (!(magnitude < 9007199254740992.0) || magnitude != std::floor(magnitude)) return false;
  std::string digits = std::to_string(static_cast<std::uint64_t>(magnitude));
  // Taken before the zeros are trimmed: 1200 has exponent 4 and digits "12", meaning 0.12 × 10^4.
  out.exponent = static_cast<int>(digits.size());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  out.digits = std::move(digits);
  return true;
}

}  // namespace

ShortestDecimal shortest_decimal(double value) {
  // Read from the sign bit, so -0 is marked negative too.
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  ShortestDecimal result;
  if (magnitude == 0) {
    result.digits.assign(1, '0');
    result.exponent = 1;
  } else if (!small_integer(magnitude, result)) {
    result = generate(magnitude);
  }
  result.negative = negative;
  return result;
}

std::string js_number_to_string(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  const ShortestDecimal d = shortest_decimal(value);
  const int k = static_cast<int>(d.digits.size());
  const int n = d.exponent;
  std::string out = d.negative ? "-" : "";
  // k counts the digits and n is the place of the decimal point. For 1200, k is 2 and n is 4, so
  // two zeros follow "12".
  if (k <= n && n <= 21) {
    out += d.digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: "125" with n = 2 gives "12.5".
    out.append(d.digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(d.digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    // The value is below 1: "15" with n = -3 gives "0.", three zeros and "15", which is 0.00015.
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += d.digits;
  } else {
    out += d.digits[0];
    if (k > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    out += 'e';
    // The printed exponent is n - 1 because one digit stands before the point: "15" with n = -6
    // gives "1.5e-7".
    out += n - 1 >= 0 ? '+' : '-';
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

}  // namespace lib::text
