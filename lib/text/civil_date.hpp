#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lib::text {

// A date of the proleptic Gregorian calendar.
struct CivilDate {
  std::int64_t year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
};

// Days from 1970-01-01, and back.
std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day) noexcept;
CivilDate civil_from_days(std::int64_t days) noexcept;

// A moment in epoch milliseconds as its calendar day and the milliseconds
// into that day (rounded down, so moments before 1970 work too).
struct CivilMoment {
  CivilDate date;
  std::int64_t ms_of_day = 0;
};
CivilMoment civil_from_ms(std::int64_t ms) noexcept;

// "yyyy-mm-dd" naming a real day (no 31 February); nothing otherwise.
std::optional<CivilDate> parse_iso_date(std::string_view text) noexcept;

}  // namespace lib::text
