/*
 * Reads level text into LevelData, checks its values and writes it back as JSON. ParseLevelData
 * works down through ReadTube and ReadLayer, and the first failure ends the parse with its reason
 * passed up. The parse settles types, 32-bit range and size limits, while ranges such as colour
 * ids wait for CheckLevelData, which goes on after a problem and gathers the rest. A parsed level
 * is therefore not yet one the board can rely on.
 */
#include "board/level/level_data.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json.h"

namespace {

using nlohmann::json;

// A JSON integer that fits 32 bits; a wider one is refused rather than wrapped.
bool ReadInt32(const json& value, const std::string& what, int32_t* out, std::string* error) {
  // The JSON library keeps non-negative integers it parses as unsigned. Reading those as int64_t
  // first could turn 18446744073709551615 into -1, which would pass the range check.
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    if (v > uint64_t(std::numeric_limits<int32_t>::max())) {
      *error = what + " " + std::to_string(v) + " does not fit 32 bits";
      return false;
    }
    *out = int32_t(v);
    return true;
  }
  if (!value.is_number_integer()) {
    *error = what + " is not an integer";
    return false;
  }
  const int64_t v = value.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    *error = what + " " + std::to_string(v) + " does not fit 32 bits";
    return false;
  }
  *out = int32_t(v);
  return true;
}

// A missing or null key counts as success and leaves *out alone, so the default already in the
// record stands.
bool ReadInt(const json& obj, const char* key, int32_t* out, std::string* error) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return true;
  return ReadInt32(*it, std::string("\"") + key + "\"", out, error);
}

// An array no longer than `limit`, or the reason it is refused.
bool CheckArray(const json& value, const char* key, size_t limit, const char* limitName, std::string* error) {
  if (!value.is_array()) {
    *error = std::string("\"") + key + "\" is not an array";
    return false;
  }
  // The count is tested before the caller copies an entry into its own records.
  if (value.size() > limit) {
    *error = std::string("\"") + key + "\" holds " + std::to_string(value.size()) + " entries, more than the " +
             limitName + " of " + std::to_string(limit);
    return false;
  }
  return true;
}

bool ReadLayer(const json& j, LayerData* layer, std::string* error) {
  if (!j.is_object()) {
    *error = "a layer is not an object";
    return false;
  }
  auto it = j.find("ballIds");
  if (it == j.end() || it->is_null()) return true;
  // This is the format's largest capacity, not the stack's own; CheckLevelData compares each layer
  // with maxBallCapacity.
  if (!CheckArray(*it, "ballIds", kMaxTubeCapacity, "limit of blocks in a layer", error)) return false;
  for (const auto& id : *it) {
    int32_t v = 0;
    if (!ReadInt32(id, "a block id", &v, error)) return false;
    layer->ballIds.push_back(v);
  }
  return true;
}

bool ReadTube(const json& j, TubeData* tube, std::string* error) {
  if (!j.is_object()) {
    *error = "a stack is not an object";
    return false;
  }
  // The chain stops at the first key that fails, so `error` holds that key's reason.
  if (!ReadInt(j, "tubeType", &tube->tubeType, error) || !ReadInt(j, "maxBallCapacity", &tube->maxBallCapacity, error) ||
      !ReadInt(j, "allowedBallId", &tube->allowedBallId, error) || !ReadInt(j, "mappleData", &tube->mappleData, error))
    return false;
  if (auto it = j.find("allowedData"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) {
      *error = "\"allowedData\" is not a string";
      return false;
    }
    // get_ref looks at the string in place, so an overlong one is refused before it is copied. The
    // size counts bytes, so a character outside ASCII takes more than one.
    if (it->get_ref<const std::string&>().size() > kMaxAllowedDataChars) {
      *error = "\"allowedData\" is longer than the limit of " + std::to_string(kMaxAllowedDataChars) + " characters";
      return false;
    }
    // An empty string is stored as present, unlike null, so TubeDataToJson can write each back as
    // it was.
    tube->allowedData = it->get<std::string>();
  }
  if (auto it = j.find("layers"); it != j.end() && !it->is_null()) {
    if (!CheckArray(*it, "layers", kMaxTubeLayers, "limit of layers in a stack", error)) return false;
    for (const auto& l : *it) {
      LayerData layer;
      if (!ReadLayer(l, &layer, error)) return false;
      tube->layers.push_back(std::move(layer));
    }
  }
  return true;
}

}  // namespace

std::optional<LevelData> ParseLevelData(const std::string& text, std::string* error) {
  // `error` may be null here, unlike in the helpers, which write through it untested and so are
  // handed `why`.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  // Tested before parsing, so the parser is not run on an oversized text.
  if (text.size() > kMaxLevelFileBytes)
    return fail("the text is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                std::to_string(kMaxLevelFileBytes) + " bytes for a level");
  std::string why;
  auto root = engine::ParseJsonStrict(text, &why);
  if (!root) return fail("not JSON: " + why);
  if (!root->is_object()) return fail("the level is not a JSON object");
  LevelData level;
  if (!ReadInt(*root, "levelNumber", &level.levelNumber, &why)) return fail(why);
  auto it = root->find("tubes");
  // Only missing, null and empty are caught here; a value of another type goes on to CheckArray,
  // which reports that it is not an array.
  if (it == root->end() || it->is_null() || (it->is_array() && it->empty()))
    return fail("the level has no stacks (\"tubes\" is missing or empty)");
  if (!CheckArray(*it, "tubes", kMaxLevelTubes, "limit of stacks in a level", &why)) return fail(why);
  for (size_t i = 0; i < it->size(); ++i) {
    TubeData tube;
    // Stacks are numbered from 0 in messages, as in CheckLevelData.
    if (!ReadTube((*it)[i], &tube, &why)) return fail("stack " + std::to_string(i) + ": " + why);
    level.tubes.push_back(std::move(tube));
  }
  return level;
}

namespace {

// Blanks are trimmed by hand because from_chars does not skip them. It must also use up the whole
// entry: "3x" yields 3 but stops at the x and is refused, and so is an empty entry.
bool ParseAllowedEntry(std::string_view s, int32_t* out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool CheckLevelData(const LevelData& level, std::vector<std::string>* problems) {
  // The caller's list may already hold entries, so success means that none were added, not that
  // the list is empty.
  size_t before = problems->size();
  auto add = [&](size_t i, const std::string& what) { problems->push_back("stack " + std::to_string(i) + ": " + what); };
  if (level.levelNumber < 0) problems->push_back("levelNumber " + std::to_string(level.levelNumber) + " is negative");
  if (level.tubes.empty()) problems->push_back("the level has no stacks");
  // The size limits are tested again because a LevelData can be filled in without ParseLevelData.
  if (level.tubes.size() > size_t(kMaxLevelTubes))
    problems->push_back(std::to_string(level.tubes.size()) + " stacks, more than the limit of " +
                        std::to_string(kMaxLevelTubes));
  for (size_t i = 0; i < level.tubes.size(); ++i) {
    const TubeData& t = level.tubes[i];
    if (t.tubeType < 0 || t.tubeType >= kTubeTypeCount) add(i, "unknown tubeType " + std::to_string(t.tubeType));
    if (t.maxBallCapacity < 1 || t.maxBallCapacity > kMaxTubeCapacity)
      add(i, "maxBallCapacity " + std::to_string(t.maxBallCapacity) + " is outside 1.." +
                 std::to_string(kMaxTubeCapacity));
    if (t.layers.size() > size_t(kMaxTubeLayers))
      add(i, std::to_string(t.layers.size()) + " layers, more than the limit of " + std::to_string(kMaxTubeLayers));
    for (size_t l = 0; l < t.layers.size(); ++l) {
      const auto& ids = t.layers[l].ballIds;
      // The cast keeps the comparison signed. Against an unsigned size, a capacity of -1 would
      // become a huge number and no layer would seem too full.
      if (int(ids.size()) > t.maxBallCapacity)
        add(i, "layer " + std::to_string(l) + " holds " + std::to_string(ids.size()) + " blocks, more than its capacity");
      for (int32_t id : ids)
        if (id < 0 || id >= kColorCount) add(i, "layer " + std::to_string(l) + " has colour id " + std::to_string(id));
    }
    // Null and "" both mean there is no list, and "" would otherwise be reported as one bad entry.
    if (t.allowedData && !t.allowedData->empty()) {
      std::string_view rest = *t.allowedData;
      // For "1, 5" the first pass checks "1" and drops it with its comma, and the second finds no
      // comma, checks " 5" and stops. A trailing comma leaves an empty entry, which is reported.
      while (true) {
        size_t comma = rest.find(',');
        int32_t v = 0;
        // -1 is accepted here though it is refused as a block's colour. Each bad entry adds its
        // own problem, quoting the whole list.
        if (!ParseAllowedEntry(rest.substr(0, comma), &v) || v < -1 || v >= kColorCount)
          add(i, "allowedData \"" + *t.allowedData + "\" has an entry that is not a colour id");
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
    }
  }
  return problems->size() == before;
}

// ordered_json keeps keys in the order they are added, so the order of these assignments is the
// order in the file.
nlohmann::ordered_json TubeDataToJson(const TubeData& t) {
  nlohmann::ordered_json tube;
  tube["tubeType"] = t.tubeType;
  tube["maxBallCapacity"] = t.maxBallCapacity;
  tube["allowedBallId"] = t.allowedBallId;
  // Both arms are made JSON values because the conditional needs one common type; null keeps an
  // absent list apart from an empty one.
  tube["allowedData"] = t.allowedData ? nlohmann::ordered_json(*t.allowedData) : nlohmann::ordered_json(nullptr);
  tube["mappleData"] = t.mappleData;
  // Set to an array first so that a stack without layers is written as [] and not null.
  tube["layers"] = nlohmann::ordered_json::array();
  // The inner braces are a key and its value, and the outer ones make an object of them.
  for (const auto& l : t.layers) tube["layers"].push_back({{"ballIds", l.ballIds}});
  return tube;
}

// Nothing is checked on the way out, so a caller that needs a valid file runs CheckLevelData
// first.
std::string SerializeLevelData(const LevelData& level) {
  nlohmann::ordered_json root;
  root["levelNumber"] = level.levelNumber;
  root["tubes"] = nlohmann::ordered_json::array();
  for (const auto& t : level.tubes) root["tubes"].push_back(TubeDataToJson(t));
  return root.dump(2);
}
