#pragma once
// The save text format. The text is a format of its own, exact to the byte: a container is
// one object with no white space, and the containers stand one per line:
//   {
//   "DataUser":{"mGold":0,...},
//   "DataTutorial":{...}}
// It is also valid JSON, so the reader is the engine's lenient JSON reader.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"

// Builds one container's object: {"key":value,...} with plain decimal integers and arrays
// as "="-joined texts.
class SaveObjectWriter {
 public:
  SaveObjectWriter& Int(std::string_view key, int64_t value);
  SaveObjectWriter& Array(std::string_view key, std::span<const int32_t> values);
  // A JSON array of texts.
  SaveObjectWriter& Texts(std::string_view key, std::span<const std::string> values);
  std::string Finish() const { return "{" + pairs_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string pairs_;
};

// The whole save text from (container key, container object) pairs in save order.
std::string BuildSaveText(const std::vector<std::pair<std::string, std::string>>& containers);

// The root object of a save text, or nothing when the text is not a JSON object (`error`
// says why).
std::optional<engine::JsonNode> ParseSaveText(std::string_view text, std::string* error);
