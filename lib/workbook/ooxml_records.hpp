#pragma once

#include <cstdint>
#include <string>

#include "lib/bytes.hpp"

namespace lib::workbook::ooxml {

// The record stream of a binary (BIFF12) workbook part: each record is a
// type of one or two 7-bit groups, a size of up to four 7-bit groups and
// that many bytes.
class RecordReader {
 public:
  explicit RecordReader(Bytes part) : part_(part) {}

  // Moves to the next record; false at the end of the part. A record that
  // runs past the end is a lib::Error.
  bool next();
  std::uint32_t type() const noexcept { return type_; }
  Bytes body() const noexcept { return body_; }

 private:
  Bytes part_;
  std::size_t pos_ = 0;
  std::uint32_t type_ = 0;
  Bytes body_;
};

// Reads the fields of one record body; every read is checked, and a short
// body makes the reads fail rather than run past it.
class FieldReader {
 public:
  explicit FieldReader(Bytes body) : body_(body) {}

  bool u8(std::uint8_t& out) noexcept;
  bool u16(std::uint16_t& out) noexcept;
  bool u32(std::uint32_t& out) noexcept;
  bool f64(double& out) noexcept;
  // XLWideString: a 32-bit count of UTF-16 code units and the units,
  // decoded into `out` (replacing its content).
  bool wide_string(std::string& out);
  // XLNullableWideString: as above, 0xFFFFFFFF standing for none (empty).
  bool nullable_wide_string(std::string& out);
  bool skip(std::size_t count) noexcept;

 private:
  Bytes body_;
  std::size_t pos_ = 0;
};

// An RkNumber: a 30-bit integer or the top 30 bits of a double, optionally
// scaled by 1/100.
double rk_number(std::uint32_t rk) noexcept;

}  // namespace lib::workbook::ooxml
