#pragma once

#include <optional>
#include <string_view>

namespace lib::workbook::ods {

// A decimal number as XML schema writes it ("-1.5E3", "INF" refused); the
// whole text must be the number, surrounding white space aside.
std::optional<double> parse_xml_double(std::string_view text);

// "2024-03-05" or "2024-03-05T10:30:00.5" (a zone suffix is ignored) as a
// day serial in the 1900 system, with `has_time` telling whether a time of
// day other than midnight was given.
struct DateValue {
  double serial = 0;
  bool has_time = false;
};
std::optional<DateValue> parse_iso_date(std::string_view text);

// An ISO 8601 duration such as "PT12H30M00S", "-PT1H" or "P1DT2H" in days.
std::optional<double> parse_iso_duration(std::string_view text);

// A length such as "2.258cm", "0.5in", "12pt" or "40mm" in pixels at 96 dpi.
std::optional<double> length_to_pixels(std::string_view text);

}  // namespace lib::workbook::ods
