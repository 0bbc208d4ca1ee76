/*
 * Converts between byte and text views, loads little-endian integers and rounds sizes for
 * messages. The views copy nothing, so their source must outlive them. The loads build values from
 * single bytes and so work at unaligned addresses and on hosts of either byte order.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lib {

using Bytes = std::span<const std::uint8_t>;

inline std::string_view as_text(Bytes bytes) noexcept {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes as_bytes(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Little-endian loads; the caller has checked that the bytes are there.
inline std::uint16_t load_u16le(const std::uint8_t* p) noexcept {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t load_u32le(const std::uint8_t* p) noexcept {
  // Widened before shifting, since a byte promotes to signed int and a shift by 24 could reach its
  // sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t load_u64le(const std::uint8_t* p) noexcept {
  return static_cast<std::uint64_t>(load_u32le(p)) |
         (static_cast<std::uint64_t>(load_u32le(p + 4)) << 32);
}

// Whole mebibytes, for limits quoted in messages.
inline std::string mebibytes(std::uint64_t bytes) {
  // Rounds up: 1048576 bytes give 1 and 1048577 give 2.
  return std::to_string((bytes + (1u << 20) - 1) >> 20);
}

}  // namespace lib
