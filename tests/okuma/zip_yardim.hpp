#pragma once

// Archives built in memory for the archive tests, with the flag bits other
// tools write (no UTF-8 flag, encryption) patched in afterwards.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lib/bytes.hpp"
#include "lib/zip/writer.hpp"

namespace zip_yardim {

using Uyeler = std::vector<std::pair<std::string, std::string>>;  // name bytes, content

inline std::vector<std::uint8_t> arsiv(const Uyeler& uyeler) {
  lib::zip::Writer yazici(lib::zip::dos_date_time(2024, 5, 17, 10, 0, 0));
  for (const auto& [ad, icerik] : uyeler) yazici.add(ad, icerik);
  return yazici.finish();
}

inline std::string metin(const std::vector<std::uint8_t>& b) { return std::string(lib::as_text(b)); }

// Sets and clears flag bits of entry `sira` in its local header and its
// directory record alike. The archive must have no comment.
inline void bayrak(std::vector<std::uint8_t>& zip, std::size_t sira, std::uint16_t koy, std::uint16_t kaldir) {
  const auto yaz16 = [&](std::size_t at, std::uint16_t v) {
    zip[at] = static_cast<std::uint8_t>(v);
    zip[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  std::size_t pos = lib::load_u32le(zip.data() + zip.size() - 22 + 16);
  for (std::size_t i = 0; i < sira; ++i) {
    const std::uint8_t* p = zip.data() + pos;
    pos += 46 + lib::load_u16le(p + 28) + lib::load_u16le(p + 30) + lib::load_u16le(p + 32);
  }
  const std::size_t yerel = lib::load_u32le(zip.data() + pos + 42);
  const auto degis = [&](std::size_t at) { yaz16(at, static_cast<std::uint16_t>((lib::load_u16le(zip.data() + at) | koy) & ~kaldir)); };
  degis(pos + 8);
  degis(yerel + 6);
}

}  // namespace zip_yardim
