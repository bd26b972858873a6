#pragma once
// The soak: random taps and boosters on every built-in board (each level file and each
// stage file), played by the board model's rules as the game plays a tap. After every step
// it checks that no block was lost or made (the colours are conserved), that what the rules
// report agrees with what changed, and after every move that undo puts the board back
// exactly as it was before the move, that the move can then be made again with the same
// result, that the solver's way of playing the same taps gives the same board, and that no
// cover a player has seen come off ever comes back (a Hidden booster comes now and then
// between a move and its undo).
#include <cstdint>
#include <string>
#include <vector>

#include "board/level/level_data.h"

struct SoakOptions {
  int64_t taps = 10000;  // taps and booster presses, over all boards together
  uint32_t seed = 1;
  int64_t maxTapsPerBoard = 600;  // then the next board
  // Boards played, by name; empty for every built-in level and stage file.
  std::vector<std::pair<std::string, LevelData>> boards;
};

struct SoakReport {
  int64_t taps = 0, moves = 0, undos = 0, boosters = 0, boardsPlayed = 0, boardsWon = 0;
  double seconds = 0;  // wall-clock time of the run
  std::vector<std::string> problems;  // each names the board and the tap

  bool Ok() const { return problems.empty(); }
};

// Every built-in board, named by its file ("Level_12a.json").
std::vector<std::pair<std::string, LevelData>> BuiltInBoards(std::vector<std::string>* problems);

SoakReport RunSoak(const SoakOptions& options);

// One stack's blocks, layer by layer (colour ids, -1 for a missing block), and its layer.
struct StackSnapshot {
  int32_t layer = 0;
  std::vector<std::vector<int32_t>> layers;
  bool operator==(const StackSnapshot&) const = default;
};
using BoardSnapshot = std::vector<StackSnapshot>;

// How many blocks of each colour the board holds (index = colour id; the last entry counts
// missing blocks and ids outside the colours).
std::vector<int64_t> ColourCount(const BoardSnapshot& board);
// What differs between two snapshots, in words; empty when they are alike.
std::string DescribeDifference(const BoardSnapshot& expected, const BoardSnapshot& actual);
