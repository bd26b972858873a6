/*
 * Derives a board from a calendar date by drawing candidates until one passes. The date and an
 * attempt number are mixed into a seed, and the seed alone decides the colours and the shuffle. A
 * candidate then has to get through the sorted-stack check, the solver and the minimum length, or
 * the next attempt is drawn. The order and number of random draws shape the result, so changing
 * them changes the board of a date.
 */
#include "tools/daily/daily_board.h"

#include <utility>
#include <vector>

#include "tools/solver/solver.h"
#include "tools/solver/solver_board.h"

namespace daily {
namespace {

constexpr int32_t kCapacity = 4;
constexpr int32_t kFewestColours = 6;
constexpr int32_t kColourChoices = 4;  // 6 to 9 colours

// SplitMix64: a fixed sequence from its seed on every platform.
class DateRandom {
 public:
  explicit DateRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0..n-1 by the multiply-shift of the top 32 bits (n is small here; the bias is below 2^-28).
  uint32_t Below(uint32_t n) { return uint32_t(((Next() >> 32) * uint64_t(n)) >> 32); }

 private:
  uint64_t state_;
};

template <class T>
void Shuffle(std::vector<T>& items, DateRandom& random) {
  // Fisher-Yates from the back: with 24 items the first swap exchanges item 23 with one of 0 to
  // 23, itself included.
  for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[random.Below(uint32_t(i))]);
}

// An empty stack still gets one layer, with no ids in it; HasSortedStack relies on that when it
// takes the front layer.
TubeData Stack(std::vector<int32_t> ids) {
  TubeData t;
  t.tubeType = int32_t(TubeType::Normal);
  t.maxBallCapacity = kCapacity;
  t.layers.push_back({std::move(ids)});
  return t;
}

// A stack already one colour all through gives the player nothing to do with it.
bool HasSortedStack(const LevelData& level) {
  for (const TubeData& t : level.tubes) {
    const std::vector<int32_t>& ids = t.layers.front().ballIds;
    // Skipping stacks that are not full also keeps front() below away from an empty list.
    if (int32_t(ids.size()) != kCapacity) continue;
    bool same = true;
    for (int32_t id : ids) same = same && id == ids.front();
    if (same) return true;
  }
  return false;
}

uint32_t Fnv1a(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

uint64_t DailySeed(const DailyDate& date, int attempt) {
  // The day number and the attempt, mixed once so neighbouring days start far apart.
  DateRandom mix(uint64_t(date.Days()) * 0x100000001B3ull + uint64_t(attempt) * 0xD6E8FEB86659FD93ull);
  return mix.Next();
}

LevelData DailyCandidate(uint64_t seed) {
  DateRandom random(seed);
  // Below(4) yields 0 to 3. A draw whose top 32 bits are 0xC0000000 gives 3, hence 9 colours.
  const int32_t colours = kFewestColours + int32_t(random.Below(kColourChoices));
  std::vector<int32_t> ids;
  for (int32_t c = 0; c < colours; ++c) ids.insert(ids.end(), size_t(kCapacity), c);
  Shuffle(ids, random);
  LevelData level;
  level.levelNumber = kDailyLevelNumber;
  // Six colours make 24 ids, cut into six full stacks (stack 1 takes ids 4 to 7); the two empty
  // ones bring the board to 8 stacks.
  for (int32_t s = 0; s < colours; ++s) {
    auto from = ids.begin() + ptrdiff_t(s) * kCapacity;
    level.tubes.push_back(Stack({from, from + kCapacity}));
  }
  level.tubes.push_back(Stack({}));
  level.tubes.push_back(Stack({}));
  return level;
}

std::string DailyBoardId(const DailyDate& date, const LevelData& level) {
  static constexpr char kHex[] = "0123456789abcdef";
  const uint32_t h = Fnv1a(SerializeLevelData(level));
  std::string id = date.Text() + "-";
  // Takes the hash from its highest four bits down and keeps leading zeros, so the suffix is eight
  // digits: 0x2a becomes 0000002a.
  for (int shift = 28; shift >= 0; shift -= 4) id += kHex[(h >> shift) & 0xf];
  return id;
}

std::optional<DailyBoard> MakeDailyBoard(const DailyDate& date, std::string* why, const MakeOptions& options) {
  std::string last = "no candidate was tried";
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const uint64_t seed = DailySeed(date, attempt);
    LevelData level = DailyCandidate(seed);
    if (HasSortedStack(level)) {
      last = "candidate " + std::to_string(attempt) + " has a stack sorted from the start";
      continue;
    }
    std::string error;
    const auto board = solver::SolverBoard::Build(level, {}, &error);
    if (!board) {
      last = "candidate " + std::to_string(attempt) + " is no board: " + error;
      continue;
    }
    solver::SolveOptions solve;
    solve.shortest = true;
    solve.maxStates = options.maxStates;
    solve.stop = options.stop;
    const solver::SolveResult result = solver::Solve(*board, solve);
    // Checked before the result is looked at: a stopped search says nothing about the candidate,
    // and going on to the next attempt would ignore the request to stop.
    if (options.stop && options.stop->load()) {
      last = "stopped";
      break;
    }
    // A solution not proven shortest is refused as well, since its length is what the board
    // reports as shortest.
    if (result.status != solver::SolveStatus::Solved || !result.shortest) {
      last = "candidate " + std::to_string(attempt) + ": " + solver::SolveStatusName(result.status) +
             (result.status == solver::SolveStatus::Solved ? " (not proven shortest)" : "");
      continue;
    }
    if (int(result.moves.size()) < options.minShortest) {
      last = "candidate " + std::to_string(attempt) + " takes only " + std::to_string(result.moves.size()) + " moves";
      continue;
    }
    DailyBoard out;
    out.date = date;
    out.attempt = attempt;
    out.seed = seed;
    out.shortest = int(result.moves.size());
    // The id is hashed from the level's text, so it has to be made before the level is moved out
    // on the next line.
    out.id = DailyBoardId(date, level);
    out.level = std::move(level);
    return out;
  }
  if (why) *why = "no board of " + std::to_string(kMaxAttempts) + " candidates passed; the last: " + last;
  return std::nullopt;
}

}  // namespace daily
