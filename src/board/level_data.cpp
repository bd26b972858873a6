/*
 * Converts levels between JSON text and LevelData and checks their values. ParseLevelData hands
 * each entry of "tubes" to ReadTube, which hands its layers to ReadLayer, and the first failure
 * stops the parse. Meaning is left to CheckLevelData, which a caller runs on the parsed level and
 * which collects problems instead of stopping at one. TubeDataToJson and SerializeLevelData write
 * the same keys the parser reads.
 */
#include "board/level_data.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/json.h"

namespace {

using nlohmann::json;

// True means only that nothing was wrong: a missing or null key leaves *out with the default its
// record started with.
bool ReadInt(const json& obj, const char* key, int32_t* out, std::string* error) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return true;
  if (!it->is_number_integer() && !it->is_number_unsigned()) {
    *error = std::string("\"") + key + "\" is not an integer";
    return false;
  }
  *out = it->get<int32_t>();
  return true;
}

bool ReadLayer(const json& j, LayerData* layer, std::string* error) {
  if (!j.is_object()) {
    *error = "a layer is not an object";
    return false;
  }
  auto it = j.find("ballIds");
  // A layer without "ballIds" is accepted and stays empty.
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_array()) {
    *error = "\"ballIds\" is not an array";
    return false;
  }
  for (const auto& id : *it) {
    if (!id.is_number_integer()) {
      *error = "a block id is not an integer";
      return false;
    }
    layer->ballIds.push_back(id.get<int32_t>());
  }
  return true;
}

bool ReadTube(const json& j, TubeData* tube, std::string* error) {
  if (!j.is_object()) {
    *error = "a stack is not an object";
    return false;
  }
  // Keys are read in this order up to the first failure, so `error` describes one bad key even if
  // several are wrong.
  if (!ReadInt(j, "tubeType", &tube->tubeType, error) || !ReadInt(j, "maxBallCapacity", &tube->maxBallCapacity, error) ||
      !ReadInt(j, "allowedBallId", &tube->allowedBallId, error) || !ReadInt(j, "mappleData", &tube->mappleData, error))
    return false;
  if (auto it = j.find("allowedData"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) {
      *error = "\"allowedData\" is not a string";
      return false;
    }
    // Reached only for a real string, so null and a missing key both leave the optional empty,
    // while "" is kept as a value.
    tube->allowedData = it->get<std::string>();
  }
  if (auto it = j.find("layers"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) {
      *error = "\"layers\" is not an array";
      return false;
    }
    for (const auto& l : *it) {
      LayerData layer;
      // On failure the layers already added stay in `tube`; ParseLevelData then returns without
      // using it.
      if (!ReadLayer(l, &layer, error)) return false;
      tube->layers.push_back(std::move(layer));
    }
  }
  return true;
}

}  // namespace

// The helpers write their reason without testing the pointer, so they get the local `why`, and
// `error`, which may be null, is tested at each exit.
std::optional<LevelData> ParseLevelData(const std::string& text, std::string* error) {
  std::string why;
  auto root = engine::ParseJsonStrict(text, &why);
  if (!root) {
    if (error) *error = "not JSON: " + why;
    return std::nullopt;
  }
  if (!root->is_object()) {
    if (error) *error = "the level is not a JSON object";
    return std::nullopt;
  }
  LevelData level;
  if (!ReadInt(*root, "levelNumber", &level.levelNumber, &why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  // A missing or null "tubes" is no failure here: the level comes back with no stacks.
  if (auto it = root->find("tubes"); it != root->end() && !it->is_null()) {
    if (!it->is_array()) {
      if (error) *error = "\"tubes\" is not an array";
      return std::nullopt;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      TubeData tube;
      if (!ReadTube((*it)[i], &tube, &why)) {
        // The helpers do not know which stack they are reading, so its index, counted from 0, is
        // added here.
        if (error) *error = "stack " + std::to_string(i) + ": " + why;
        return std::nullopt;
      }
      level.tubes.push_back(std::move(tube));
    }
  }
  return level;
}

namespace {

// from_chars does not skip blanks, hence the trimming. The end pointer must reach the end of the
// entry: " 7 " gives 7, while "7 8" stops after the 7 and is refused.
bool ParseAllowedEntry(std::string_view s, int32_t* out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool CheckLevelData(const LevelData& level, std::vector<std::string>* problems) {
  // Problems are added to whatever the list already holds, so the result compares sizes and does
  // not test for empty.
  size_t before = problems->size();
  auto add = [&](size_t i, const std::string& what) { problems->push_back("stack " + std::to_string(i) + ": " + what); };
  for (size_t i = 0; i < level.tubes.size(); ++i) {
    const TubeData& t = level.tubes[i];
    if (t.tubeType < 0 || t.tubeType >= kTubeTypeCount) add(i, "unknown tubeType " + std::to_string(t.tubeType));
    if (t.maxBallCapacity < 1 || t.maxBallCapacity > 16)
      add(i, "maxBallCapacity " + std::to_string(t.maxBallCapacity) + " is outside 1..16");
    for (size_t l = 0; l < t.layers.size(); ++l) {
      const auto& ids = t.layers[l].ballIds;
      // A size is unsigned, and without the cast a negative capacity would be converted to a huge
      // one and hide the overfull layer.
      if (int(ids.size()) > t.maxBallCapacity)
        add(i, "layer " + std::to_string(l) + " holds " + std::to_string(ids.size()) + " blocks, more than its capacity");
      for (int32_t id : ids)
        if (id < 0 || id >= kColorCount) add(i, "layer " + std::to_string(l) + " has colour id " + std::to_string(id));
    }
    // An empty string would reach the loop as one empty entry and be reported, so it is treated
    // like null.
    if (t.allowedData && !t.allowedData->empty()) {
      std::string_view rest = *t.allowedData;
      while (true) {
        size_t comma = rest.find(',');
        int32_t v = 0;
        // When no comma is left, substr takes the rest as the last entry. -1 passes along with the
        // colour ids, and each bad entry is reported separately.
        if (!ParseAllowedEntry(rest.substr(0, comma), &v) || v < -1 || v >= kColorCount)
          add(i, "allowedData \"" + *t.allowedData + "\" has an entry that is not a colour id");
        if (comma == std::string_view::npos) break;
        // The comma goes with its entry, so "4," leaves an empty entry for the next pass, and that
        // is reported.
        rest.remove_prefix(comma + 1);
      }
    }
  }
  return problems->size() == before;
}

// The order of the assignments is the order of the keys in the output, because ordered_json does
// not sort them.
nlohmann::ordered_json TubeDataToJson(const TubeData& t) {
  nlohmann::ordered_json tube;
  tube["tubeType"] = t.tubeType;
  tube["maxBallCapacity"] = t.maxBallCapacity;
  tube["allowedBallId"] = t.allowedBallId;
  // Null is written for an absent list, which the parser reads back as absent.
  tube["allowedData"] = t.allowedData ? nlohmann::ordered_json(*t.allowedData) : nlohmann::ordered_json(nullptr);
  tube["mappleData"] = t.mappleData;
  // Without this a stack with no layers would be written with null in place of [].
  tube["layers"] = nlohmann::ordered_json::array();
  // Each layer becomes an object with one key, the shape ReadLayer expects.
  for (const auto& l : t.layers) tube["layers"].push_back({{"ballIds", l.ballIds}});
  return tube;
}

std::string SerializeLevelData(const LevelData& level) {
  nlohmann::ordered_json root;
  root["levelNumber"] = level.levelNumber;
  // Made an array before the loop so that a level with no stacks still writes "tubes" as [].
  root["tubes"] = nlohmann::ordered_json::array();
  for (const auto& t : level.tubes) root["tubes"].push_back(TubeDataToJson(t));
  return root.dump(2);
}
