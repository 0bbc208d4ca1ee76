/*
 * Splits a binary workbook part into records and decodes the fields in their bodies.
 * RecordReader::next has to return true before type() and body() describe a record; the body is a
 * view into the part, and a FieldReader walks it with its own cursor. A broken record frame
 * throws, while a field that does not fit makes its read return false.
 */
#include "lib/workbook/ooxml_records.hpp"

#include <cstring>

#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace lib::workbook::ooxml {

bool RecordReader::next() {
  if (pos_ >= part_.size()) return false;
  auto fail = [] { throw Error("Excel dosyası bozuk: ikili kayıt akışı yarıda kesilmiş."); };
  // Type: up to two bytes, size: up to four, seven bits each.
  std::uint32_t type = 0;
  // The low group comes first and a set top bit announces another byte: 0x81 0x01 gives 1 + (1 <<
  // 7) = 129.
  for (int i = 0;; ++i) {
    if (pos_ >= part_.size() || i == 2) fail();
    const std::uint8_t byte = part_[pos_++];
    type |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) break;
  }
  std::uint32_t size = 0;
  for (int i = 0;; ++i) {
    if (pos_ >= part_.size() || i == 4) fail();
    const std::uint8_t byte = part_[pos_++];
    size |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) break;
  }
  if (size > part_.size() - pos_) fail();
  type_ = type;
  body_ = part_.subspan(pos_, size);
  pos_ += size;
  return true;
}

bool FieldReader::u8(std::uint8_t& out) noexcept {
  if (pos_ + 1 > body_.size()) return false;
  out = body_[pos_++];
  return true;
}

bool FieldReader::u16(std::uint16_t& out) noexcept {
  if (pos_ + 2 > body_.size()) return false;
  out = load_u16le(body_.data() + pos_);
  pos_ += 2;
  return true;
}

bool FieldReader::u32(std::uint32_t& out) noexcept {
  if (pos_ + 4 > body_.size()) return false;
  out = load_u32le(body_.data() + pos_);
  pos_ += 4;
  return true;
}

bool FieldReader::f64(double& out) noexcept {
  if (pos_ + 8 > body_.size()) return false;
  const std::uint64_t bits = load_u64le(body_.data() + pos_);
  std::memcpy(&out, &bits, sizeof out);
  pos_ += 8;
  return true;
}

bool FieldReader::skip(std::size_t count) noexcept {
  if (count > body_.size() - pos_) return false;
  pos_ += count;
  return true;
}

bool FieldReader::wide_string(std::string& out) {
  std::uint32_t count = 0;
  // Checked before any unit is loaded, so the loop stays inside the body. On failure the cursor
  // may already stand past the count.
  if (!u32(count) || count > (body_.size() - pos_) / 2) return false;
  out.clear();
  const std::uint8_t* p = body_.data() + pos_;
  for (std::uint32_t i = 0; i < count; ++i) {
    char32_t unit = load_u16le(p + 2 * i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count) {
      const char32_t low = load_u16le(p + 2 * (i + 1));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    // Lone surrogates become U+FFFD in append_utf8.
    text::append_utf8(out, unit);
  }
  pos_ += 2 * std::size_t{count};
  return true;
}

bool FieldReader::nullable_wide_string(std::string& out) {
  // Only peeks, so that wide_string can read the same four bytes as its count.
  if (pos_ + 4 <= body_.size() && load_u32le(body_.data() + pos_) == 0xFFFFFFFF) {
    pos_ += 4;
    out.clear();
    return true;
  }
  return wide_string(out);
}

double rk_number(std::uint32_t rk) noexcept {
  double value;
  if (rk & 2) {
    // The signed shift keeps negatives. For 1.23, rk is 123 * 4 + 3 = 495: 495 >> 2 is 123, then
    // bit 0 divides by 100.
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 1) ? value / 100 : value;
}

}  // namespace lib::workbook::ooxml
