/*
 * Packs a level into bits and seals them as a short text code, and reads such a code back.
 * Encoding checks the level, writes its fields through PutTube and hands the bytes to SealPayload.
 * Decoding trims the text, lets Unseal verify version and checksum, rebuilds the level with
 * ReadPayload and runs the same level check again. Writer and reader must agree on field order and
 * widths, and the reader also refuses any second spelling of the same level.
 */
#include "board/level/level_code.h"

#include <vector>

#include "board/level/level_code_bits.h"

using level_code::BitReader;
using level_code::BitWriter;

namespace {

// The packing, version 1. Bits, most significant first:
//   levelNumber                 var-uint
//   stacks - 1                  5 bits (1..26)
//   per stack:
//     tubeType                  4 bits
//     maxBallCapacity - 1       4 bits
//     layers                    6 bits (0..32)
//     extras                    1 bit; when set:
//       allowedBallId + 1       zigzag var-uint
//       mappleData              zigzag var-uint
//       allowedData             2 bits: 0 null, 1 a list of ids, 2 text as written
//         list: entries - 1 var-uint, each entry + 1 in 4 bits (-1..13)
//         text: length var-uint, each byte in 8 bits
//     per layer: blocks in BitWidth(capacity) bits, each file colour id in 4 bits
// then zero bits to the end of the byte. Every level has one spelling, so a code read and
// written again gives the same code.
constexpr int kStackCountBits = 5;
// These widths are part of the format: changing one makes existing codes unreadable unless
// kLevelCodeVersion changes too.
constexpr int kTypeBits = 4;
constexpr int kCapacityBits = 4;
constexpr int kLayerCountBits = 6;
constexpr int kColorBits = 4;
enum AllowedDataForm : uint32_t { kNull = 0, kList = 1, kText = 2 };

// The bits needed to hold 0..v. A capacity of 4 needs 3 bits for its block counts 0..4, and a
// capacity of 16 needs 5.
int BitWidth(uint32_t v) {
  int n = 0;
  while (v) {
    ++n;
    v >>= 1;
  }
  return n;
}

// Folds the sign into the lowest bit so small negative numbers stay small: 0, -1, 1, -2 become 0,
// 1, 2, 3.
uint32_t ZigZag(int32_t v) { return (uint32_t(v) << 1) ^ uint32_t(v >> 31); }
int32_t UnZigZag(uint32_t v) { return int32_t((v >> 1) ^ (~(v & 1u) + 1u)); }

// Shared by writer and reader: a stack with these default values costs one bit, and the reader
// refuses a set bit with nothing behind it.
bool HasExtras(const TubeData& t) { return t.allowedBallId != -1 || t.mappleData != 0 || t.allowedData.has_value(); }

// The entries of `text` as ids when the text is exactly those ids joined by commas, each
// -1..13 in plain decimal; nothing when it is spelt any other way (blanks, zeros in front).
std::optional<std::vector<int32_t>> AsIdList(const std::string& text) {
  std::vector<int32_t> ids;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string entry = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    bool found = false;
    for (int32_t id = -1; id < kColorCount && !found; ++id)
      if (entry == std::to_string(id)) {
        ids.push_back(id);
        found = true;
      }
    // An empty entry matches no id, so "" and "1," are kept as text. A returned list thus has at
    // least one id, which PutAllowedData needs when it stores the count minus one.
    if (!found) return std::nullopt;
    if (comma == std::string::npos) return ids;
    start = comma + 1;
  }
}

std::string JoinIds(const std::vector<int32_t>& ids) {
  std::string s;
  for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::to_string(ids[i]);
  return s;
}

void PutAllowedData(BitWriter& w, const std::optional<std::string>& data) {
  if (!data) {
    w.Put(kNull, 2);
    return;
  }
  if (auto ids = AsIdList(*data)) {
    w.Put(kList, 2);
    w.PutVarUint(uint32_t(ids->size() - 1));
    for (int32_t id : *ids) w.Put(uint32_t(id + 1), kColorBits);
    return;
  }
  w.Put(kText, 2);
  w.PutVarUint(uint32_t(data->size()));
  for (char c : *data) w.Put(static_cast<unsigned char>(c), 8);
}

// Relies on EncodeLevelCode having checked the level first: the casts to unsigned do no range
// checks, and a capacity of 0 would wrap around here.
void PutTube(BitWriter& w, const TubeData& t) {
  w.Put(uint32_t(t.tubeType), kTypeBits);
  w.Put(uint32_t(t.maxBallCapacity - 1), kCapacityBits);
  w.Put(uint32_t(t.layers.size()), kLayerCountBits);
  w.Put(HasExtras(t) ? 1u : 0u, 1);
  if (HasExtras(t)) {
    // The usual -1 becomes 0, the shortest value, and 3 becomes 4, then 8 after zigzag. Adding as
    // unsigned avoids signed overflow at the largest id.
    w.PutVarUint(ZigZag(int32_t(uint32_t(t.allowedBallId) + 1u)));
    w.PutVarUint(ZigZag(t.mappleData));
    PutAllowedData(w, t.allowedData);
  }
  const int countBits = BitWidth(uint32_t(t.maxBallCapacity));
  for (const LayerData& l : t.layers) {
    w.Put(uint32_t(l.ballIds.size()), countBits);
    for (int32_t id : l.ballIds) w.Put(uint32_t(id), kColorBits);
  }
}

// Reads one field after another and keeps the first reason a read fails.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bits_(bytes) {}

  bool Bits(int n, uint32_t* v, const char* what) { return bits_.Get(n, v) || Fail(std::string("it ends inside ") + what); }
  bool Var(uint32_t* v, const char* what) {
    return bits_.GetVarUint(v) || Fail(std::string("it ends inside ") + what + ", or " + what + " is spelt wrongly");
  }
  // Returns false so a caller can fail and return in one statement. Later reasons are dropped,
  // since the first one names the real cause.
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  const std::string& Error() const { return error_; }
  BitReader& Stream() { return bits_; }

 private:
  BitReader bits_;
  std::string error_;
};

bool ReadAllowedData(Reader& r, const std::string& at, std::optional<std::string>* out) {
  uint32_t form = 0;
  if (!r.Bits(2, &form, "a stack's required colours")) return false;
  if (form == kNull) return true;
  if (form == kList) {
    uint32_t count = 0;
    if (!r.Var(&count, "the count of required colours")) return false;
    // `count` is the entries minus one. A joined list of n entries takes at least 2n - 1
    // characters, so this stops a huge count before the loop; the exact length is checked after
    // joining.
    if (count >= kMaxAllowedDataChars / 2) return r.Fail(at + "holds more required colours than a level may");
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i <= count; ++i) {
      uint32_t v = 0;
      if (!r.Bits(kColorBits, &v, "a required colour")) return false;
      // Four bits hold 0..15, but only 0..14 stand for the ids -1..13, so 15 is refused.
      if (v > uint32_t(kColorCount)) return r.Fail(at + "a required colour is " + std::to_string(int(v) - 1) + ", no colour id");
      ids.push_back(int32_t(v) - 1);
    }
    *out = JoinIds(ids);
    if ((*out)->size() > kMaxAllowedDataChars) return r.Fail(at + "the required colours are longer than a level may hold");
    return true;
  }
  if (form == kText) {
    uint32_t length = 0;
    if (!r.Var(&length, "the length of the required colours")) return false;
    // Checked before the loop, so a made-up length cannot make the text grow without limit.
    if (length > kMaxAllowedDataChars)
      return r.Fail(at + "the required colours are " + std::to_string(length) + " characters, more than a level may hold");
    std::string text;
    for (uint32_t i = 0; i < length; ++i) {
      uint32_t c = 0;
      if (!r.Bits(8, &c, "the required colours")) return false;
      text += char(c);
    }
    // The writer would have stored "1,2" as a list. Taking it as text too would give one level two
    // codes.
    if (AsIdList(text)) return r.Fail(at + "the required colours are not written the way this game writes them");
    *out = std::move(text);
    return true;
  }
  // Two bits leave only the value 3 to arrive here.
  return r.Fail(at + "the required colours are written in a form this version does not have");
}

bool ReadTube(Reader& r, size_t index, TubeData* t) {
  const std::string at = "stack " + std::to_string(index) + ": ";
  uint32_t type = 0, capacity = 0, layers = 0, extras = 0;
  if (!r.Bits(kTypeBits, &type, "a stack") || !r.Bits(kCapacityBits, &capacity, "a stack") ||
      !r.Bits(kLayerCountBits, &layers, "a stack") || !r.Bits(1, &extras, "a stack"))
    return false;
  // The fields can hold more than the format allows: four bits reach kind 15 while the last known
  // kind is 10. The same holds for the layer count below.
  if (type >= uint32_t(kTubeTypeCount)) return r.Fail(at + "stack kind " + std::to_string(type) + " is unknown");
  if (layers > uint32_t(kMaxTubeLayers))
    return r.Fail(at + std::to_string(layers) + " layers, more than the limit of " + std::to_string(kMaxTubeLayers));
  t->tubeType = int32_t(type);
  t->maxBallCapacity = int32_t(capacity) + 1;
  if (extras) {
    uint32_t allowed = 0, mapple = 0;
    if (!r.Var(&allowed, "a stack's curtain colour") || !r.Var(&mapple, "a stack's leaves")) return false;
    // Undoes the writer's plus one, again as unsigned, so the smallest int32 wraps instead of
    // overflowing.
    t->allowedBallId = int32_t(uint32_t(UnZigZag(allowed)) - 1u);
    t->mappleData = UnZigZag(mapple);
    if (!ReadAllowedData(r, at, &t->allowedData)) return false;
    if (!HasExtras(*t)) return r.Fail(at + "it is marked as having extras and has none");
  }
  // The width of a layer's count follows from the capacity, so the capacity has to be read before
  // any layer.
  const int countBits = BitWidth(uint32_t(t->maxBallCapacity));
  t->layers.resize(layers);
  for (LayerData& l : t->layers) {
    uint32_t count = 0;
    if (!r.Bits(countBits, &count, "a layer")) return false;
    // A capacity of 4 uses 3 bits, which could also say 5, 6 or 7.
    if (count > uint32_t(t->maxBallCapacity))
      return r.Fail(at + "a layer of " + std::to_string(count) + " blocks, more than its capacity of " +
                    std::to_string(t->maxBallCapacity));
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t id = 0;
      if (!r.Bits(kColorBits, &id, "a layer")) return false;
      // Ids 14 and 15 fit the four bits but name no colour.
      if (id >= uint32_t(kColorCount)) return r.Fail(at + "a block of colour id " + std::to_string(id) + ", no colour");
      l.ballIds.push_back(int32_t(id));
    }
  }
  return true;
}

// Expects bytes whose checksum already matched, yet still checks every size and id, because a
// matching checksum only shows that the bytes are unchanged. `error` is written on failure and
// must not be null.
std::optional<LevelData> ReadPayload(const std::vector<uint8_t>& payload, std::string* error) {
  Reader r(payload);
  LevelData level;
  uint32_t number = 0, stacks = 0;
  auto fail = [&] {
    *error = r.Error();
    return std::nullopt;
  };
  if (!r.Var(&number, "the level number") || !r.Bits(kStackCountBits, &stacks, "the count of stacks")) return fail();
  // The number is read as 32 unsigned bits, so its upper half would turn negative in levelNumber.
  if (number > uint32_t(INT32_MAX)) {
    r.Fail("level number " + std::to_string(number) + " does not fit 32 bits");
    return fail();
  }
  level.levelNumber = int32_t(number);
  // The stored value is one less than the count, so a level has at least one stack; five bits
  // could name up to 32.
  if (stacks + 1 > uint32_t(kMaxLevelTubes)) {
    r.Fail(std::to_string(stacks + 1) + " stacks, more than the limit of " + std::to_string(kMaxLevelTubes));
    return fail();
  }
  level.tubes.resize(stacks + 1);
  for (size_t i = 0; i < level.tubes.size(); ++i)
    if (!ReadTube(r, i, &level.tubes[i])) return fail();
  // The writer pads to a whole byte with zero bits and stops there.
  if (r.Stream().BitsLeft() >= 8 || !r.Stream().RestIsZero()) {
    *error = "data follows the level";
    return std::nullopt;
  }
  return level;
}

std::string_view Trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The payload of a code: its version read, its characters turned into bytes and its
// checksum matched; nothing and `why` otherwise.
std::optional<std::vector<uint8_t>> Unseal(std::string_view code, std::string* why) {
  auto fail = [&](const std::string& reason) {
    *why = reason;
    return std::nullopt;
  };
  if (code.empty()) return fail("it is empty");
  // Refused before decoding, so the work and memory spent on a pasted text stay bounded.
  if (code.size() > kMaxLevelCodeChars)
    return fail("it is " + std::to_string(code.size()) + " characters, longer than any level's code");
  // The version character first, so that a newer game's code is named as one.
  const int version = level_code::AlphabetValue(code.front());
  if (version < 0) {
    // Called on the one bad character just to fill in `why`; its result is not used.
    level_code::Base64UrlDecode(code.substr(0, 1), why);
    return std::nullopt;
  }
  if (version != kLevelCodeVersion)
    return fail("its version (" + std::string(1, code.front()) + ") is not one this game reads (it reads " +
                std::string(1, level_code::AlphabetChar(kLevelCodeVersion)) + "); it may come from a newer game");
  std::optional<std::vector<uint8_t>> body = level_code::Base64UrlDecode(code.substr(1), why, 2);
  if (!body) return std::nullopt;
  // Four checksum bytes and at least one byte of payload. This also keeps the subtraction below
  // from wrapping.
  if (body->size() < 4 + 1) return fail("it is too short to hold a level: it is cut short");
  const size_t payloadSize = body->size() - 4;
  uint32_t stored = 0;
  // The checksum is stored with its highest byte first: 12 34 56 78 in hex reads as 0x12345678.
  for (size_t i = payloadSize; i < body->size(); ++i) stored = (stored << 8) | (*body)[i];
  const uint8_t versionByte = uint8_t(version);
  // The checksum runs over the version byte and then the payload, so a changed version character
  // is caught as well.
  if (level_code::Crc32(body->data(), payloadSize, level_code::Crc32(&versionByte, 1)) != stored)
    return fail("its checksum does not match: a character was changed, left out or added (or it was cut short)");
  // Cuts off the checksum, which ReadPayload would otherwise report as data following the level.
  body->resize(payloadSize);
  return body;
}

}  // namespace

std::optional<std::string> EncodeLevelCode(const LevelData& level, std::string* error) {
  std::vector<std::string> problems;
  // Must come before any packing, as the writer depends on values that fit their fields. All
  // problems found are listed, one per line, and `error` must not be null.
  if (!CheckLevelData(level, &problems)) {
    *error = "the level has no code: it is not a valid level:";
    for (const std::string& p : problems) *error += "\n  " + p;
    return std::nullopt;
  }
  BitWriter w;
  w.PutVarUint(uint32_t(level.levelNumber));
  w.Put(uint32_t(level.tubes.size() - 1), kStackCountBits);
  for (const TubeData& t : level.tubes) PutTube(w, t);
  return level_code::SealPayload(kLevelCodeVersion, w.Bytes());
}

std::optional<LevelData> DecodeLevelCode(std::string_view text, std::string* error) {
  std::string why;
  std::optional<LevelData> level;
  // Each step runs only if the one before succeeded, so `why` holds the reason of the step that
  // failed.
  if (const auto payload = Unseal(Trimmed(text), &why)) level = ReadPayload(*payload, &why);
  std::vector<std::string> problems;
  // Fields that unpack properly can still form a level the game's own rules refuse, so a decoded
  // level passes the same check as one being encoded.
  if (level && !CheckLevelData(*level, &problems)) {
    why = "its level is not a valid level:";
    for (const std::string& p : problems) why += "\n  " + p;
    level.reset();
  }
  // `error` is left untouched on success.
  if (!level) *error = "is not a level code: " + why;
  return level;
}
