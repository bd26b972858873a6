#pragma once
// Turns the plan of a level into its boards: deals each board's recipe until the deal has
// the level's kind, lays out on screen and is approved by the solver, gathers a few such
// candidates and keeps the one whose difficulty suits the level (one of the longest and
// most searched for a hard level, an unremarkable one otherwise). Everything is drawn from the seed, so the same
// seed builds the same 350 levels.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/level/level_data.h"
#include "tools/levelbuild/level_plan.h"
#include "tools/validate/board_judge.h"

struct BuiltBoard {
  LevelData data;
  BoardVerdict verdict;
  std::string family;
  std::string layout;
};

struct BuiltLevel {
  LevelPlan plan;
  std::vector<BuiltBoard> boards;  // main board, then the stages
  std::string error;               // why the level could not be built

  bool Ok() const { return error.empty() && !boards.empty(); }
};

using Judge = std::function<BoardVerdict(const LevelData&, const BoardContext&)>;

class LevelBuilder {
 public:
  // `lessonsDir` holds the hand-made boards of the lessons.
  LevelBuilder(uint64_t seed, std::filesystem::path lessonsDir, Judge judge = JudgeBoard);

  BuiltLevel Build(int32_t index) const;

  // How many solvable candidates a board is chosen from, and how many deals each board
  // shape gets before the next shape is tried.
  int32_t candidates = 5;
  int32_t dealsPerShape = 24;

 private:
  bool BuildLesson(BuiltLevel& level) const;
  bool BuildBoard(BuiltLevel& level, const BoardIdea& idea, int32_t stage, const BoardContext& before) const;
  // One deal of one shape: the board when it is kept, else why not, and whether the shape
  // itself lays out (when it does not, no deal of it will).
  struct DealTry {
    std::optional<BuiltBoard> board;
    bool shapeFits = false;
    std::string reason;
  };
  DealTry TryDeal(const LevelPlan& plan, const BoardIdea& idea, const StandardParams& shape,
                  const BoardContext& before, LevelRng& rng) const;

  uint64_t seed_;
  std::filesystem::path lessonsDir_;
  Judge judge_;
  std::vector<int32_t> kinds_, hard_;
};

// The file names of a level: "Level_N.json", then "Level_Na.json" and "Level_Nb.json".
std::string LevelFileName(int32_t index, int32_t stage);

// A level file as the built-in files are written: one stack a line, so that a change to a
// level shows as a change to its stacks.
std::string FormatLevelFile(const LevelData& level);

// Writes every board of a built level into `folder`.
bool WriteBuiltLevel(const BuiltLevel& level, const std::filesystem::path& folder, std::string* error);
