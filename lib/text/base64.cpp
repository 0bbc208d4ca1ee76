/*
 * Converts bytes to Base64 and back. Encoding takes three bytes at a time as a 24-bit group cut
 * into four 6-bit indexes; decoding strips white space and padding first, then shifts 6 bits in
 * per character and takes a byte out whenever 8 are ready. The reverse lookup table is computed at
 * compile time from the alphabet, so the two directions cannot disagree.
 */
#include "lib/text/base64.hpp"

#include <array>

#include "lib/error.hpp"

namespace lib::text {

namespace {

constexpr std::string_view k_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::uint8_t k_invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> make_values() {
  std::array<std::uint8_t, 256> values{};
  for (auto& value : values) value = k_invalid;
  for (std::size_t i = 0; i < k_alphabet.size(); ++i) {
    values[static_cast<unsigned char>(k_alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return values;
}

constexpr std::array<std::uint8_t, 256> k_values = make_values();

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

[[noreturn]] void fail() { throw Error("Base64 verisi bozuk."); }

}  // namespace

std::string base64_encode(Bytes bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += k_alphabet[group >> 18];
    out += k_alphabet[(group >> 12) & 63];
    out += k_alphabet[(group >> 6) & 63];
    out += k_alphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits. One leftover byte gives two characters and "==", two give
    // three characters and "=".
    const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out += k_alphabet[group >> 18];
    out += k_alphabet[(group >> 12) & 63];
    out += rest == 2 ? k_alphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string base64_encode(std::string_view bytes) { return base64_encode(as_bytes(bytes)); }

std::vector<std::uint8_t> base64_decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (const char c : text) {
    if (!is_ascii_space(c)) clean += c;
  }
  // Up to two '=' may end a text whose length is a multiple of four.
  if (clean.size() % 4 == 0) {
    for (int k = 0; k < 2 && !clean.empty() && clean.back() == '='; ++k) clean.pop_back();
  }
  // A single leftover character carries only 6 bits, too few for a byte. Padding left in place, as
  // in "QQ=", fails the alphabet check below instead.
  if (clean.size() % 4 == 1) fail();
  std::vector<std::uint8_t> out;
  out.reserve(clean.size() / 4 * 3 + 2);
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : clean) {
    const std::uint8_t value = k_values[static_cast<unsigned char>(c)];
    if (value == k_invalid) fail();
    group = (group << 6) | value;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(group >> bits));
      // Keeps only the bits not yet output, so `group` stays small. "QQ" yields 65 after 12 bits,
      // and the 4 bits left at the end are dropped unchecked.
      group &= (1u << bits) - 1;
    }
  }
  return out;
}

}  // namespace lib::text
