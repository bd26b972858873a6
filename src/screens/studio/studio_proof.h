#pragma once
// The studio's live proof: the board being built, put through the level check and settled
// by the solver (a shortest way to win, or the proof there is none), on a worker thread so
// the studio stays responsive; the next edit stops the proof under way.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/level/level_data.h"
#include "board/model/move_text.h"

namespace studio {

struct ProofVerdict {
  enum class Kind { Pending, Invalid, NoSolution, Solvable, Unknown };
  Kind kind = Kind::Pending;
  std::string reason;      // Invalid: the level check's reason; Unknown: why nothing is said
  int32_t moves = 0;       // Solvable: of the shortest solution
  bool shortest = false;   // Solvable: proven shortest
  uint64_t states = 0;     // states the search expanded
  std::string difficulty;  // Solvable: "easy", "normal" or "hard" against the levels around it
  std::vector<board::Move> solution;  // Solvable: the shortest way, in the move text form
  std::vector<std::string> warnings;  // layers a player can leave behind (board/model/board_check.h)
};

// "pending", "invalid", "no solution", "solvable", "unknown": what the dump says.
const char* VerdictKindName(ProofVerdict::Kind kind);
// One line for the screen: "solvable in 12 moves · 3,410 states · normal".
std::string VerdictText(const ProofVerdict& verdict);

// The states a studio proof may keep before it says nothing; a level the game could ship is
// settled far below it.
constexpr size_t kStudioMaxStates = 3'000'000;

// The whole proof of one board, on the caller's thread. `stop` (may be null) ends it early
// with an Unknown verdict.
ProofVerdict ProveLevel(const LevelData& level, const std::atomic<bool>* stop, size_t maxStates = kStudioMaxStates);

// The difficulty class of a board solved in `moves`, against the proven best moves of the
// built-in levels around `levelNumber` (four on each side), by the validator's rule for a hard
// level: "hard" at least that share above their median, "easy" as far below, else "normal".
std::string DifficultyClass(int32_t moves, int32_t levelNumber);

// One proof at a time on a thread of its own. Start stops (and joins) the proof under way; the
// destructor does the same, so the thread never outlives its owner. `done` runs on the
// worker thread: hand it on to the frame loop (Loom) and drop it there when its revision is
// no longer the studio's.
class ProofRunner {
 public:
  using Done = std::function<void(uint64_t revision, ProofVerdict verdict)>;
  ProofRunner() = default;
  ~ProofRunner();
  ProofRunner(const ProofRunner&) = delete;
  ProofRunner& operator=(const ProofRunner&) = delete;

  void Start(LevelData level, uint64_t revision, Done done);
  void Stop();
  // Waits for the proof under way to end on its own (a run on the virtual clock takes its
  // verdict on a known frame, as the game's settles do there).
  void WaitIdle();
  bool Running() const { return worker_.joinable(); }

 private:
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> stop_;
};

}  // namespace studio
