#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/bytes.hpp"

namespace lib::cfb {

// Bounds on what one compound file may make us hold or walk; each breach is a
// lib::Error with a Turkish message.
struct Limits {
  std::size_t max_entries = 65536;                           // directory entries
  std::uint64_t max_stream_size = std::uint64_t{256} << 20;  // one stream's bytes
  std::size_t max_depth = 32;                                // storages inside storages
};

struct Entry {
  std::string path;  // "Workbook", "ObjectPool/_1234/Ole"; the root storage is not part of it
  std::string name;  // the last segment, UTF-8
  bool is_storage = false;
  std::uint64_t size = 0;  // streams only
  std::uint32_t start_sector = 0;
};

// A compound file (OLE2 / CFB, as .xls, .doc and .msg files are), version 3
// (512-byte sectors) or 4 (4096-byte sectors). Reading follows sector chains
// through the allocation tables with bound and cycle guards. The bytes are
// not copied: they must outlive this object.
class CompoundFile {
 public:
  explicit CompoundFile(Bytes bytes, const Limits& limits = {});

  // Storages and streams, each storage before what it holds.
  const std::vector<Entry>& entries() const noexcept { return entries_; }

  // Case-insensitive (ASCII) lookup by "/"-separated path; a leading
  // "Root Entry/" or "/" is ignored.
  const Entry* find(std::string_view path) const;

  std::vector<std::uint8_t> read(const Entry& stream) const;

  // The stream's bytes in place when its sectors follow each other in the
  // file (as writers usually lay out large streams); nullopt otherwise, and
  // the caller reads a copy. Saves holding a large stream twice.
  std::optional<Bytes> view(const Entry& stream) const;

 private:
  std::vector<std::uint32_t> chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                   std::size_t max_length) const;
  void read_regular(std::uint32_t start, std::uint64_t size, std::uint8_t* out) const;
  void read_mini(std::uint32_t start, std::uint64_t size, std::uint8_t* out) const;
  std::uint64_t sector_offset(std::uint32_t sector) const;

  Bytes bytes_;
  Limits limits_;
  unsigned sector_shift_ = 9;
  std::size_t sector_size_ = 512;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> mini_fat_;
  std::vector<std::uint32_t> mini_stream_sectors_;  // the root entry's chain
  std::uint64_t mini_stream_size_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

bool looks_like_compound_file(Bytes bytes) noexcept;

}  // namespace lib::cfb
