#pragma once
// TestLevelFinder: reads every level of the game and writes the level kind list in the
// catalogue's format (one kind code per level, each followed by a comma), logging for every
// level that is not normal which feature made it so. Its output is the hub's kind list.
// It never marks a level hard: the hard list is kept by hand.
#include <cstdint>
#include <functional>
#include <string>

#include "board/level/level_data.h"

class TestLevelFinder {
 public:
  // The text of a level name ("Levels/Level_8a"), or "" when there is none.
  using LevelSource = std::function<std::string(const std::string& path)>;

  // The game's lookup: a current downloaded file first, else the built-in one.
  static std::string GameLevelSource(const std::string& path);

  explicit TestLevelFinder(LevelSource source = GameLevelSource);

  // The list written so far.
  std::string levelBuilder;

  // Classifies the level of zero-based index `xx` and appends its code. False (logged, and
  // nothing appended) when its file cannot be read or parsed.
  bool TestLoadLevel(int32_t xx);

  struct ScanResult {
    bool ok = false;
    int32_t scanned = 0;  // levels classified before the scan ended
    std::string error;    // why it stopped early
  };
  // Levels 0 to count - 1, stopping at the first that cannot be read. A finished scan logs
  // the whole list at error level, so that it stands out among the lookups' lines.
  ScanResult Scan(int32_t count);

  // The kind code of one level's main board, given whether an "a" stage exists; logs the
  // deciding feature under the shown level number.
  static int32_t Classify(const LevelData& level, bool hasStages, int32_t levelNumber);

  const std::string& LastError() const { return lastError_; }

 private:
  LevelSource source_;
  std::string lastError_;
};
