#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bytes.hpp"

namespace lib::zip {

// An MS-DOS timestamp as ZIP headers carry it (two-second resolution).
struct DosDateTime {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};

// Packs a local civil date and time; each half is kept to 16 bits as it is,
// so no range check happens here.
DosDateTime dos_date_time(int year, int month, int day, int hour, int minute, int second);

// How entries are packed: archives handed to the user store them (they must
// open anywhere); office packages deflate them, as office programs do.
enum class Method : std::uint16_t { stored = 0, deflated = 8 };

// Writes an archive in one pass: local headers and data in the order added,
// then the central directory and the end record. Every entry gets the same
// timestamp, flag bit 11 (UTF-8 names) and its CRC-32. Archives needing
// ZIP64 (65535 entries or 4 GiB) throw lib::Error.
class Writer {
 public:
  explicit Writer(DosDateTime stamp, Method method = Method::stored) : stamp_(stamp), method_(method) {}

  // The name is stored as given; see archive_names for making names fit.
  void add(std::string_view name, Bytes data);
  void add(std::string_view name, std::string_view data) { add(name, as_bytes(data)); }

  // The finished archive; the writer is empty afterwards.
  std::vector<std::uint8_t> finish();

 private:
  DosDateTime stamp_;
  Method method_;
  std::vector<std::uint8_t> out_;
  std::vector<std::uint8_t> directory_;
  std::size_t count_ = 0;
};

// Names as they go into an archive handed to the user: "\" becomes "/",
// leading slashes go, control characters become "_", malformed UTF-8 becomes
// U+FFFD, and a name already used gets "_2", "_3", … before its extension
// (or at its end) until it is unique.
std::vector<std::string> archive_names(const std::vector<std::string>& names);

}  // namespace lib::zip
