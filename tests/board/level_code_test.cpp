/*
 * Checks that a level survives the trip into a short text code and back, and that damaged or
 * malformed codes are refused with a reason. The levels are a hand-made board, one filled to the
 * format's limits, and the built-in files; each is encoded, decoded and compared as serialized
 * text. Refusals are tested from two sides: good codes are damaged character by character, and
 * hand-packed payloads are given a right checksum so that the decoder gets as far as its checks on
 * the fields.
 */
#include "board/level/level_code.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "board/level/level_code_bits.h"
#include "board/level/level_file.h"

namespace {

// A board that uses every field the format has, spelt in each of its forms.
LevelData EveryField() {
  LevelData level;
  level.levelNumber = 317;
  auto tube = [](int32_t type, int32_t capacity, std::vector<std::vector<int32_t>> layers) {
    TubeData t;
    t.tubeType = type;
    t.maxBallCapacity = capacity;
    for (auto& ids : layers) t.layers.push_back({ids});
    return t;
  };
  // One stack of each kind, with the kind as its index, so tubes[4] below is kind 4. Each has a
  // layer of two blocks and an empty layer; % 14 keeps the ids within 0 to 13, since 14 is refused
  // as a colour.
  for (int32_t type = 0; type < kTubeTypeCount; ++type) level.tubes.push_back(tube(type, 4, {{type % 14, 13}, {}}));
  level.tubes[4].allowedData = "3";                 // a SpecialColor stack's one colour for every layer
  level.tubes[7].allowedData = "3,-1";              // a list with "no colour"
  level.tubes[8].allowedData = " 3 , 11";           // blanks the board reads but another writer put there
  level.tubes[9].allowedBallId = 12;                // a curtain's colour
  level.tubes[2].allowedData = "";                  // empty, apart from null
  level.tubes[1].mappleData = 1;
  level.tubes[3].mappleData = -7;                   // not leaves, kept as written
  // The code stores capacity - 1 in 4 bits, so 16 (stored as 15) is the largest it can hold; here
  // the layer fills it.
  level.tubes.push_back(tube(0, 16, {std::vector<int32_t>(16, 5)}));
  level.tubes.push_back(tube(0, 1, {}));            // a stack without layers
  level.tubes.back().allowedBallId = INT32_MIN;
  return level;
}

// Encodes a level expected to be valid. A failure is reported with EXPECT, because ASSERT needs a
// function that returns void; the caller then goes on with an empty string.
std::string Code(const LevelData& level) {
  std::string why;
  const std::optional<std::string> code = EncodeLevelCode(level, &why);
  EXPECT_TRUE(code) << why;
  return code.value_or("");
}

std::vector<std::filesystem::path> BuiltInFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(TINDLE_SOURCE_DIR) / "assets/datagame/Levels"))
    files.push_back(e.path());
  // Directory iteration has no specified order; sorting makes the files run, and fail, in the same
  // order each time.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(LevelCode, EveryFieldComesBackAsWritten) {
  LevelData level = EveryField();
  // Both ends of the range, plus 127 and 128: the largest number that fits seven bits and the
  // first that needs eight.
  for (int32_t number : {0, 1, 127, 128, INT32_MAX}) {
    level.levelNumber = number;
    const std::string code = Code(level);
    std::string why;
    const std::optional<LevelData> back = DecodeLevelCode(code, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(SerializeLevelData(*back), SerializeLevelData(level));
    EXPECT_EQ(Code(*back), code) << "a level has one code";
  }
}

TEST(LevelCode, TheLargestLevelTheFormatAllowsFitsTheLengthACodeMayHave) {
  LevelData level;
  level.levelNumber = INT32_MAX;
  // Grows by 3 characters, then by 4 at a time, while the next step still fits. With a limit of 10
  // it would reach 3, then 7, and stop because 7 + 4 is 11.
  std::string required;
  while (required.size() + 4 <= kMaxAllowedDataChars) required += required.empty() ? " 13" : ", 13";
  for (int32_t i = 0; i < kMaxLevelTubes; ++i) {
    TubeData t;
    t.tubeType = int32_t(TubeType::SpecialColor);
    t.maxBallCapacity = kMaxTubeCapacity;
    t.allowedBallId = INT32_MIN;
    t.mappleData = INT32_MIN;
    t.allowedData = required;
    t.layers.assign(kMaxTubeLayers, LayerData{std::vector<int32_t>(kMaxTubeCapacity, 13)});
    level.tubes.push_back(t);
  }
  const std::string code = Code(level);
  // The decoder turns away longer texts, so a valid level whose code went past this limit could be
  // written but not read back.
  EXPECT_LE(code.size(), kMaxLevelCodeChars);
  std::string why;
  const std::optional<LevelData> back = DecodeLevelCode(code, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(SerializeLevelData(*back), SerializeLevelData(level));
}

TEST(LevelCode, EveryBuiltInFileComesBackAsTheSameFileInAShortCode) {
  size_t longest = 0;
  for (const auto& file : BuiltInFiles()) {
    std::string why;
    const std::optional<LevelData> level = ReadLevelFile(file, &why);
    ASSERT_TRUE(level) << file << " " << why;
    const std::string code = Code(*level);
    longest = std::max(longest, code.size());
    const std::optional<LevelData> back = DecodeLevelCode(code, &why);
    ASSERT_TRUE(back) << file << " " << why;
    EXPECT_EQ(SerializeLevelData(*back), SerializeLevelData(*level)) << file;
  }
  // Short enough to paste into a chat line: a board of 26 full stacks of four is ~110.
  EXPECT_LT(longest, 140u);
}

TEST(LevelCode, AnyOneCharacterChangedLeftOutOrAddedIsRefused) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  LevelData small;
  small.tubes.resize(2);
  small.tubes[0].layers.push_back({{1, 2, 1, 2}});
  for (const LevelData& level : {small, EveryField()}) {
    const std::string code = Code(level);
    std::string why;
    for (size_t i = 0; i < code.size(); ++i) {
      // The 64 characters of a code and five from outside them: away from the ends, that makes 68
      // wrong characters for each position.
      for (char c : alphabet + "=.+/ ") {
        // Blanks at the two ends are trimmed, so one put there amounts to a missing character,
        // which the cuts below test.
        if (c == code[i] || (c == ' ' && (i == 0 || i + 1 == code.size()))) continue;
        std::string damaged = code;
        damaged[i] = c;
        EXPECT_FALSE(DecodeLevelCode(damaged, &why)) << "position " << i << " as " << c;
      }
      // Runs from the empty text at i = 0 up to the code without its last character.
      EXPECT_FALSE(DecodeLevelCode(code.substr(0, i), &why)) << "cut to " << i;
      EXPECT_FALSE(DecodeLevelCode(code.substr(0, i) + code.substr(i + 1), &why)) << "without " << i;
      EXPECT_FALSE(DecodeLevelCode(code.substr(0, i) + "A" + code.substr(i), &why)) << "A added at " << i;
    }
    EXPECT_TRUE(DecodeLevelCode("\n " + code + " \r\n", &why)) << "blanks of a paste: " << why;
  }
}

// A payload sealed with a right checksum, to reach the checks behind it.
std::string Sealed(std::initializer_list<std::pair<uint32_t, int>> fields) {
  // Each pair is a value and its width in bits; width 0 writes a variable-length number instead.
  level_code::BitWriter w;
  for (auto [value, bits] : fields) bits ? w.Put(value, bits) : w.PutVarUint(value);
  return level_code::SealPayload(kLevelCodeVersion, w.Bytes());
}

TEST(LevelCode, DamagedCodesAreRefusedWithTheirReason) {
  // To read a row: {0, 0} is level 0, {0, 5} one stack, {0, 4} kind 0, {3, 4} capacity 4, {1, 6}
  // one layer, {0, 1} no extras, and {5, 3} five blocks, one more than fits. With extras at 1, two
  // numbers and a 2-bit form follow; form 2 brings a length and that many characters, so {2, 2},
  // {1, 0}, {'x', 8} spells the text x.
  const std::string good = Code(EveryField());
  // level number, stacks - 1, then one stack: kind, capacity - 1, layers, extras, a layer's count.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty"},
      {"   ", "empty"},
      {good.substr(0, 9) + "!" + good.substr(10), "character 10 ('!') is not"},
      {"C" + good.substr(1), "version (C)"},
      {"." + good.substr(1), "character 1 ('.')"},
      {good + "AAAA", "checksum"},
      {good.substr(0, good.size() - 3), "cut short"},
      {good.substr(0, good.size() - 4), "cut short"},
      {"BAA", "too short"},
      {std::string(kMaxLevelCodeChars + 1, 'B'), "longer than any"},
      {Sealed({{0, 0}, {26, 5}}), "27 stacks"},
      {Sealed({{0, 0}, {0, 5}, {0, 4}, {3, 4}, {33, 6}, {0, 1}}), "33 layers"},
      {Sealed({{0, 0}, {0, 5}, {11, 4}, {3, 4}, {1, 6}, {0, 1}}), "kind 11"},
      {Sealed({{0, 0}, {0, 5}, {0, 4}, {3, 4}, {1, 6}, {0, 1}, {5, 3}}), "more than its capacity"},
      {Sealed({{0, 0}, {0, 5}, {0, 4}, {3, 4}, {1, 6}, {0, 1}, {1, 3}, {14, 4}}), "colour id 14"},
      {Sealed({{0, 0}, {0, 5}, {0, 4}, {3, 4}, {1, 6}, {0, 1}, {4, 3}, {1, 4}}), "ends inside a layer"},
      {Sealed({{0, 0}, {0, 5}, {0, 4}, {3, 4}, {0, 6}, {0, 1}, {0xffff, 16}}), "data follows"},
      {Sealed({{0, 0}, {0, 5}, {0, 4}, {3, 4}, {0, 6}, {1, 1}, {0, 0}, {0, 0}, {0, 2}}), "has none"},
      {Sealed({{0, 0}, {0, 5}, {0, 4}, {3, 4}, {0, 6}, {1, 1}, {0, 0}, {0, 0}, {2, 2}, {1, 0}, {'7', 8}}),
       "not written the way"},
      {Sealed({{0, 0}, {0, 5}, {0, 4}, {3, 4}, {0, 6}, {1, 1}, {0, 0}, {0, 0}, {2, 2}, {1, 0}, {'x', 8}}),
       "not a colour id"},
      {Sealed({{0, 0}, {0, 5}, {0, 4}, {3, 4}, {0, 6}, {1, 1}, {0, 0}, {0, 0}, {2, 2}, {513, 0}}), "more than a level"},
  };
  for (const auto& [code, reason] : cases) {
    // Fresh for each row, so a reason left by the row before cannot match.
    std::string why;
    EXPECT_FALSE(DecodeLevelCode(code, &why)) << code;
    // Only a part of the reason is compared. Positions in it count from one, so the bad character
    // at index 9 is named as character 10.
    EXPECT_NE(why.find(reason), std::string::npos) << code << ": " << why;
  }
}

TEST(LevelCode, AnInvalidLevelHasNoCode) {
  LevelData level = EveryField();
  // Stack 0 has a capacity of 4, so five blocks are too many; the encoder must give the same
  // reason as the decoder does.
  level.tubes[0].layers[0].ballIds.assign(5, 1);
  std::string why;
  EXPECT_FALSE(EncodeLevelCode(level, &why));
  EXPECT_NE(why.find("more than its capacity"), std::string::npos) << why;
  // A level without stacks is refused too: the code stores stacks - 1, which has no value for
  // zero.
  EXPECT_FALSE(EncodeLevelCode(LevelData{}, &why));
}

}  // namespace
