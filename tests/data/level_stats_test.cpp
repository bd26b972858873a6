// The level stats file: stars from moves and best, a win kept only when it improves, the file
// read back as written, and a damaged file set aside while the game goes on.
#include <gtest/gtest.h>

#include "data/level_stats.h"
#include "engine/files.h"
#include "engine/log.h"
#include "support/harness.h"

namespace {

// With a best of 20, up to 20 moves give three stars, 21 to 25 give two and 26 or more give one.
// With a best of 4 the two-star range is the single count 5.
TEST(LevelStars, ThreeAtTheBestTwoUpToAQuarterMoreElseOne) {
  struct Case {
    int32_t moves, best, stars;
  } cases[] = {
      {20, 20, 3}, {19, 20, 3},  // a Key use can make a board shorter than its proof without keys
      {21, 20, 2}, {25, 20, 2},  // 1.25 x 20 = 25: still two
      {26, 20, 1}, {80, 20, 1},
      {5, 4, 2},   {6, 4, 1},   // 1.25 x 4 = 5
      {10, 0, 0},               // no known best: no stars
  };
  for (const Case& c : cases) EXPECT_EQ(StarsFor(c.moves, c.best), c.stars) << c.moves << " of " << c.best;
}

// A test opens LevelStats on File() in its own temporary folder; opening the same path again
// stands for a restart.
class Stats : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.Path() / "level_stats.json"; }
  testing_support::TempDir dir;
  engine::LogCapture log;
};

TEST_F(Stats, AWinIsKeptOnlyWhereItImprovesAndReadsBackAfterARestart) {
  {
    // The inner scope ends this object before `again` opens the file, so the later values can come
    // from nowhere but the disk.
    LevelStats stats(File());
    EXPECT_FALSE(stats.Result(12));
    EXPECT_TRUE(stats.Record(12, 30, 2)) << "a first win is a record";
    EXPECT_FALSE(stats.Record(12, 34, 1)) << "more moves and fewer stars change nothing";
    EXPECT_EQ(stats.Result(12)->moves, 30);
    EXPECT_EQ(stats.Result(12)->stars, 2);
    EXPECT_TRUE(stats.Record(12, 26, 3));
    EXPECT_TRUE(stats.Record(3, 9, 3));
    EXPECT_FALSE(stats.Record(0, 9, 3)) << "no level 0";
    EXPECT_FALSE(stats.Record(4, 9, 4)) << "no fourth star";
  }
  LevelStats again(File());
  // Levels 12 and 3. The refused records for level 0 and for four stars left no entry behind.
  ASSERT_EQ(again.Results().size(), 2u);
  EXPECT_EQ(again.Result(12)->moves, 26);
  EXPECT_EQ(again.Result(12)->stars, 3);
  EXPECT_EQ(again.Result(3)->moves, 9);
}

TEST_F(Stats, ADamagedFileIsSetAsideAndTheGameGoesOn) {
  // Broken JSON, a foreign format name, another version, a level key that is no number, negative
  // moves, and stars above three. A single bad level entry is enough to set the whole file aside.
  const char* damaged[] = {
      "{not json",
      R"({"format":"someone-else","version":1,"levels":{}})",
      R"({"format":"tindle-level-stats","version":2,"levels":{}})",
      R"({"format":"tindle-level-stats","version":1,"levels":{"x":{"moves":3,"stars":1}}})",
      R"({"format":"tindle-level-stats","version":1,"levels":{"3":{"moves":-1,"stars":1}}})",
      R"({"format":"tindle-level-stats","version":1,"levels":{"3":{"moves":4,"stars":7}}})",
  };
  int n = 0;
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // The folder is shared by all passes and the files set aside stay in it, so the pass number is
    // also the suffix expected next.
    ++n;
    ASSERT_TRUE(engine::WriteFileAtomic(File(), text, nullptr));
    // Without this, the message from the pass before would satisfy the check below.
    log.Clear();
    LevelStats stats(File());
    EXPECT_TRUE(stats.Results().empty());
    EXPECT_TRUE(log.Contains("cannot be read")) << "the damage is logged";
    const auto aside = dir.Path() / ("level_stats.json.corrupt-" + std::to_string(n));
    EXPECT_EQ(engine::ReadFile(aside).value_or(""), text) << "kept as it was, beside the new file";
    EXPECT_TRUE(stats.Record(7, 12, 2)) << "and the next win is kept";
    EXPECT_EQ(LevelStats(File()).Result(7)->moves, 12);
  }
}

TEST_F(Stats, TheHelpsCountsSurviveARestartAndOlderOrDamagedCountsReadAsZero) {
  {
    LevelStats stats(File());
    stats.Record(5, 11, 3);
    stats.CountHint();
    stats.CountHint();
    stats.CountDeadEnd();
    stats.CountRewind();
  }
  // The order is hints used, dead ends met, dead ends rewound.
  EXPECT_EQ(LevelStats(File()).Counts(), (AssistCounts{2, 1, 1}));

  // An absent count reads as zero without a word, while a value of the wrong kind, negative or
  // fractional, reads as zero and is logged. Sound counts beside a damaged one are kept, as the 4
  // in the last case.
  struct Case {
    const char* counts;  // the "counts" member as written, or none
    AssistCounts read;
    bool logged;
  } cases[] = {
      {nullptr, {}, false},  // a file from before the counts
      {R"({"hintsUsed": 7})", {7, 0, 0}, false},
      {R"("many")", {}, true},
      {R"({"hintsUsed": -3, "deadEndsMet": 2.5, "deadEndsRewound": 4})", {0, 0, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts ? c.counts : "none");
    // The outer object is left open here so that a "counts" member can be added before the closing
    // brace.
    std::string text = R"({"format":"tindle-level-stats","version":1,"levels":{"9":{"moves":20,"stars":2}})";
    if (c.counts) text += std::string(R"(,"counts":)") + c.counts;
    text += "}";
    ASSERT_TRUE(engine::WriteFileAtomic(File(), text, nullptr));
    log.Clear();
    LevelStats stats(File());
    EXPECT_EQ(stats.Counts(), c.read);
    ASSERT_TRUE(stats.Result(9)) << "the levels are kept whatever the counts hold";
    EXPECT_EQ(stats.Result(9)->moves, 20);
    EXPECT_EQ(log.Contains("starts from zero"), c.logged);
    // Damaged counts cost only themselves: unlike a damaged level entry, they do not send the file
    // aside.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "level_stats.json.corrupt-1"));
  }
}

}  // namespace
