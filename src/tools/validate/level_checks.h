#pragma once
// Everything the validator asks of one built-in level apart from its difficulty compared
// with the others: its files read, its kind is the catalogue's, a multi-stage level has
// both stage files, every board lays out and fits the camera, the first levels use few
// colours, no mechanic shows up before the level that introduces it, the lessons and introductions have what their scripts
// point at, and every board can be won without boosters.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/level/level_data.h"
#include "tools/validate/board_judge.h"

// The text of a level name ("Levels/Level_8a"), or "" when there is none.
using LevelTextSource = std::function<std::string(const std::string& name)>;
using BoardJudgeFn = std::function<BoardVerdict(const LevelData&, const BoardContext&)>;

struct LevelReport {
  int32_t index = 0;  // zero-based
  int32_t kind = -1;  // as the finder classifies the files; -1 when they do not read
  int32_t expectedKind = 0;
  bool hard = false;
  std::vector<LevelData> boards;  // main board first, then the stages
  std::vector<std::string> layouts;
  std::vector<BoardVerdict> verdicts;
  std::vector<std::string> problems;
  std::vector<std::string> warnings;  // do not fail the level

  bool Ok() const { return problems.empty(); }
  bool AllSolved() const;
  // The level's difficulty: its hardest board's shortest solution and search effort.
  int32_t Moves() const;
  int64_t Effort() const;
};

LevelReport CheckLevel(int32_t index, int32_t expectedKind, bool hard, const LevelTextSource& source,
                       const BoardJudgeFn& judge);

// The checks of the scripted levels, exposed for tests on hand-made boards. Each returns
// what is wrong, or an empty list.
std::vector<std::string> CheckFirstLesson(const LevelData& level, const BoardJudgeFn& judge);
std::vector<std::string> CheckKeyLesson(const LevelData& level, const BoardJudgeFn& judge);
std::vector<std::string> CheckHiddenLesson(const LevelData& level);
// The introduction of a mechanic on level index `index` (7, 11, 31, 209, 212, 251).
std::vector<std::string> CheckIntroduction(int32_t index, const LevelData& level);
// Mechanics a board of level index `index` uses before the level that introduces them.
std::vector<std::string> CheckDebuts(int32_t index, const LevelData& board);
