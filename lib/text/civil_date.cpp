/*
 * Converts between day counts, epoch milliseconds and calendar dates using integer arithmetic
 * alone, and checks ISO dates by converting them there and back.
 */
#include "lib/text/civil_date.hpp"

namespace lib::text {

// Both directions count 400-year eras of 146097 days from 0000-03-01, so
// leap days fall at the end of each counted year.
std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) noexcept {
  // January and February belong to the previous counted year, which starts in March.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 31 for
  // April, 61 for May.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate civil_from_days(std::int64_t z) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Removes the leap days before dividing by 365; the last term keeps day 146096, the era's final
  // leap day, in year 399 instead of 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2), static_cast<int>(m), static_cast<int>(d)};
}

CivilMoment civil_from_ms(std::int64_t ms) noexcept {
  constexpr std::int64_t day_ms = 86'400'000;
  std::int64_t day = ms / day_ms;
  std::int64_t rest = ms % day_ms;
  // Division truncates toward zero, so -1 ms first gives day 0 and rest -1, corrected to day -1
  // and 86399999.
  if (rest < 0) {
    rest += day_ms;
    --day;
  }
  return {civil_from_days(day), rest};
}

std::optional<CivilDate> parse_iso_date(std::string_view t) noexcept {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  int digits[8];
  int k = 0;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    digits[k++] = t[i] - '0';
  }
  const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const int month = digits[4] * 10 + digits[5];
  const int day = digits[6] * 10 + digits[7];
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  // 31 February rolls over into March: the round trip tells.
  const CivilDate d = civil_from_days(days_from_civil(year, month, day));
  // The year needs no check: a day of at most 99 moves the date only a few months on, so any
  // rollover changes the month.
  if (d.month != month || d.day != day) return std::nullopt;
  return d;
}

}  // namespace lib::text
