#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/bytes.hpp"

namespace lib::zip {

// Bounds on what one archive may make us hold. Each breach is a lib::Error
// with a Turkish message; an entry over a bound fails alone, so callers that
// walk an incoming archive can skip it and go on.
struct ReadLimits {
  std::size_t max_entries = 20000;
  std::uint64_t max_entry_size = std::uint64_t{256} << 20;  // one entry, inflated
  std::uint64_t max_total_size = std::uint64_t{1} << 30;    // every read of the archive
  std::uint64_t max_ratio = 1000;                           // inflated / compressed
  // Entries inflating to less than this are never ratio-checked: small
  // repetitive XML parts compress far beyond any sensible ratio.
  std::uint64_t ratio_floor = std::uint64_t{1} << 20;
  bool check_crc = true;
};

struct Entry {
  std::string name;   // the stored bytes, in whatever encoding the writer used
  bool utf8 = false;  // flag bit 11: the writer says the name is UTF-8
  std::uint16_t flags = 0;
  std::uint16_t method = 0;  // 0 stored, 8 deflate; others are refused on read
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
  std::uint32_t crc32 = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint64_t local_header_offset = 0;  // from the start of the archive's bytes

  bool is_directory() const noexcept { return !name.empty() && name.back() == '/'; }
  bool is_encrypted() const noexcept { return (flags & 1) != 0; }
};

// A ZIP archive read through its central directory. The sizes and CRC come
// from there, so entries written with data descriptors read like any other.
// The bytes are not copied: they must outlive the archive.
class Archive {
 public:
  explicit Archive(Bytes bytes, const ReadLimits& limits = {});

  const std::vector<Entry>& entries() const noexcept { return entries_; }

  // Part lookup as Office packages need it: ASCII case ignored, "\" read as
  // "/" and a leading "/" ignored. With two entries of the same name the first
  // wins.
  const Entry* find(std::string_view name) const;

  // The entry's content, inflated and checked against its size and CRC.
  std::vector<std::uint8_t> read(const Entry& entry);
  std::string read_text(const Entry& entry);  // the same bytes as a string
  // The same content in pieces of at most 1 MiB, so a large part is never
  // held whole; checked against size and CRC once the last piece is out.
  void read_chunks(const Entry& entry, const std::function<void(std::string_view)>& sink);

 private:
  // Where the entry's stored bytes start, after every limit is checked.
  const std::uint8_t* entry_data(const Entry& entry) const;
  template <typename Out>
  void read_into(const Entry& entry, Out& out);

  Bytes bytes_;
  ReadLimits limits_;
  std::uint64_t base_ = 0;  // bytes prepended to the archive (self-extractors)
  std::uint64_t inflated_total_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

// True when the bytes start like a ZIP archive (a local header or, for an
// empty archive, the end record).
bool looks_like_zip(Bytes bytes) noexcept;

// A name fit for messages: valid UTF-8 whatever the stored bytes were.
std::string display_name(const Entry& entry);

}  // namespace lib::zip
