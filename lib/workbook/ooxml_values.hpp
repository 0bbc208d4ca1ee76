#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lib::workbook::ooxml {

// Reads an XML number (xsd:double without INF and NaN), surrounding white
// space allowed. Short values, the common case, never leave the fast path.
bool parse_number(std::string_view text, double& out);

// Reads an unsigned decimal integer that fits in 32 bits.
bool parse_unsigned(std::string_view text, std::uint32_t& out) noexcept;

// Reads an ISO 8601 date, date-time or time ("2024-03-01", "2024-03-01T12:30:00Z",
// "12:30:00") as a day serial of the 1900 system, with what it held.
struct IsoDate {
  double serial = 0;
  bool has_date = false;
  bool has_time = false;
};
bool parse_iso_date(std::string_view text, IsoDate& out) noexcept;

// Decodes the _xHHHH_ escapes spreadsheet text uses for characters XML
// cannot carry; _x005F_ protects a literal underscore sequence.
void decode_escapes(std::string& text);

// XML text numbers ("1", "true") as OOXML booleans read them.
inline bool is_true(std::string_view value) noexcept { return value == "1" || value == "true"; }

}  // namespace lib::workbook::ooxml
