#pragma once
// A calendar date of the daily board, as the player's local clock gives it. The daily board,
// its results and the calendar on the third tab all name a day by it, written "YYYY-MM-DD".
// Proleptic Gregorian, years 1970 to 9999: the clock's seconds since 1970 cannot name an
// earlier day, and four digits are what the text form holds.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DailyDate {
  static constexpr int32_t kFirstYear = 1970;
  static constexpr int32_t kLastYear = 9999;

  int32_t year = kFirstYear;
  int32_t month = 1;  // 1..12
  int32_t day = 1;    // 1..DaysInMonth

  // "YYYY-MM-DD" exactly (two-digit month and day); nothing and the reason otherwise, or
  // when the day does not exist (2027-02-29) or lies outside the years above.
  static std::optional<DailyDate> Parse(std::string_view text, std::string* why = nullptr);
  // The day `days` after 1970-01-01 (clamped to the years above).
  static DailyDate FromDays(int64_t days);
  // The day of a local clock reading in seconds since 1970 (the engine's LocalSeconds).
  static DailyDate FromLocalSeconds(int64_t seconds);

  static bool LeapYear(int32_t year);
  static int32_t DaysInMonth(int32_t year, int32_t month);

  int64_t Days() const;  // days since 1970-01-01
  std::string Text() const;
  DailyDate Next() const { return FromDays(Days() + 1); }
  DailyDate Previous() const { return FromDays(Days() - 1); }
  // 0 Monday .. 6 Sunday.
  int32_t Weekday() const;

  friend bool operator==(const DailyDate& a, const DailyDate& b) = default;
  friend auto operator<=>(const DailyDate& a, const DailyDate& b) = default;
};
