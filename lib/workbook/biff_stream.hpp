#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lib/bytes.hpp"

// The record layer of the Excel 5.0/95 (BIFF5) and 97-2003 (BIFF8) workbook
// stream: 16-bit type, 16-bit length, body.
namespace lib::workbook::biff {

namespace record {
inline constexpr std::uint16_t formula = 0x0006;
inline constexpr std::uint16_t eof = 0x000A;
inline constexpr std::uint16_t date_mode = 0x0022;
inline constexpr std::uint16_t file_pass = 0x002F;
inline constexpr std::uint16_t continue_ = 0x003C;
inline constexpr std::uint16_t code_page = 0x0042;
inline constexpr std::uint16_t col_info = 0x007D;
inline constexpr std::uint16_t bound_sheet = 0x0085;
inline constexpr std::uint16_t mul_rk = 0x00BD;
inline constexpr std::uint16_t mul_blank = 0x00BE;
inline constexpr std::uint16_t rstring = 0x00D6;
inline constexpr std::uint16_t xf = 0x00E0;
inline constexpr std::uint16_t merged_cells = 0x00E5;
inline constexpr std::uint16_t sst = 0x00FC;
inline constexpr std::uint16_t label_sst = 0x00FD;
inline constexpr std::uint16_t blank = 0x0201;
inline constexpr std::uint16_t number = 0x0203;
inline constexpr std::uint16_t label = 0x0204;
inline constexpr std::uint16_t bool_err = 0x0205;
inline constexpr std::uint16_t string = 0x0207;
inline constexpr std::uint16_t rk = 0x027E;
inline constexpr std::uint16_t format = 0x041E;
inline constexpr std::uint16_t array = 0x0221;
inline constexpr std::uint16_t table = 0x0236;
inline constexpr std::uint16_t shared_formula = 0x04BC;
// Beginning of a substream, by BIFF version.
inline constexpr std::uint16_t bof_biff2 = 0x0009;
inline constexpr std::uint16_t bof_biff3 = 0x0209;
inline constexpr std::uint16_t bof_biff4 = 0x0409;
inline constexpr std::uint16_t bof = 0x0809;
}  // namespace record

// Substream types in a BOF record.
inline constexpr std::uint16_t bof_globals = 0x0005;
inline constexpr std::uint16_t bof_worksheet = 0x0010;

[[noreturn]] void corrupt(std::string_view what);

struct Record {
  std::uint16_t type = 0;
  Bytes body;
};

// A workbook stream and the records left to read in it. Every walk draws on
// the one budget, which covers each record about twice, so sheets pointing
// into each other cannot make reading quadratic.
struct Stream {
  explicit Stream(Bytes stream) noexcept : bytes(stream), budget(stream.size() / 2 + 64) {}
  Bytes bytes;
  std::size_t budget;
};

// Walks the records from an offset; a record running past the stream's end
// is an error.
class RecordReader {
 public:
  RecordReader(Stream& stream, std::size_t offset);

  // The next record, or false at the end of the stream.
  bool next(Record& out);
  // The type of the record `next` would return, or nothing at the end.
  bool peek(std::uint16_t& type) const noexcept;

  // The body of the record `next` returned and of the CONTINUE records right
  // after it, which are consumed. The spans live until the next call.
  const std::vector<Bytes>& with_continues(const Record& first);

 private:
  Bytes stream_;
  std::size_t pos_;
  std::size_t& budget_;
  std::vector<Bytes> segments_;
};

// Reads across a record and its CONTINUE records as one run of bytes for
// fixed fields, and lets string readers see where a segment ends (a string's
// characters resume after a fresh option byte there).
class Cursor {
 public:
  explicit Cursor(const std::vector<Bytes>& segments) noexcept;
  // Over one body, from `offset` (clamped to its end).
  Cursor(Bytes body, std::size_t offset) noexcept;
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  bool at_end() noexcept;
  std::size_t left_in_segment() const noexcept { return current_.size() - pos_; }
  const std::uint8_t* here() const noexcept { return current_.data() + pos_; }
  // Moves to the next segment's start; false when there is none.
  bool next_segment() noexcept;

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  void skip(std::size_t count);
  // Bytes of the current segment, which must hold them.
  void advance(std::size_t count) noexcept { pos_ += count; }

 private:
  std::uint8_t byte();

  Bytes single_[1];
  const Bytes* segments_;
  std::size_t segment_count_;
  std::size_t segment_ = 0;
  Bytes current_;
  std::size_t pos_ = 0;
};

}  // namespace lib::workbook::biff
