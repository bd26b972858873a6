// The shipped levels themselves: the finder reads the catalogue back from them, and the
// whole validation passes over the files the game embeds.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "hub/world_messenger.h"
#include "tools/finder/test_level_finder.h"
#include "tools/validate/level_validation.h"

namespace {

TEST(LevelsBuiltIn, FinderPrintsTheDefaultKindList) {
  engine::LogCapture quiet;
  TestLevelFinder finder(BuiltInLevelText);
  const TestLevelFinder::ScanResult scan = finder.Scan(350);
  ASSERT_TRUE(scan.ok) << scan.error;
  EXPECT_EQ(finder.levelBuilder, std::string(WorldMessenger::kDefaultConfigLevels) + ",");
}

TEST(LevelsBuiltIn, EveryLevelPassesValidation) {
  engine::LogCapture quiet;
  const ValidationReport report = ValidateLevels(BuiltInLevelText, 350, JudgeBoard, 4);
  for (const LevelReport& r : report.levels)
    EXPECT_TRUE(r.Ok()) << "level " << r.index + 1 << ": " << (r.problems.empty() ? "" : r.problems.front());
  EXPECT_TRUE(report.difficulty.curveProblems.empty()) << report.difficulty.curveProblems.front();
  EXPECT_EQ(report.levels[25].boards.size(), 3u) << "level index 25 is a multi-stage level";
}

}  // namespace
