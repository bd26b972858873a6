#pragma once
// The solver's verdict on one board, in the terms the level builder and the validator use:
// can it be won, in how few moves at best, and how much searching that took (the two
// measures of difficulty).
#include <cstdint>
#include <string>
#include <vector>

#include "board/level/level_data.h"

struct BoardContext {
  std::vector<float> stackHeights;  // world y of each stack after the layout
  int32_t tubeNormalCapacity = -1;  // left by an earlier stage of the same level
  bool specialColorBefore = false;  // an earlier stage had a special-colour stack
  int32_t keys = 0;                 // Key boosters the player may use
};

struct BoardVerdict {
  enum class Result { Solved, Unsolvable, GaveUp, Unreadable };
  Result result = Result::GaveUp;
  int32_t moves = 0;   // of the best solution found
  bool shortest = false;  // proven shortest; otherwise `moves` is an upper bound
  int64_t effort = 0;  // states the search expanded
  int32_t keysUsed = 0;
  std::string error;   // why the board could not be judged

  bool Solved() const { return result == Result::Solved; }
};

// Settles a board with a shortest solution, or proves it has none, within the search limit.
BoardVerdict JudgeBoard(const LevelData& board, const BoardContext& context);

// What an earlier stage leaves to the next one of the same level: the normal capacity of
// its first Normal stack and whether it had a special-colour stack.
BoardContext NextStageContext(const BoardContext& before, const LevelData& stage);

const char* VerdictName(BoardVerdict::Result result);
