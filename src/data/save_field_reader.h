#pragma once
// Reads one container's fields from a parsed save, each checked against the values the game
// can play. A field that is missing reads as the save format says (a number as 0, an array
// as it was); a field that is there but is not a whole number, or lies outside its range,
// keeps its fallback and is named in Problems(): the save is then damaged, and the store
// keeps a copy of it aside while the fields that could be read go on.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"

class SaveFieldReader {
 public:
  SaveFieldReader(const engine::JsonNode& node, std::string_view container) : node_(node), container_(container) {}

  int32_t Int(const char* key, int32_t lo, int32_t hi, int32_t fallback = 0);
  int64_t Long(const char* key, int64_t lo, int64_t hi, int64_t fallback = 0);
  // A "="-joined array; an element outside [lo, hi] keeps its value.
  void Array(const char* key, std::span<int32_t> arr, int32_t lo, int32_t hi);
  template <size_t N>
  void Array(const char* key, std::array<int32_t, N>& arr, int32_t lo, int32_t hi) {
    Array(key, std::span<int32_t>(arr), lo, hi);
  }
  // True when the key is there and read without a problem.
  bool Kept(const char* key) const;
  // True when the key is there but could not be used.
  bool Damaged(const char* key) const;

  const std::vector<std::string>& Problems() const { return problems_; }
  // A problem a container finds itself (a value it reads in its own way).
  void Note(const char* key, const std::string& what);

  // A whole number the node holds (a JSON integer, a float with no fraction, or text of one),
  // or nothing. Numbers beyond 64 bits are nothing too.
  static std::optional<int64_t> WholeNumber(const engine::JsonNode& value);

 private:
  engine::JsonNode node_;
  std::string container_;
  std::vector<std::string> problems_;
  std::vector<std::string> bad_;  // keys with a problem
};
