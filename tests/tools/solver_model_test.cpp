// The game's board on its nodes against the board model: the same taps and key uses on
// both, compared after every step, and solutions found by the solver played on the game
// until it declares the win. Where the model mends a fault of the game's own rules (see
// MendedFault) the walk on that board stops.
#include <random>

#include "board/board_fixture.h"
#include "board/board_scene.h"
#include "tools/solver/move_generator.h"
#include "tools/solver/packed_layer.h"
#include "tools/solver/solver.h"
#include "tools/solver_fixture.h"

namespace solver_test {
namespace {

// One board loaded in the game, with the solver's view of the same level next to it.
class Twin {
 public:
  explicit Twin(const LevelData& level) {
    RegisterBoardScene(h_.Engine().Scenes(), level);
    h_.LoadScene("Board");
    gm_ = GameManager::Instance;
    // The solver sees the stacks where the game's layout put them.
    solver::BoardSetup setup;
    for (Tube* t : gm_->tubes) setup.stackHeights.push_back(t->WorldPosition().y);
    std::string why;
    auto built = solver::SolverBoard::Build(level, setup, &why);
    EXPECT_TRUE(built) << why;
    board_ = std::move(*built);
    rules_.emplace(board_);
    state_ = solver::SolverState::Initial(board_);
  }

  const solver::SolverBoard& Board() const { return board_; }
  const solver::Rules& Rules() const { return *rules_; }
  const solver::SolverState& State() const { return state_; }
  bool Won() const { return gm_->mGameState == GameState::Wait; }
  // The boards parted ways where the model mends a fault of the game's own rules; the
  // walk on this board ends there.
  bool Parted() const { return parted_; }

  // What the steps so far have shown happen, so a test can tell it saw every rule at work.
  struct Seen {
    int layers = 0, curtains = 0, leaves = 0, locks = 0, wins = 0;
  };
  const Seen& Events() const { return seen_; }

  // Both boards take the taps `from`, `to`; false (with a note) where they part ways.
  ::testing::AssertionResult Taps(int from, int to) {
    const int pick = rules_->PickUp(state_, from);
    const size_t history = gm_->moveHistory.size();
    gm_->TapTube(gm_->tubes[size_t(from)]);
    h_.Frames(1);
    if (int(gm_->selectedBalls.size()) != pick)
      return ::testing::AssertionFailure() << "tap " << from << " picks up " << gm_->selectedBalls.size()
                                           << " blocks in the game, " << pick << " in the solver";
    const solver::SolverState before = state_;
    const solver::MoveOutcome out = rules_->Apply(state_, from, to);
    Count(before);
    gm_->TapTube(gm_->tubes[size_t(to)]);
    Idle();
    if (!gm_->selectedBalls.empty()) {  // nothing moved: a run is still picked up
      gm_->TapTube(nullptr);
      Idle();
    }
    const size_t moved = gm_->moveHistory.size() > history ? gm_->moveHistory.back().balls.size() : 0;
    if (MendedFault(to, int(moved), out)) return ::testing::AssertionSuccess();
    if (int(moved) != out.blocks)
      return ::testing::AssertionFailure() << "taps " << from << ", " << to << " move " << moved
                                           << " blocks in the game, " << out.blocks << " in the solver";
    if (out.won != Won())
      return ::testing::AssertionFailure() << "taps " << from << ", " << to << (Won() ? " win" : " do not win")
                                           << " in the game only";
    return Same();
  }

  ::testing::AssertionResult Key() {
    const bool game = gm_->FindLockerAndOpen();
    const solver::SolverState before = state_;
    const bool ours = rules_->UseKey(state_) >= 0;
    Count(before);
    Idle();
    if (game != ours) return ::testing::AssertionFailure() << "a key opens a lock in one board only";
    return Same();
  }

  // Every stack: its current layer, which layer, locks, curtain and leaves.
  ::testing::AssertionResult Same() const {
    for (int i = 0; i < board_.StackCount(); ++i) {
      Tube* t = gm_->tubes[size_t(i)];
      const solver::StackCell& c = state_.cells[size_t(i)];
      std::vector<int> game, ours;
      for (const Ball* b : t->ballsInTube()) game.push_back(b->id);
      for (int k = 0; k < c.count; ++k) ours.push_back(solver::packed::At(c.slots, k));
      if (game != ours) return ::testing::AssertionFailure() << "stack " << i << " holds other blocks";
      if (t->idLayerBall != c.layer) return ::testing::AssertionFailure() << "stack " << i << " is on another layer";
      if (t->tubeType == TubeType::Locker && t->lockCount != c.locks)
        return ::testing::AssertionFailure() << "stack " << i << " has other locks";
      if (t->IsCurtainShown() != bool(c.flags & solver::StackCell::kCurtainShown))
        return ::testing::AssertionFailure() << "stack " << i << ": the curtain differs";
      if (t->IsMappleShown() != bool(c.flags & solver::StackCell::kLeavesShown))
        return ::testing::AssertionFailure() << "stack " << i << ": the leaves differ";
      if (t->IsCompleteQuiet() != rules_->StackComplete(state_, i))
        return ::testing::AssertionFailure() << "stack " << i << ": complete in one board only";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  // The two faults the model mends: a run dropped on a curtain stack under leaves goes in
  // in the game, and the game wins while blocks wait in a layer not yet played.
  bool MendedFault(int to, int moved, const solver::MoveOutcome& out) {
    const bool underLeaves = board_.stacks[size_t(to)].kind == TubeType::Curtain && moved > 0 &&
                             out.blocks == 0 && state_.cells[size_t(to)].LeavesShown();
    bool blocksLeft = false;
    for (int i = 0; i < board_.StackCount(); ++i)
      blocksLeft |= board_.stacks[size_t(i)].BlocksAfter(state_.cells[size_t(i)].layer);
    const bool wonTooSoon = Won() && !out.won && blocksLeft;
    parted_ = parted_ || underLeaves || wonTooSoon;
    return parted_;
  }

  void Count(const solver::SolverState& before) {
    for (size_t i = 0; i < state_.cells.size(); ++i) {
      const solver::StackCell &was = before.cells[i], &now = state_.cells[i];
      seen_.layers += now.layer != was.layer;
      seen_.locks += now.locks != was.locks;
      seen_.curtains += (was.flags & ~now.flags & solver::StackCell::kCurtainShown) != 0;
      seen_.leaves += (was.flags & ~now.flags & solver::StackCell::kLeavesShown) != 0;
    }
    seen_.wins += rules_->LevelWon(state_) && !rules_->LevelWon(before);
  }

  void Idle() {
    for (int f = 0; f < 600; ++f) {
      h_.Frames(1);
      if (!Busy()) return;
    }
    ADD_FAILURE() << "the game's board never came to rest";
  }
  // A player who waits: no move, transition or flight runs, and uncovered blocks have
  // lost their covers (a block counts as covered until its cover has faded).
  bool Busy() const {
    if (gm_->isMoving) return true;
    for (const Tube* t : gm_->tubes) {
      if (t->isTransitionLayering || t->isBackingLayer) return true;
      for (const auto& layer : t->ballLayers)
        for (const Ball* b : layer.ballsInTube)
          if (b && (b->IsFlying() || b->IsUncovering())) return true;
    }
    return false;
  }

  testing_support::Harness h_;
  GameManager* gm_ = nullptr;
  solver::SolverBoard board_;
  std::optional<solver::Rules> rules_;
  solver::SolverState state_;
  Seen seen_;
  bool parted_ = false;
};

std::vector<LevelData> Boards() {
  std::vector<LevelData> boards{BuiltInBoardLevel()};
  for (const char* f : {"showcase_moves.json", "showcase_a.json", "showcase_b.json", "board_moves.json"}) {
    auto level = ParseLevelData(board_test::ReadFixture(f), nullptr);
    EXPECT_TRUE(level) << f;
    if (level) boards.push_back(*level);
  }
  for (uint32_t seed = 1; seed <= 3; ++seed) boards.push_back(StandardBoard(5, seed));
  for (uint32_t seed = 1; seed <= 160; ++seed) boards.push_back(RandomSmallBoard(seed));
  return boards;
}

// Random taps, mostly ones that move blocks, some that do not, and key uses now and then.
TEST(SolverModel, RandomTapsLeaveBothBoardsAlike) {
  std::mt19937 rng(11);
  int steps = 0, moves = 0;
  Twin::Seen seen;
  const std::vector<LevelData> boards = Boards();
  for (size_t b = 0; b < boards.size(); ++b) {
    SCOPED_TRACE("board " + std::to_string(b));
    Twin twin(boards[b]);
    ASSERT_TRUE(twin.Same());
    const int n = twin.Board().StackCount();
    for (int step = 0; step < 40 && !twin.Won() && !twin.Parted(); ++step, ++steps) {
      if (rng() % 10 == 0) {
        ASSERT_TRUE(twin.Key()) << "step " << step;
        continue;
      }
      std::vector<std::pair<int, int>> legal;
      for (int from = 0; from < n; ++from)
        for (int to = 0; to < n; ++to)
          if (twin.Rules().MoveSize(twin.State(), from, to) > 0) legal.push_back({from, to});
      std::pair<int, int> taps{int(rng() % n), int(rng() % n)};
      if (!legal.empty() && rng() % 4 != 0) taps = legal[rng() % legal.size()];
      if (twin.Rules().MoveSize(twin.State(), taps.first, taps.second) > 0) ++moves;
      ASSERT_TRUE(twin.Taps(taps.first, taps.second)) << "step " << step;
    }
    seen.layers += twin.Events().layers;
    seen.curtains += twin.Events().curtains;
    seen.leaves += twin.Events().leaves;
    seen.locks += twin.Events().locks;
    seen.wins += twin.Events().wins;
  }
  EXPECT_GT(moves, 1000);
  EXPECT_GT(steps, 3000);
  // The walk met every rule that changes more than the two stacks of a move.
  EXPECT_GT(seen.layers, 30);
  EXPECT_GT(seen.curtains, 5);
  EXPECT_GT(seen.leaves, 10);
  EXPECT_GT(seen.locks, 30);
  EXPECT_GT(seen.wins, 10);
}

// What the solver finds, the game plays to the win, declared on the last move only.
TEST(SolverModel, SolutionsWinInTheGame) {
  std::vector<LevelData> boards{StandardBoard(6, 2), StandardBoard(7, 9)};
  for (uint32_t seed = 1; seed < 120; ++seed) {
    LevelData level = RandomSmallBoard(seed);
    if (std::any_of(level.tubes.begin(), level.tubes.end(),
                    [](const TubeData& t) { return t.tubeType != 0 || t.layers.size() > 1 || t.mappleData; }))
      boards.push_back(level);
  }
  int played = 0;
  for (size_t b = 0; b < boards.size(); ++b) {
    SCOPED_TRACE("board " + std::to_string(b));
    Twin twin(boards[b]);
    solver::SolveOptions options;
    options.shortest = true;
    options.keys = 1;
    const solver::SolveResult r = solver::Solve(twin.Board(), options);
    // Only boards worth playing: winnable, and not in a move or two.
    if (b >= 2 && (r.status != solver::SolveStatus::Solved || r.moves.size() < 3)) continue;
    ASSERT_EQ(r.status, solver::SolveStatus::Solved);
    for (size_t i = 0; i < r.moves.size(); ++i) {
      ASSERT_FALSE(twin.Won()) << "won before move " << i + 1;
      const solver::SolverMove& m = r.moves[i];
      ASSERT_TRUE(m.IsKey() ? twin.Key() : twin.Taps(m.from, m.to)) << "move " << i + 1;
      if (twin.Parted()) break;
    }
    if (twin.Parted()) continue;
    EXPECT_TRUE(twin.Won());
    ++played;
  }
  EXPECT_GE(played, 12);
}

}  // namespace
}  // namespace solver_test
