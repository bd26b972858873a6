/*
 * Writes the save text by appending strings and reads it back through the JSON parser. A
 * SaveObjectWriter collects pairs in call order, Finish wraps them in braces, and BuildSaveText
 * joins the finished objects in the order given.
 */
#include "data/save_text.h"

#include <nlohmann/json.hpp>

#include "data/kest_base_data_container.h"

// The key goes in unescaped, so it must hold no quote or backslash.
void SaveObjectWriter::Key(std::string_view key) {
  if (!pairs_.empty()) pairs_ += ',';
  pairs_ += '"';
  pairs_ += key;
  pairs_ += "\":";
}

SaveObjectWriter& SaveObjectWriter::Int(std::string_view key, int64_t value) {
  Key(key);
  pairs_ += std::to_string(value);
  return *this;
}

SaveObjectWriter& SaveObjectWriter::Array(std::string_view key, std::span<const int32_t> values) {
  Key(key);
  pairs_ += Kest_BaseDataContainer::CvArrToJson(values);
  return *this;
}

SaveObjectWriter& SaveObjectWriter::Texts(std::string_view key, std::span<const std::string> values) {
  Key(key);
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& v : values) list.push_back(v);
  // Invalid UTF-8 becomes the replacement character here; the default handler would throw.
  pairs_ += list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return *this;
}

std::string BuildSaveText(const std::vector<std::pair<std::string, std::string>>& containers) {
  std::string text = "{\n";
  for (size_t i = 0; i < containers.size(); ++i) {
    if (i > 0) text += ",\n";
    text += '"';
    text += containers[i].first;
    text += "\":";
    text += containers[i].second;
  }
  return text + "}";
}

std::optional<engine::JsonNode> ParseSaveText(std::string_view text, std::string* error) {
  std::string why;
  engine::JsonNode root = engine::JsonNode::Parse(text, &why);
  // A failed parse shows in this text, not in the returned node; the caller may pass a null error.
  if (!why.empty()) {
    if (error) *error = why;
    return std::nullopt;
  }
  if (!root.IsObject()) {
    if (error) *error = "the text is not a JSON object";
    return std::nullopt;
  }
  return root;
}
