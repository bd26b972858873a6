/*
 * Tests the lint tool's board matching, PNG writer and command line. A board is prepared before it
 * is compared, and the matching tests pair it with a disguised copy, which must match, or with a
 * board changed in one respect, which must not. The PNG test writes a picture and reads it back.
 * The command tests fill a temporary folder with level files and judge a run by its exit code, its
 * text and the colours counted in the plot. The random generators have fixed seeds, so a failure
 * can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "board/level/level_file.h"
#include "engine/files.h"
#include "support/harness.h"
#include "support/picture.h"
#include "tools/lint/board_match.h"
#include "tools/lint/png_file.h"
#include "tools/lint_command.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(TINDLE_SOURCE_DIR) / "assets/datagame/Levels";

// A file that cannot be read fails the test with its reason, but the test goes on with an empty
// level, so later failures may only follow from this one.
LevelData BuiltIn(const std::string& name) {
  std::string why;
  const auto level = ReadLevelFile(kLevels / name, &why);
  EXPECT_TRUE(level) << why;
  return level.value_or(LevelData{});
}

// Stacks of one layer each, capacity the longest of them, kind 0.
LevelData Board(const std::vector<std::vector<int32_t>>& stacks, int32_t capacity = 4) {
  LevelData level;
  for (const auto& ids : stacks) {
    TubeData t;
    t.maxBallCapacity = capacity;
    // An empty list still gives its tube one layer, with no blocks in it.
    t.layers.push_back({ids});
    level.tubes.push_back(t);
  }
  return level;
}

// The same board with its colours renamed by a random permutation (blocks, curtains and
// required colours alike) and its stacks shuffled.
LevelData Disguised(LevelData level, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<int32_t> rename(kColorCount);
  // Starting from each colour mapped to itself, the shuffle can only give a permutation, so two
  // colours never become one.
  for (int32_t i = 0; i < kColorCount; ++i) rename[size_t(i)] = i;
  std::shuffle(rename.begin(), rename.end(), rng);
  for (TubeData& t : level.tubes) {
    for (LayerData& l : t.layers)
      for (int32_t& id : l.ballIds) id = rename[size_t(id)];
    // A negative id is no index into the table and stays as it is.
    if (t.allowedBallId >= 0) t.allowedBallId = rename[size_t(t.allowedBallId)];
    if (t.allowedData && !t.allowedData->empty()) {
      std::string out;
      std::stringstream in(*t.allowedData);
      // The list is renamed entry by entry and keeps its order and its negative entries: with 3
      // renamed to 5 and 5 to 0, "3,-1,5" becomes "5,-1,0".
      for (std::string entry; std::getline(in, entry, ',');) {
        const int32_t id = std::stoi(entry);
        out += (out.empty() ? "" : ",") + std::to_string(id < 0 ? id : rename[size_t(id)]);
      }
      t.allowedData = out;
    }
  }
  std::shuffle(level.tubes.begin(), level.tubes.end(), rng);
  return level;
}

bool Same(const LevelData& a, const LevelData& b) { return lint::SamePuzzle(lint::PrepareMatch(a), lint::PrepareMatch(b)); }

TEST(BoardMatch, DisguisedCopiesOfBuiltInBoardsMatch) {
  // Plain boards, required colours, curtains, lockers and leaves, several layers.
  for (const char* name : {"Level_26.json", "Level_31.json", "Level_8.json", "Level_210.json", "Level_213.json",
                           "Level_252.json", "Level_12.json", "Level_32.json"}) {
    const LevelData level = BuiltIn(name);
    // The name and the seed in the message are enough to rebuild the disguise that failed.
    for (uint32_t seed = 1; seed <= 5; ++seed) EXPECT_TRUE(Same(level, Disguised(level, seed))) << name << " " << seed;
  }
}

TEST(BoardMatch, BoardsThatPlayDifferentlyDoNotMatch) {
  // Three colours of four blocks each and two empty stacks; each variant below changes one thing
  // about it.
  const LevelData base = Board({{0, 1, 0, 2}, {1, 2, 1, 0}, {2, 0, 2, 1}, {}, {}});
  LevelData storage = base;
  storage.tubes[3].tubeType = int32_t(TubeType::Storage);
  LevelData swapped = base;
  // Stack 0 becomes 0,1,0,0 and stack 1 becomes 1,2,1,2: the number of blocks of each colour stays
  // the same, only their places differ.
  std::swap(swapped.tubes[0].layers[0].ballIds[3], swapped.tubes[1].layers[0].ballIds[3]);
  LevelData flipped = base;  // one stack upside down
  std::reverse(flipped.tubes[0].layers[0].ballIds.begin(), flipped.tubes[0].layers[0].ballIds.end());
  LevelData leaves = base;
  leaves.tubes[2].mappleData = 1;
  LevelData wider = base;
  wider.tubes[4].maxBallCapacity = 5;
  for (const LevelData* other : {&storage, &swapped, &flipped, &leaves, &wider}) EXPECT_FALSE(Same(base, *other));
  EXPECT_TRUE(Same(base, Disguised(base, 7)));

  // A required colour renamed alone is another board; renamed with the blocks, the same.
  LevelData required = Board({{3, 3}, {5, 5}, {3, 5}}, 2);
  required.tubes[2].tubeType = int32_t(TubeType::SpecialColor);
  required.tubes[2].allowedData = "3";
  LevelData otherRequired = required;
  // The stack 3,5 now asks for its second block's colour instead of its first's, which no renaming
  // can bring about.
  otherRequired.tubes[2].allowedData = "5";
  EXPECT_FALSE(Same(required, otherRequired));
  LevelData renamed = Board({{5, 5}, {3, 3}, {5, 3}}, 2);
  // Filled by position, so this line depends on the order of TubeData's members. Swapping 3 and 5
  // throughout turns `required` into this board.
  renamed.tubes[2] = TubeData{int32_t(TubeType::SpecialColor), 2, -1, "5", 0, {{{5, 3}}}};
  EXPECT_TRUE(Same(required, renamed));
}

TEST(BoardMatch, BoardsAlikeInEveryCountAreToldApartByTheSearch) {
  // Six colours, each once at a bottom and once at a top: one cycle through all six, or two
  // cycles of three. Every colour and every stack looks alike to the fingerprint.
  const LevelData cycle = Board({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}, 2);
  const LevelData twoCycles = Board({{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}}, 2);
  // The premise of the test: if the fingerprints differed, the pair would no longer need the
  // search to be told apart.
  EXPECT_EQ(lint::PrepareMatch(cycle).fingerprint, lint::PrepareMatch(twoCycles).fingerprint);
  EXPECT_FALSE(Same(cycle, twoCycles));
  EXPECT_TRUE(Same(cycle, Disguised(cycle, 3)));
  EXPECT_TRUE(Same(twoCycles, Disguised(twoCycles, 4)));

  const std::vector<lint::MatchBoard> boards = {lint::PrepareMatch(cycle), lint::PrepareMatch(twoCycles),
                                                lint::PrepareMatch(Disguised(twoCycles, 9)),
                                                lint::PrepareMatch(Disguised(cycle, 8))};
  // Groups hold indices into `boards`: the one cycle with its disguise, then the two cycles with
  // theirs, although the two kinds share a fingerprint.
  EXPECT_EQ(lint::FindDuplicates(boards), (std::vector<std::vector<size_t>>{{0, 3}, {1, 2}}));
}

TEST(PngFile, ReadsBackPixelForPixel) {
  testing_support::TempDir dir;
  // Runs along rows, rows that repeat the one above, and noise that compresses not at all.
  lint::RgbImage image(301, 97, 0xffffff);
  std::mt19937 rng(5);
  image.Fill(10, 10, 200, 60, 0x3b7dd8);
  for (int y = 70; y < 97; ++y)
    for (int x = 0; x < 301; ++x) image.Set(x, y, rng() & 0xffffff);
  // The last pixel of the first row, with three different channel values, shows up a swapped
  // channel or a row cut short.
  image.Set(300, 0, 0x010203);
  const std::filesystem::path file = dir.Path() / "image.png";
  std::string why;
  ASSERT_TRUE(engine::WriteFileAtomic(file, lint::EncodePng(image), &why)) << why;
  const testing_support::Picture pic = testing_support::ReadPicture(file.string());
  ASSERT_EQ(pic.w, 301);
  ASSERT_EQ(pic.h, 97);
  for (int y = 0; y < 97; ++y)
    for (int x = 0; x < 301; ++x) {
      // Three bytes a pixel, row after row without padding: pixel (2, 1) starts at (301 + 2) * 3 =
      // 909.
      const uint8_t* want = &image.pixels[(size_t(y) * 301 + size_t(x)) * 3];
      const SDL_Color got = pic.At(x, y);
      // An assertion that ends the test at the first wrong pixel, instead of up to 29197 messages.
      ASSERT_TRUE(got.r == want[0] && got.g == want[1] && got.b == want[2]) << x << "," << y;
    }
}

// A failed assertion here leaves only this helper; the calling test carries on.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::string why;
  ASSERT_TRUE(engine::WriteFileAtomic(file, text, &why)) << why;
}

TEST(LintCommand, NamesDuplicatesAndFailuresAndDrawsTheCurve) {
  testing_support::TempDir dir;
  // Level 31 is one the catalogue marks hard.
  const LevelData level = BuiltIn("Level_31.json");
  Write(dir.Path() / "Level_31.json", SerializeLevelData(level));
  Write(dir.Path() / "copy.json", SerializeLevelData(Disguised(level, 11)));
  Write(dir.Path() / "Level_32.json", SerializeLevelData(BuiltIn("Level_32.json")));
  // Both stacks are full at two blocks and there is no empty one to pour into.
  Write(dir.Path() / "Level_33.json", SerializeLevelData(Board({{1, 2}, {2, 1}}, 2)));  // no move at all
  Write(dir.Path() / "Level_34.json", R"({"tubes":[{"tubeType":42}]})");
  Write(dir.Path() / "notes.txt", "not a level");
  const std::filesystem::path plot = dir.Path() / "curve.png";

  std::ostringstream out, err;
  EXPECT_EQ(RunLintCommand({dir.Path().string(), "--plot", plot.string()}, out, err), 1) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("Duplicates (the same board with colours renamed and stacks reordered): Level_31.json copy.json"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("FAIL: it cannot be won (proven)"), std::string::npos) << text;
  EXPECT_NE(text.find("unknown tubeType 42"), std::string::npos) << text;
  EXPECT_EQ(text.find("notes.txt"), std::string::npos) << text;
  // The five are levels 31 to 34 and the copy; 33 and 34 fail, and the text file is not counted.
  EXPECT_NE(text.find("5 files, 2 failed, 1 groups of duplicates"), std::string::npos) << text;
  EXPECT_NE(text.find("H 31"), std::string::npos) << "the hard level is marked: " << text;
  EXPECT_NE(text.find("X 33"), std::string::npos) << text;

  const testing_support::Picture pic = testing_support::ReadPicture(plot.string());
  ASSERT_GT(pic.w, 0);
  int hard = 0, moves = 0;
  for (const SDL_Color& c : pic.px) {
    // Each comparison adds 0 or 1, so these count the pixels of exactly one colour.
    hard += c.r == 0xe0 && c.g == 0x50 && c.b == 0x2a;
    moves += c.r == 0x3b && c.g == 0x7d && c.b == 0xd8;
  }
  EXPECT_GT(hard, 1000) << "the hard level's bars";
  EXPECT_GT(moves, 1000) << "the other levels' bars";
}

TEST(LintCommand, APackThatPassesExitsZeroAndABadFolderTwo) {
  testing_support::TempDir dir;
  for (const char* name : {"Level_1.json", "Level_26.json", "Level_26a.json", "Level_26b.json"})
    Write(dir.Path() / name, SerializeLevelData(BuiltIn(name)));
  std::ostringstream out, err;
  EXPECT_EQ(RunLintCommand({dir.Path().string()}, out, err), 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("4 files, 0 failed, 0 groups of duplicates"), std::string::npos) << out.str();
  std::ostringstream out2, err2;
  // A folder that is missing and one without levels both give 2, apart from the 1 of a run that
  // found failing levels.
  EXPECT_EQ(RunLintCommand({(dir.Path() / "none").string()}, out2, err2), 2);
  testing_support::TempDir empty;
  EXPECT_EQ(RunLintCommand({empty.Path().string()}, out2, err2), 2);
  EXPECT_NE(err2.str().find("holds no level file"), std::string::npos) << err2.str();
}

}  // namespace
