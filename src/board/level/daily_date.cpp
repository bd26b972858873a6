/*
 * Converts between calendar dates, day numbers counted from 1970-01-01, and text. Stepping to a
 * neighbouring day, finding the weekday and reading the clock all go through the day number, so
 * month ends and leap years are handled only in the two conversion functions. FromDays clamps its
 * input, while Parse refuses dates outside the supported years.
 */
#include "board/level/daily_date.h"

#include <algorithm>

namespace {

// Days from 1970-01-01 to a civil date and back, by 400-year eras (the proleptic Gregorian
// calendar's full cycle), in whole numbers only.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, which puts the leap day last, so January and February belong
  // to the year before. For 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
  // 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DailyDate CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives the year of the era. Day
  // 0 has doe 135080: (135080 - 92 + 3 - 0) / 365 is 369.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  return {int32_t(y), int32_t(m), int32_t(d)};
}

// Has no overflow check of its own: Parse passes at most four characters. `out` is written only on
// success.
bool Digits(std::string_view s, int32_t* out) {
  int32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

}  // namespace

bool DailyDate::LeapYear(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int32_t DailyDate::DaysInMonth(int32_t y, int32_t m) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // With 0 days, no day number can be valid in a month that does not exist.
  if (m < 1 || m > 12) return 0;
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

std::optional<DailyDate> DailyDate::Parse(std::string_view text, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<DailyDate> {
    if (why) *why = reason;
    return std::nullopt;
  };
  DailyDate d;
  // The length is tested first, so the fixed positions after it are within the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text.substr(0, 4), &d.year) ||
      !Digits(text.substr(5, 2), &d.month) || !Digits(text.substr(8, 2), &d.day))
    return fail("\"" + std::string(text) + "\" is not a date written YYYY-MM-DD");
  if (d.year < kFirstYear || d.year > kLastYear)
    return fail("the year " + std::to_string(d.year) + " is outside " + std::to_string(kFirstYear) + ".." +
                std::to_string(kLastYear));
  if (d.month < 1 || d.month > 12) return fail("there is no month " + std::to_string(d.month));
  if (d.day < 1 || d.day > DaysInMonth(d.year, d.month))
    return fail(std::string(text) + " is not a day of the calendar (that month has " +
                std::to_string(DaysInMonth(d.year, d.month)) + " days)");
  return d;
}

DailyDate DailyDate::FromDays(int64_t days) {
  const int64_t first = DaysFromCivil(kFirstYear, 1, 1);
  const int64_t last = DaysFromCivil(kLastYear, 12, 31);
  // At the ends of the range this makes Next of 9999-12-31 and Previous of 1970-01-01 return the
  // same day.
  return CivilFromDays(std::clamp(days, first, last));
}

DailyDate DailyDate::FromLocalSeconds(int64_t seconds) {
  // Rounded down, so the second before midnight still belongs to its day.
  const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  return FromDays(days);
}

int64_t DailyDate::Days() const { return DaysFromCivil(year, month, day); }

std::string DailyDate::Text() const {
  char buf[16];
  // The fields are public and may hold anything; clamping keeps each position below a single
  // digit.
  const int32_t y = std::clamp(year, 0, 9999), m = std::clamp(month, 0, 99), d = std::clamp(day, 0, 99);
  buf[0] = char('0' + y / 1000);
  buf[1] = char('0' + y / 100 % 10);
  buf[2] = char('0' + y / 10 % 10);
  buf[3] = char('0' + y % 10);
  buf[4] = '-';
  buf[5] = char('0' + m / 10);
  buf[6] = char('0' + m % 10);
  buf[7] = '-';
  buf[8] = char('0' + d / 10);
  buf[9] = char('0' + d % 10);
  return std::string(buf, 10);
}

int32_t DailyDate::Weekday() const {
  // 1970-01-01 was a Thursday (3 counting from Monday).
  const int64_t w = (Days() + 3) % 7;
  // The remainder is negative for fields set to a date well before 1970. Day 4, 1970-01-05, gives
  // (4 + 3) % 7 = 0, a Monday.
  return int32_t(w < 0 ? w + 7 : w);
}
