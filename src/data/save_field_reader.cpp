/*
 * Turns parsed JSON fields into checked integers, recording trouble instead of stopping. Long and
 * Array look a key up in the node, test what they find against the range, and report a bad value
 * through Note. Damaged and Kept answer from what Note has recorded so far, so ask them after the
 * field has been read.
 */
#include "data/save_field_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/kest_base_data_container.h"

namespace {

std::optional<int64_t> WholeText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int64_t value = 0;
  // from_chars stops at the first character it cannot use, so the end check below is what rejects
  // "12x", while " 12 " gives 12.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int64_t> SaveFieldReader::WholeNumber(const engine::JsonNode& value) {
  const auto* raw = value.Raw();
  if (!raw) return std::nullopt;
  // is_number_integer is also true for unsigned values, so this test must come first; past
  // INT64_MAX the cast would turn negative.
  if (raw->is_number_unsigned()) {
    const uint64_t u = raw->get<uint64_t>();
    if (u > uint64_t(INT64_MAX)) return std::nullopt;
    return int64_t(u);
  }
  if (raw->is_number_integer()) return raw->get<int64_t>();
  if (raw->is_number_float()) {
    const double d = raw->get<double>();
    // 2^63 itself is past the end, so the comparison is strict.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
      return std::nullopt;
    return int64_t(d);
  }
  if (raw->is_string()) return WholeText(raw->get<std::string>());
  return std::nullopt;
}

void SaveFieldReader::Note(const char* key, const std::string& what) {
  problems_.push_back(container_ + " \"" + key + "\" " + what);
  bad_.push_back(key);
}

bool SaveFieldReader::Damaged(const char* key) const { return std::find(bad_.begin(), bad_.end(), key) != bad_.end(); }

bool SaveFieldReader::Kept(const char* key) const { return node_.HasKey(key) && !Damaged(key); }

int64_t SaveFieldReader::Long(const char* key, int64_t lo, int64_t hi, int64_t fallback) {
  engine::JsonNode value = node_[key];
  // A missing key gives 0, not the fallback, and is neither range-checked nor noted.
  if (!value.Exists()) return 0;
  const std::optional<int64_t> n = WholeNumber(value);
  if (!n) {
    Note(key, value.ToString().substr(0, 40) + " is not a whole number");
    return fallback;
  }
  if (*n < lo || *n > hi) {
    Note(key, std::to_string(*n) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return fallback;
  }
  return *n;
}

int32_t SaveFieldReader::Int(const char* key, int32_t lo, int32_t hi, int32_t fallback) {
  // The narrowing loses nothing: the result lies within the 32-bit bounds, or is the fallback or
  // 0.
  return int32_t(Long(key, lo, hi, fallback));
}

void SaveFieldReader::Array(const char* key, std::span<int32_t> arr, int32_t lo, int32_t hi) {
  engine::JsonNode value = node_[key];
  if (!value.Exists()) return;
  if (!value.IsString()) {
    Note(key, value.ToString().substr(0, 40) + " is not an array text");
    return;
  }
  // Starting from the current values lets a piece the parse leaves alone keep its number. With
  // range 0..5, "1=9=2" read over 0, 0, 0 gives 1, 0, 2 and notes piece 1.
  std::vector<int32_t> read(arr.begin(), arr.end());
  std::string problem;
  Kest_BaseDataContainer::CvJsonToArr(value.AsString(), read, &problem);
  for (size_t i = 0; i < read.size(); ++i) {
    if (read[i] >= lo && read[i] <= hi) {
      arr[i] = read[i];
    } else {
      if (!problem.empty()) problem += "; ";
      problem += "piece " + std::to_string(i) + " " + std::to_string(read[i]) + " is outside " + std::to_string(lo) +
                 ".." + std::to_string(hi);
    }
  }
  if (!problem.empty()) Note(key, problem);
}
