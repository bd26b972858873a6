/*
 * Formats floating-point values with snprintf and parses them with strtof or strtod. Thin
 * overloads added to namespace std forward to ToChars and FromChars, which do the work for both
 * float and double. Overloads without a precision pass -1, which sends ToChars to Shortest. The
 * code exists only for Emscripten with a libc++ older than 15000; elsewhere the header adds
 * nothing beyond its includes.
 */
#pragma once
// Floating-point std::to_chars and std::from_chars for the browser build, whose standard
// library has them for integers only. The browser build includes this header in every file;
// the results match the standard's: to_chars without a precision writes the shortest text
// that reads back to the same value, from_chars takes no leading blanks, plus sign or hex
// prefix (under chars_format::general) and says result_out_of_range when the value does not fit.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace tindle_charconv {

// Copies the text without its terminating zero, as to_chars callers expect. When it does not fit,
// nothing is written and the pointer returned is last.
inline std::to_chars_result Write(char* first, char* last, const char* text) {
  size_t n = std::strlen(text);
  if (n > size_t(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

template <typename T>
T Read(const char* text, char** end) {
  // A float must be read back with strtof: 0.1f widened to double is not 0.1, so a strtod
  // comparison would reject the short text "0.1" and keep adding digits.
  if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, end);
  else return std::strtod(text, end);
}

template <typename T>
std::to_chars_result Shortest(char* first, char* last, T value, char conversion) {
  char buf[64];
  const char format[] = {'%', '.', '*', conversion, '\0'};
  // The fewest digits that read back as the same value.
  for (int precision = 0; precision <= 17; ++precision) {
    // %g counts significant digits, so its search starts at 1; %f, %e and %a count digits after
    // the point and start at 0. For 0.25 under %g, one digit gives "0.2", which reads back
    // differently, and two give "0.25", which ends the loop.
    std::snprintf(buf, sizeof buf, format, conversion == 'g' ? precision + 1 : precision, double(value));
    if (Read<T>(buf, nullptr) == value) return Write(first, last, buf);
  }
  // NaN never compares equal to itself, so it runs through the whole loop and leaves here with the
  // last text.
  return Write(first, last, buf);
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format fmt, int precision) {
  char buf[400];
  char conversion = fmt == std::chars_format::fixed ? 'f' : fmt == std::chars_format::scientific ? 'e'
                    : fmt == std::chars_format::hex ? 'a' : 'g';
  if (precision < 0) return Shortest(first, last, value, conversion);
  const char format[] = {'%', '.', '*', conversion, '\0'};
  std::snprintf(buf, sizeof buf, format, precision, double(value));
  return Write(first, last, buf);
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value, std::chars_format fmt) {
  // The range need not end in a zero, which strtof and strtod require, so it is copied into a
  // string first.
  std::string text(first, last);
  const char* s = text.c_str();
  const char* digits = s[0] == '-' ? s + 1 : s;
  bool hexPrefix = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  // strchr also matches the terminating zero, so a lone "-" is refused here along with blanks and
  // a second sign.
  if (text.empty() || digits[0] == '+' || digits[0] == '-' || std::strchr(" \t\n\v\f\r", digits[0]) ||
      (fmt != std::chars_format::hex && hexPrefix))
    return {first, std::errc::invalid_argument};
  // strtod reads hex only after "0x", so the prefix goes in behind the sign, if there is one:
  // "-1.8" becomes "-0x1.8". The two added characters are taken off used again below, so that the
  // returned pointer refers to the caller's text.
  if (fmt == std::chars_format::hex && !hexPrefix) text.insert(size_t(digits - s), "0x");
  // strtod and strtof set errno on a range error but do not clear it, so an old ERANGE would look
  // like a failure of this call.
  errno = 0;
  char* end = nullptr;
  T parsed = Read<T>(text.c_str(), &end);
  size_t used = size_t(end - text.c_str());
  if (used == 0) return {first, std::errc::invalid_argument};
  if (fmt == std::chars_format::hex && !hexPrefix) used -= 2;
  // The pointer still moves past the number, but value keeps what the caller had in it.
  if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
  value = parsed;
  return {first + used, std::errc()};
}

}  // namespace tindle_charconv

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
  return tindle_charconv::ToChars(first, last, value, chars_format::general, -1);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return tindle_charconv::ToChars(first, last, value, chars_format::general, -1);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  return tindle_charconv::ToChars(first, last, value, fmt, -1);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
  return tindle_charconv::ToChars(first, last, value, fmt, -1);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  return tindle_charconv::ToChars(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
  return tindle_charconv::ToChars(first, last, value, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return tindle_charconv::FromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  return tindle_charconv::FromChars(first, last, value, fmt);
}

}  // namespace std

#endif
