/*
 * Gives each level a kind code and gathers the codes into one comma-separated list. Scan walks the
 * levels in order; for each one TestLoadLevel fetches the text through the source function, parses
 * it and has Classify choose the code. Classify tries the stage check first, then the ordered rule
 * table, and falls back to the normal kind. The first level that cannot be read ends the scan with
 * its error.
 */
#include "tools/finder/test_level_finder.h"

#include <algorithm>

#include "board/level/game_defs.h"
#include "board/level/level_source.h"
#include "device/config.h"
#include "engine/log.h"

namespace {

using WM = LevelKind;

std::string LevelName(int32_t number, const char* stage) { return "Levels/Level_" + std::to_string(number) + stage; }

bool AnyStack(const LevelData& level, const std::function<bool(const TubeData&)>& test) {
  return std::any_of(level.tubes.begin(), level.tubes.end(), test);
}

bool HasType(const LevelData& level, TubeType type) {
  return AnyStack(level, [type](const TubeData& t) { return t.Type() == type; });
}

// The rules in the order they are tried; the first that any stack meets decides.
struct KindRule {
  std::function<bool(const LevelData&)> meets;
  const char* logFormat;  // {n} stands for the level number
  int32_t code;
};

// Order matters when a level meets several rules: one with a Curtain stack and a stack of capacity
// 8 gets the curtain code, because that rule comes before the capacity rule. The table is built on
// the first call and then kept, so the returned reference stays valid.
const std::vector<KindRule>& KindRules() {
  static const std::vector<KindRule> rules = {
      {[](const LevelData& l) { return AnyStack(l, [](const TubeData& t) { return t.mappleData == 1; }); },
       "Level {n} has Mapple",
       WM::CFG_LEVEL_MAPPLE},
      {[](const LevelData& l) { return HasType(l, TubeType::Curtain); },
       "Curtain Level {n} has Curtain",
       WM::CFG_LEVEL_CURTAIN},
      {[](const LevelData& l) { return AnyStack(l, [](const TubeData& t) { return t.maxBallCapacity >= 8; }); },
       "Level {n} has tube max capacity >= 8",
       WM::CFG_LEVEL_SPECIAL},
      {[](const LevelData& l) { return HasType(l, TubeType::Ice); }, "Level {n} has Ice", WM::CFG_LEVEL_ICE},
      {[](const LevelData& l) { return HasType(l, TubeType::Spawner); },
       "Level {n} has Spawner",
       WM::CFG_LEVEL_SPAWNER},
      {[](const LevelData& l) { return HasType(l, TubeType::SpecialColor); },
       "Level {n} has SpecialColor",
       WM::CFG_LEVEL_MATCH_COLOR},
  };
  return rules;
}

std::string WithNumber(std::string format, int32_t n) {
  // Replaces the first {n} only, 3 being the length of that marker; a format without one is
  // returned unchanged.
  const size_t at = format.find("{n}");
  return at == std::string::npos ? format : format.replace(at, 3, std::to_string(n));
}

}  // namespace

std::string TestLevelFinder::GameLevelSource(const std::string& path) {
  return level_source::Find(path, Config::BUILD_VIDEO_EDT_ON).text;
}

TestLevelFinder::TestLevelFinder(LevelSource source) : source_(std::move(source)) {}

int32_t TestLevelFinder::Classify(const LevelData& level, bool hasStages, int32_t levelNumber) {
  // Stages outrank every rule in the table, so the stacks of a staged level are not examined at
  // all.
  if (hasStages) {
    engine::Log::Error("Level " + std::to_string(levelNumber) + " has stacks");
    return WM::CFG_LEVEL_STACK;
  }
  for (const KindRule& rule : KindRules()) {
    if (!rule.meets(level)) continue;
    engine::Log::Error(WithNumber(rule.logFormat, levelNumber));
    return rule.code;
  }
  return WM::CFG_LEVEL_NORMAL;
}

bool TestLevelFinder::TestLoadLevel(int32_t xx) {
  // Callers count from 0 but files are numbered from 1: index 0 reads Levels/Level_1.
  const int32_t n = xx + 1;
  const std::string text = source_(LevelName(n, ""));
  std::string why = "no level file";
  // Empty text is not parsed, so the reason stays "no level file"; otherwise the parser supplies
  // its own.
  auto level = text.empty() ? std::nullopt : ParseLevelData(text, &why);
  if (!level) {
    lastError_ = "Level " + std::to_string(n) + " cannot be classified: " + why;
    engine::Log::Error(lastError_);
    return false;
  }
  // The level counts as staged as soon as its "a" file has any text; that text is not parsed here.
  const bool hasStages = !source_(LevelName(n, "a")).empty();
  levelBuilder += std::to_string(Classify(*level, hasStages, n)) + ",";
  return true;
}

TestLevelFinder::ScanResult TestLevelFinder::Scan(int32_t count) {
  ScanResult result;
  for (int32_t i = 0; i < count; ++i) {
    // On failure, scanned holds the number of levels classified before the bad one: if level 5
    // fails, it is 4.
    if (!TestLoadLevel(i)) {
      result.error = lastError_;
      return result;
    }
    ++result.scanned;
  }
  engine::Log::Error(levelBuilder);
  result.ok = true;
  return result;
}
