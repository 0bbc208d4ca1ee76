/*
 * Splits a workbook stream into length-prefixed records and reads little-endian fields from their
 * bodies. RecordReader steps through the stream, each record taken costing one unit of the budget
 * it shares by reference with its Stream, which must outlive it. with_continues gathers a record's
 * body and its continuations as segments, and a Cursor reads across them as if joined. The Cursor
 * keeps a pointer to those segments, so they must not change while it reads.
 */
#include "lib/workbook/biff_stream.hpp"

#include <algorithm>
#include <string>

#include "lib/error.hpp"

namespace lib::workbook::biff {

namespace {

constexpr std::size_t k_max_continues = 1 << 16;

}  // namespace

void corrupt(std::string_view what) {
  throw Error("Excel dosyası bozuk: " + std::string(what) + ".");
}

RecordReader::RecordReader(Stream& stream, std::size_t offset)
    : stream_(stream.bytes), pos_(std::min(offset, stream.bytes.size())), budget_(stream.budget) {}

bool RecordReader::next(Record& out) {
  // One to three stray bytes at the end count as the end, not as damage. The subtraction cannot
  // wrap, since pos_ starts clamped to the size and moves only past records that fit.
  if (stream_.size() - pos_ < 4) return false;
  if (budget_ == 0) corrupt("kayıtlar defalarca okunuyor");
  --budget_;
  const std::uint8_t* p = stream_.data() + pos_;
  const std::uint16_t length = load_u16le(p + 2);
  if (stream_.size() - pos_ - 4 < length) corrupt("bir kayıt dosyanın sonunu aşıyor");
  out.type = load_u16le(p);
  out.body = stream_.subspan(pos_ + 4, length);
  pos_ += 4 + std::size_t{length};
  return true;
}

bool RecordReader::peek(std::uint16_t& type) const noexcept {
  if (stream_.size() - pos_ < 4) return false;
  type = load_u16le(stream_.data() + pos_);
  return true;
}

const std::vector<Bytes>& RecordReader::with_continues(const Record& first) {
  segments_.clear();
  segments_.push_back(first.body);
  std::uint16_t type = 0;
  Record part;
  while (peek(type) && type == record::continue_) {
    // The count includes the first body, so 65536 continuations pass and the next one throws.
    if (segments_.size() > k_max_continues) corrupt("çok fazla devam kaydı");
    next(part);
    segments_.push_back(part.body);
  }
  return segments_;
}

Cursor::Cursor(const std::vector<Bytes>& segments) noexcept
    : segments_(segments.data()), segment_count_(segments.size()) {
  if (segment_count_ > 0) current_ = segments_[0];
}

// segments_ points into this object's own single_, so a copied cursor would point into the one it
// came from.
Cursor::Cursor(Bytes body, std::size_t offset) noexcept
    : single_{body}, segments_(single_), segment_count_(1), current_(body),
      pos_(std::min(offset, body.size())) {}

bool Cursor::at_end() noexcept {
  // A loop, because a segment may be empty.
  while (pos_ == current_.size()) {
    if (!next_segment()) return true;
  }
  return false;
}

bool Cursor::next_segment() noexcept {
  if (segment_ + 1 >= segment_count_) return false;
  current_ = segments_[++segment_];
  pos_ = 0;
  return true;
}

std::uint8_t Cursor::byte() {
  if (at_end()) corrupt("bir kayıt beklenenden kısa");
  return current_[pos_++];
}

std::uint8_t Cursor::u8() { return byte(); }

std::uint16_t Cursor::u16() {
  if (left_in_segment() >= 2) {
    const std::uint16_t v = load_u16le(here());
    pos_ += 2;
    return v;
  }
  // The value may straddle two segments: 0x34 ending one and 0x12 starting the next give 0x1234.
  // The low byte needs its own statement, as the operands of | have no fixed order.
  const std::uint16_t low = byte();
  return static_cast<std::uint16_t>(low | (byte() << 8));
}

std::uint32_t Cursor::u32() {
  const std::uint32_t low = u16();
  return low | (static_cast<std::uint32_t>(u16()) << 16);
}

void Cursor::skip(std::size_t count) {
  while (count > 0) {
    if (at_end()) corrupt("bir kayıt beklenenden kısa");
    const std::size_t step = std::min(count, left_in_segment());
    pos_ += step;
    count -= step;
  }
}

}  // namespace lib::workbook::biff
