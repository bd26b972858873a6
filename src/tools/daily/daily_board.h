#pragma once
// The daily board: one board a calendar date, the same for every player on that date on
// every machine, made from the date alone. A candidate is drawn from a seed of the date
// (full one-colour-worth stacks shuffled, then empty stacks, as the designers' generator
// lays them out) and kept only once the solver has found its shortest solution and proved
// it shortest; otherwise the date takes its next seed. Every step is whole-number
// arithmetic of our own (no standard distribution, whose output differs between standard
// libraries), so the board of a date never changes with the platform.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "board/level/daily_date.h"
#include "board/level/level_data.h"

namespace daily {

// The level number a daily board carries in its file: past the lessons, so it plays as
// any board does.
inline constexpr int32_t kDailyLevelNumber = 30;
// Candidates a date may try before it gives up (each costs one shortest search).
inline constexpr int kMaxAttempts = 16;
// A candidate shorter than this is too easy for a day's puzzle.
inline constexpr int kMinShortest = 12;

struct DailyBoard {
  DailyDate date;
  int attempt = 0;      // 0: the date's first seed was kept
  uint64_t seed = 0;    // the seed of the kept candidate
  LevelData level;
  int shortest = 0;     // moves of a proven shortest solution
  std::string id;       // "YYYY-MM-DD-XXXXXXXX": the date and a hash of the board's file text
};

// The seed of a date's `attempt`-th candidate.
uint64_t DailySeed(const DailyDate& date, int attempt);
// The candidate of a seed, unchecked.
LevelData DailyCandidate(uint64_t seed);
// A board's id: its date and the FNV-1a hash of its file text.
std::string DailyBoardId(const DailyDate& date, const LevelData& level);

struct MakeOptions {
  // Distinct states a candidate's search may keep before it counts as failed.
  size_t maxStates = 2'000'000;
  // A candidate whose shortest is below this fails.
  int minShortest = kMinShortest;
  // Set from another thread to give up at once (nothing is made).
  const std::atomic<bool>* stop = nullptr;
};

// The board of `date`; nothing (and why) when no candidate of kMaxAttempts passes.
std::optional<DailyBoard> MakeDailyBoard(const DailyDate& date, std::string* why = nullptr,
                                         const MakeOptions& options = {});

}  // namespace daily
