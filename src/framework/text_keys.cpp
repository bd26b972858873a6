/*
 * Fills numbered placeholders in one pass over the pattern, so braces inside an inserted argument
 * are never expanded.
 */
#include "framework/text_keys.h"

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view index = pattern.substr(i + 1, close - i - 1);
        bool digits = index.find_first_not_of("0123456789") == std::string_view::npos;
        // Non-digits get an index that fails the next test, so "{x}" is copied through unchanged,
        // like "{5}" with two arguments.
        size_t n = digits ? std::stoul(std::string(index)) : args.size();
        if (n < args.size()) {
          out += *(args.begin() + n);
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}
