/*
 * Turns JSON text into trees in two ways: ParseJsonStrict hands out a plain nlohmann value, while
 * JsonNode::Parse hands out light views that tolerate missing or mistyped data. Both go through
 * ParseGuarded, which reads the text twice, first to measure nesting and then to build the tree. A
 * JsonNode is a pointer into a tree plus a share in its ownership, so a child can outlive the node
 * it came from. The typed getters convert at each call and leave the tree unchanged.
 */
#include "engine/json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

std::string DepthError() {
  return "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

// Numbers as the game's data writes them in text: optional spaces and sign, decimal or
// exponent form, nothing after. Non-finite values are not numbers here.
std::optional<double> ParseNumberText(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  // std::from_chars takes a leading minus but not a plus, so "+5" drops its sign here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed, so "12px" yields nothing. from_chars also reads "inf" and
  // "nan", which isfinite turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Keeps all 64 bits by avoiding double. "1e3" and "2.5" fail because parsing stops before the end,
// and a value past the range fails too; AsLong then falls back to the double reading.
std::optional<int64_t> ParseIntegerText(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Casting a double outside the target range is undefined, so the bounds are tested before the
// cast. Truncation is towards zero: -2.7 gives -2.
template <class Int>
Int TruncateClamped(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  if (v <= lo) return std::numeric_limits<Int>::min();
  // For int64_t the maximum rounds up to 2^63 as a double, one past what fits, so equality must
  // clamp as well.
  if (v >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

// Shortest text that reads back as the same double; whole values without a fraction.
std::string NumberText(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

int JsonNestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so in "a\"[" the inner quote does not end the
      // string and the bracket is not counted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

namespace {

// Measures how deep the text nests as the parser itself reads it (comments included), in one
// pass that builds nothing and stops at the first container past the limit.
class DepthProbe : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool tooDeep = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  // Malformed text ends this pass without setting tooDeep, which leaves the reporting to the
  // second parse.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Returning false makes the SAX parser stop. With a limit of 64, the 64th level passes and the
  // 65th sets tooDeep.
  bool Enter() {
    if (++depth_ > kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  int depth_ = 0;
};

// Parses after a depth pass that sees exactly what the parser sees: a text nesting deeper
// than the limit is refused before any tree is built. (A filtering callback inside the
// parser would do the same, but nlohmann's callback parser is quadratic in a long array of
// objects.) Both readers parse without recursion; it is a deep tree, written back or
// destroyed, that would exhaust the stack.
template <class Tree>
std::optional<Tree> ParseGuarded(std::string_view text, bool ignoreComments, std::string* error) {
  DepthProbe probe;
  nlohmann::json::sax_parse(text.begin(), text.end(), &probe, nlohmann::json::input_format_t::json, true,
                            ignoreComments);
  if (probe.tooDeep) {
    if (error) *error = DepthError();
    return std::nullopt;
  }
  try {
    return Tree::parse(text.begin(), text.end(), nullptr, true, ignoreComments);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace

std::optional<nlohmann::json> ParseJsonStrict(std::string_view text, std::string* error) {
  return ParseGuarded<nlohmann::json>(text, false, error);
}

std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string* error) {
  std::string why;
  auto parsed = ParseJsonStrict(text, &why);
  if (!parsed) {
    if (error) *error = "not JSON: " + why;
    return std::nullopt;
  }
  if (!parsed->is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  return parsed;
}

JsonNode JsonNode::Parse(std::string_view text, std::string* error) {
  auto tree = ParseGuarded<Tree>(text, true, error);
  if (!tree) return {};
  auto shared = std::make_shared<const Tree>(std::move(*tree));
  // Taken before the move below: the order in which arguments are evaluated is not fixed, so
  // shared could already be empty.
  const Tree* top = shared.get();
  return JsonNode(std::move(shared), top);
}

JsonNode JsonNode::operator[](std::string_view key) const {
  if (!IsObject()) return {};
  auto it = value_->find(key);
  return it == value_->end() ? JsonNode() : Child(&*it);
}

JsonNode JsonNode::operator[](int index) const {
  if (index < 0 || index >= Count()) return {};
  if (value_->is_array()) return Child(&(*value_)[static_cast<size_t>(index)]);
  auto it = value_->begin();
  // JSON iterators step one member at a time, so reaching index i of an object costs i steps;
  // Children() suits a full loop better.
  std::advance(it, index);
  return Child(&*it);
}

int JsonNode::Count() const {
  // nlohmann reports size 1 for a number or string, so the type is checked before size() is used.
  if (!value_ || !(value_->is_array() || value_->is_object())) return 0;
  return static_cast<int>(std::min<size_t>(value_->size(), std::numeric_limits<int>::max()));
}

bool JsonNode::IsNull() const { return !value_ || value_->is_null(); }
bool JsonNode::IsObject() const { return value_ && value_->is_object(); }
bool JsonNode::IsArray() const { return value_ && value_->is_array(); }
bool JsonNode::IsString() const { return value_ && value_->is_string(); }
bool JsonNode::IsNumber() const { return value_ && value_->is_number(); }
bool JsonNode::IsBool() const { return value_ && value_->is_boolean(); }
bool JsonNode::HasKey(std::string_view key) const { return IsObject() && value_->contains(key); }

// The common step behind the numeric getters: true is 1, text goes through ParseNumberText, and
// null, arrays and objects have no value, which the callers turn into 0 or false.
std::optional<double> JsonNode::Number() const {
  if (!value_) return std::nullopt;
  if (value_->is_number()) return value_->get<double>();
  if (value_->is_boolean()) return value_->get<bool>() ? 1.0 : 0.0;
  if (value_->is_string()) return ParseNumberText(value_->get_ref<const std::string&>());
  return std::nullopt;
}

int JsonNode::AsInt() const {
  // Going through AsLong saturates large values: 3000000000 reads as 2147483647.
  int64_t v = AsLong();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

int64_t JsonNode::AsLong() const {
  // Whole numbers beyond 2^53 (64-bit times, ids) must not pass through a double.
  if (value_ && value_->is_number_integer()) {
    // is_number_integer also covers unsigned values, and one above the int64_t maximum would turn
    // negative in the conversion, so it is clamped first.
    if (value_->is_number_unsigned() && value_->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
      return std::numeric_limits<int64_t>::max();
    return value_->get<int64_t>();
  }
  if (value_ && value_->is_string()) {
    // Exact reading first: "9007199254740993" keeps its last digit, while "1e3" fails here and
    // becomes 1000 through Number().
    if (auto exact = ParseIntegerText(value_->get_ref<const std::string&>())) return *exact;
  }
  auto n = Number();
  return n ? TruncateClamped<int64_t>(*n) : 0;
}

float JsonNode::AsFloat() const { return static_cast<float>(AsDouble()); }

double JsonNode::AsDouble() const { return Number().value_or(0.0); }

bool JsonNode::AsBool() const {
  if (!value_) return false;
  if (value_->is_boolean()) return value_->get<bool>();
  if (value_->is_string()) {
    std::string s = value_->get<std::string>();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true") return true;
    if (s == "false") return false;
  }
  // Other text must be numeric to count: "2" is true, "0" and "yes" are false.
  auto n = Number();
  return n && *n != 0;
}

std::string JsonNode::AsString() const {
  if (!value_) return "";
  if (value_->is_string()) return value_->get<std::string>();
  if (value_->is_boolean()) return value_->get<bool>() ? "true" : "false";
  // The unsigned test comes before the integer one, which is true for unsigned values too; the
  // int64_t conversion would misprint those above its range.
  if (value_->is_number_unsigned()) return std::to_string(value_->get<uint64_t>());
  if (value_->is_number_integer()) return std::to_string(value_->get<int64_t>());
  if (value_->is_number_float()) return NumberText(value_->get<double>());
  return "";
}

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (!IsObject()) return keys;
  for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
  return keys;
}

std::vector<JsonNode> JsonNode::Children() const {
  std::vector<JsonNode> out;
  if (!value_ || !(value_->is_array() || value_->is_object())) return out;
  for (const Tree& child : *value_) out.push_back(Child(&child));
  return out;
}

std::string JsonNode::ToString() const {
  if (!value_) return "";
  // With replace, invalid UTF-8 in a string is written as U+FFFD, where the default handler would
  // throw.
  return value_->dump(-1, ' ', false, Tree::error_handler_t::replace);
}

}  // namespace engine
