#pragma once

#include <cstdint>

#include "lib/error.hpp"
#include "lib/json/reader.hpp"

namespace drv {

// Small steps shared by the readers of stored records.

[[noreturn]] inline void kayitBozuk() { throw lib::Error("Kaydedilmiş dosya kaydı bozuk."); }

inline void jsonBekle(lib::json::Reader& r, lib::json::Reader::Token beklenen) {
  if (r.next() != beklenen) kayitBozuk();
}

// A whole number from 0 to 2^32 - 1.
inline std::uint32_t jsonSayi32(lib::json::Reader& r) {
  if (r.next() != lib::json::Reader::Token::number || !(r.number() >= 0) || r.number() > 4294967295.0) {
    kayitBozuk();
  }
  return static_cast<std::uint32_t>(r.number());
}

}  // namespace drv
