#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/bytes.hpp"

namespace lib::text {

// SHA-256, fed in pieces. The content fingerprints of incoming files are its
// lower-case hex form, as the browser's digest turned into hex gives them.
class Sha256 {
 public:
  Sha256() noexcept;
  void update(Bytes bytes) noexcept;
  std::array<std::uint8_t, 32> finish() noexcept;  // the object is spent afterwards

 private:
  void compress(const std::uint8_t* block) noexcept;

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> block_{};
  std::size_t block_used_ = 0;
  std::uint64_t total_bytes_ = 0;
};

std::array<std::uint8_t, 32> sha256(Bytes bytes) noexcept;
std::string sha256_hex(Bytes bytes);
std::string sha256_hex(std::string_view bytes);

std::string to_hex(Bytes bytes);

}  // namespace lib::text
