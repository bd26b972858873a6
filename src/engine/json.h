#pragma once
// Two JSON readers. The strict one is for files whose every field matters (level files):
// malformed text is an error. The lenient node reader is for text the game reads loosely
// (remote config, native replies, the save file): an absent key or a value of another type
// reads as 0, false or "", and numbers written as text read as numbers.
// Both refuse nesting deeper than kMaxJsonDepth, counted by the parser itself as it reads
// (comments and strings never count), so hostile input cannot exhaust the stack.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

constexpr int kMaxJsonDepth = 64;

// Depth of the deepest array or object of strict JSON, counting brackets outside strings
// only; stops counting once it passes `limit`. A quick estimate for plain JSON: the readers
// do not rely on it, since it cannot know what a comment hides.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

std::optional<nlohmann::json> ParseJsonStrict(std::string_view text, std::string* error = nullptr);
// Strict JSON whose top is an object, as every small settings file of the data folder is;
// `error` says "not JSON: ..." or "not a JSON object".
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string* error = nullptr);

// An optional true/false member of such an object: when absent, `out` stays as it is; when
// there, it must be a JSON boolean ("1" or "yes" would be a guess), else `error` says so.
// `out` is a bool or a std::optional<bool>.
template <class Flag>
bool ReadOptionalFlag(const nlohmann::json& object, const char* key, Flag* out, std::string* error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_boolean()) {
    if (error) *error = std::string("\"") + key + "\" must be true or false";
    return false;
  }
  *out = it->template get<bool>();
  return true;
}

class JsonNode {
 public:
  JsonNode() = default;  // the empty node

  // Never throws. Text that does not parse gives the empty node (and `error` says why).
  // Comments are tolerated.
  static JsonNode Parse(std::string_view text, std::string* error = nullptr);

  // A member of an object, or the empty node.
  JsonNode operator[](std::string_view key) const;
  JsonNode operator[](const char* key) const { return key ? (*this)[std::string_view(key)] : JsonNode(); }
  // An element of an array (or the i-th member of an object), or the empty node.
  JsonNode operator[](int index) const;

  // Elements of an array or members of an object; 0 for anything else.
  int Count() const;
  // False for an absent key or an index out of range; true for a present null.
  bool Exists() const { return value_ != nullptr; }
  // True for the empty node and for a JSON null.
  bool IsNull() const;
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBool() const;
  bool HasKey(std::string_view key) const;

  // Numbers, numeric text ("12", " -3.5 ", "1e3") and booleans read as numbers, truncated
  // towards zero for the integer forms and clamped to their range; anything else reads 0.
  int AsInt() const;
  int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  // true / false, "true" / "false" in any case, or a non-zero number (or numeric text).
  bool AsBool() const;
  // Text as it is; numbers and booleans as text ("12", "0.5", "true"); "" otherwise.
  std::string AsString() const;
  std::string Value() const { return AsString(); }

  // Keys of an object, in document order.
  std::vector<std::string> Keys() const;
  // Elements of an array or member values of an object.
  std::vector<JsonNode> Children() const;
  // Compact JSON of the node ("" for the empty node).
  std::string ToString() const;
  // The parsed value, or nullptr for the empty node.
  const nlohmann::ordered_json* Raw() const { return value_; }

 private:
  using Tree = nlohmann::ordered_json;  // document order, as the text was written
  JsonNode(std::shared_ptr<const Tree> root, const Tree* value) : root_(std::move(root)), value_(value) {}
  JsonNode Child(const Tree* value) const { return value ? JsonNode(root_, value) : JsonNode(); }
  std::optional<double> Number() const;

  std::shared_ptr<const Tree> root_;  // keeps the tree alive for every node taken from it
  const Tree* value_ = nullptr;
};

}  // namespace engine
