/*
 * Turns a level record into one with its colours permuted and saves it. CollectColourIds feeds
 * ShuffleColourIds, whose old-to-new pairs drive RecolourLevel; RecreateLevel runs the chain, then
 * sets the level number and writes the file. The new ids are the old ones rearranged, so two
 * colours never merge into one.
 */
#include "tools/recreation/recreate_level.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <random>

#include "engine/log.h"
#include "tools/generator/level_gens_folder.h"

namespace {

using Swap = std::vector<std::pair<int32_t, int32_t>>;

std::optional<int32_t> Swapped(const Swap& swap, int32_t id) {
  for (const auto& [from, to] : swap)
    if (from == id) return to;
  return std::nullopt;
}

int32_t SwapOrKeep(const Swap& swap, int32_t id) { return Swapped(swap, id).value_or(id); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Each entry trimmed and swapped, joined again without blanks. An entry that is not a
// number is a data error the board does not check either: it is kept as it stands rather
// than lost.
std::string RecolourAllowedData(const std::string& text, const Swap& swap) {
  std::string out;
  std::string_view rest = text;
  while (true) {
    // Without a comma `find` gives npos and substr takes the whole rest, so the last entry goes
    // through the same steps. With 3 -> 5 and 5 -> 3, "3, x,5" becomes "5,x,3".
    const size_t comma = rest.find(',');
    const std::string_view entry = Trim(rest.substr(0, comma));
    int32_t id = 0;
    auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
    // The whole entry must be a number that fits 32 bits: "7b" stops before its end and a number
    // too large sets `ec`, so both are kept as text.
    if (ec == std::errc() && end == entry.data() + entry.size() && !entry.empty()) {
      out += std::to_string(SwapOrKeep(swap, id));
    } else {
      engine::Log::Warning("RecreateLevel: allowedData entry '" + std::string(entry) + "' is not a colour id; kept.");
      out += entry;
    }
    if (comma == std::string_view::npos) break;
    out += ',';
    rest.remove_prefix(comma + 1);
  }
  return out;
}

}  // namespace

std::vector<int32_t> CollectColourIds(const LevelData& level) {
  std::vector<int32_t> ids;
  for (const TubeData& t : level.tubes)
    for (const LayerData& layer : t.layers)
      for (int32_t id : layer.ballIds)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  return ids;
}

Swap ShuffleColourIds(const LevelData& level, uint32_t seed) {
  const std::vector<int32_t> collected = CollectColourIds(level);
  std::vector<int32_t> shuffled = collected;
  std::mt19937 rng(seed);
  // `i` is tested before it is lowered: three ids give i = 2, then 1, and an empty or single list
  // draws nothing. `pick` can return `i` itself, so a colour may keep its id.
  for (size_t i = shuffled.size(); i-- > 1;) {
    std::uniform_int_distribution<size_t> pick(0, i);
    std::swap(shuffled[i], shuffled[pick(rng)]);
  }
  Swap swap;
  for (size_t k = 0; k < collected.size(); ++k) swap.emplace_back(collected[k], shuffled[k]);
  return swap;
}

LevelData RecolourLevel(const LevelData& level, const Swap& swap) {
  LevelData copy = level;
  // Each id is looked up once, by its old value, so swaps do not chain: with 1 -> 2 and 2 -> 1, a
  // 1 becomes 2 and stays 2.
  for (TubeData& t : copy.tubes) {
    for (LayerData& layer : t.layers)
      for (int32_t& id : layer.ballIds) id = SwapOrKeep(swap, id);
    if (t.allowedBallId != -1) t.allowedBallId = SwapOrKeep(swap, t.allowedBallId);
    if (t.allowedData && !t.allowedData->empty()) t.allowedData = RecolourAllowedData(*t.allowedData, swap);
  }
  return copy;
}

RecreateResult RecreateLevel(const LevelData* levelData, int32_t targetLevelToSaveJson, uint32_t seed) {
  RecreateResult result;
  if (!levelData || levelData->tubes.empty()) {
    result.error = "Không có dữ liệu level để tái tạo.";
    engine::Log::Error(result.error);
    return result;
  }

  result.swap = ShuffleColourIds(*levelData, seed);
  for (const auto& [from, to] : result.swap)
    engine::Log::Info("Quy tắc tráo màu: ID " + std::to_string(from) + " -> ID " + std::to_string(to));

  result.level = RecolourLevel(*levelData, result.swap);
  result.level.levelNumber = targetLevelToSaveJson;
  result.path = LevelGensPath(targetLevelToSaveJson);
  std::string why;
  // The path, swap and level are already filled in when the write fails, so only `ok` tells
  // whether the file was written.
  if (!WriteLevelFile(result.path, result.level, &why)) {
    result.error = "Lỗi khi lưu tệp JSON: " + why;
    engine::Log::Error(result.error);
    return result;
  }
  engine::Log::Info("Đã lưu level mới thành công tại: " + result.path.string());
  result.ok = true;
  return result;
}

RecreateResult RecreateLevel(const LevelData* levelData, int32_t targetLevelToSaveJson) {
  return RecreateLevel(levelData, targetLevelToSaveJson, ClockSeed());
}
