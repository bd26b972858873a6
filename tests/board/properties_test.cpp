// Two properties over many random taps on varied boards mixing every kind of stack: the
// colours on the board never change, and undoing moves puts every stack back as it was
// (undo never closes locks, covers, curtains or leaves, and those are not compared). The
// taps go through the nodes, as a player's do; whenever the board comes to rest its stacks
// and blocks show exactly the model's position.
#include <map>
#include <set>
#include <random>

#include "board/model/packed_layer.h"
#include "board_fixture.h"

namespace board_test {
namespace {

// A random board: 3 to 9 stacks, ordinary ones among every other kind, 1 to 3 layers mostly
// well filled, a few colours, leaves now and then, and an empty stack or two to play with.
LevelData RandomLevel(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  LevelData level;
  level.levelNumber = 50;
  std::vector<int> colours;
  for (int c = pick(2, 4); c > 0; --c) colours.push_back(pick(0, 13));
  auto colour = [&] { return colours[size_t(pick(0, int(colours.size()) - 1))]; };
  const int stacks = pick(3, 9);
  for (int i = 0; i < stacks; ++i) {
    TubeData t;
    t.tubeType = pick(0, 2) == 0 ? 0 : pick(0, kTubeTypeCount - 1);
    t.maxBallCapacity = pick(0, 5) == 0 ? pick(1, 2) : pick(3, 5);
    t.mappleData = pick(0, 9) == 0 ? 1 : 0;
    const bool emptyStack = pick(0, 5) == 0;
    std::string allowed;
    for (int l = pick(1, 3); l > 0; --l) {
      LayerData layer;
      const int fill = emptyStack || pick(0, 4) == 0 ? 0 : pick(t.maxBallCapacity / 2, t.maxBallCapacity);
      for (int k = 0; k < fill; ++k) layer.ballIds.push_back(colour());
      t.layers.push_back(layer);
      const int wanted = (t.tubeType == 4 || pick(0, 1) == 0) ? colour() : -1;
      allowed += (allowed.empty() ? "" : ",") + std::to_string(wanted);
    }
    if (t.tubeType == 4 || t.tubeType == 7 || t.tubeType == 8) t.allowedData = allowed;
    if (t.tubeType == 9) t.allowedBallId = colour();
    level.tubes.push_back(t);
  }
  return level;
}

class BoardProperties : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 30;  // the rules do not depend on the frame rate

  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error && errors_.size() < 5) errors_.emplace_back(text);
    });
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderrEnabled(true);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }

  void Load(testing_support::Harness& h, const LevelData& level) {
    RegisterBoardScene(h.Engine().Scenes(), level);
    h.LoadScene("Board");
    gm = GameManager::Instance;
  }
  void Step(testing_support::Harness& h, int frames) {
    for (int i = 0; i < frames; ++i) {
      h.Engine().Input().BeginFrame();
      h.Engine().Frame(kStep);
    }
  }
  bool Busy() {
    if (gm->isMoving) return true;
    for (Tube* t : gm->tubes)
      if (t->isTransitionLayering) return true;
    return false;
  }
  void Settle(testing_support::Harness& h) {
    for (int f = 0; f < 300 && Busy(); ++f) Step(h, 1);
    ASSERT_FALSE(Busy());
  }

  // One random thing a player does, then a random pause: none, a few frames, or until the
  // board is at rest. Taps land during moves and transitions too (and are refused there).
  void RandomAction(testing_support::Harness& h, std::mt19937& rng, bool withBack) {
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
    if (roll < 72) {
      size_t idx = std::uniform_int_distribution<size_t>(0, gm->tubes.size() - 1)(rng);
      if (roll < 55) idx = gm->selectedBalls.empty() ? LikelySource(rng, idx) : LikelyDestination(rng, idx);
      gm->TapTube(gm->tubes[idx]);
    } else if (roll < 78) {
      gm->TapTube(nullptr);
    } else if (roll < 85) {
      gm->FindLockerAndOpen();
    } else if (roll < 92) {
      gm->OpenHidden();
    } else if (withBack) {
      gm->UndoLastMove();
    }
    // A won board takes no more taps; these boards go on being played regardless.
    gm->mGameState = GameState::Play;
    const int pause = std::uniform_int_distribution<int>(0, 9)(rng);
    if (pause < 5) {
      Settle(h);
      ASSERT_TRUE(NodesShowTheModel());
    } else {
      Step(h, pause - 5);
    }
  }

  // At rest, every stack shows the model's cell: the blocks of its current layer, which
  // layer that is, the locks left, the curtain and the leaves, and its covers (bar one still
  // fading off).
  ::testing::AssertionResult NodesShowTheModel() {
    const board::Board& position = gm->Position();
    for (size_t i = 0; i < gm->tubes.size(); ++i) {
      Tube* t = gm->tubes[i];
      const board::StackCell& c = position.cells.at(i);
      std::vector<int> shown, model;
      for (const Ball* b : t->ballsInTube()) shown.push_back(b->id);
      for (int k = 0; k < c.count; ++k) model.push_back(board::packed::At(c.slots, k));
      auto fail = [&](const char* what) { return ::testing::AssertionFailure() << "stack " << i << ": " << what; };
      if (shown != model) return fail("shows other blocks");
      if (t->idLayerBall != c.layer) return fail("shows another layer");
      if (t->tubeType == TubeType::Locker && t->lockCount != c.locks) return fail("shows other locks");
      if (t->sprCurtain && t->tubeType == TubeType::Curtain && t->sprCurtain->ActiveSelf() != c.CurtainShown())
        return fail("shows its curtain otherwise");
      if (t->mappleData == 1 && t->mappleHolder->ActiveSelf() != c.LeavesShown()) return fail("shows its leaves otherwise");
      for (int k = 0; k < c.count; ++k) {
        const Ball* b = t->ballsInTube()[size_t(k)];
        if (b->IsCovered() && !b->IsUncovering() && !c.Covered(k)) return fail("shows a cover the model took off");
        if (!b->IsCovered() && c.Covered(k)) return fail("shows no cover where the model has one");
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Most taps go where they do something (a stack with blocks to pick up, a stack the run
  // fits on), so that a good share of them are moves; the others are anywhere.
  size_t LikelySource(std::mt19937& rng, size_t fallback) {
    std::vector<size_t> filled;
    for (size_t i = 0; i < gm->tubes.size(); ++i) {
      Tube* t = gm->tubes[i];
      if (!t->ballsInTube().empty() && t->tubeType != TubeType::Ice && !t->IsMappleShown() && !t->IsCurtainShown())
        filled.push_back(i);
    }
    if (filled.empty()) return fallback;
    return filled[std::uniform_int_distribution<size_t>(0, filled.size() - 1)(rng)];
  }
  size_t LikelyDestination(std::mt19937& rng, size_t fallback) {
    std::vector<size_t> fits;
    const int colour = gm->selectedBalls.front()->id;
    for (size_t i = 0; i < gm->tubes.size(); ++i) {
      Tube* t = gm->tubes[i];
      auto& balls = t->ballsInTube();
      const bool room = int32_t(balls.size()) < t->GetMaxBallCapacity();
      if (room && (balls.empty() || balls.back()->id == colour)) fits.push_back(i);
    }
    if (fits.empty()) return fallback;
    return fits[std::uniform_int_distribution<size_t>(0, fits.size() - 1)(rng)];
  }

  std::map<int, int> Colours() {
    std::map<int, int> count;
    for (Tube* t : gm->tubes)
      for (const auto& layer : t->ballLayers)
        for (const Ball* b : layer.ballsInTube) ++count[b->id];
    return count;
  }
  size_t DistinctBlocks() {
    std::set<const Ball*> seen;
    size_t total = 0;
    for (Tube* t : gm->tubes)
      for (const auto& layer : t->ballLayers)
        for (const Ball* b : layer.ballsInTube) {
          seen.insert(b);
          ++total;
        }
    return seen.size() == total ? total : 0;
  }

  struct StackState {
    int32_t layer;
    std::vector<std::vector<Ball*>> layers;
    bool operator==(const StackState&) const = default;
  };
  std::vector<StackState> Snapshot() {
    std::vector<StackState> out;
    for (Tube* t : gm->tubes) {
      StackState s{t->idLayerBall, {}};
      for (const auto& layer : t->ballLayers) s.layers.push_back(layer.ballsInTube);
      out.push_back(std::move(s));
    }
    return out;
  }

  GameManager* gm = nullptr;
  std::vector<std::string> errors_;
  int sink_ = 0;
};

TEST_F(BoardProperties, TheColoursOnTheBoardNeverChange) {
  std::mt19937 rng(20241126);
  int taps = 0;
  for (int board = 0; board < 60 && !HasFailure(); ++board) {
    testing_support::Harness h;
    Load(h, RandomLevel(rng));
    const auto colours = Colours();
    const size_t blocks = DistinctBlocks();
    for (int i = 0; i < 260 && !HasFailure(); ++i, ++taps) {
      RandomAction(h, rng, true);
      ASSERT_EQ(Colours(), colours) << "board " << board << ", action " << i;
      ASSERT_EQ(DistinctBlocks(), blocks) << "every block in exactly one layer";
    }
  }
  EXPECT_GE(taps, 10000);
}

TEST_F(BoardProperties, UndoingMovesRestoresEveryStack) {
  std::mt19937 rng(7);
  int taps = 0, undone = 0;
  for (int board = 0; board < 60 && !HasFailure(); ++board) {
    testing_support::Harness h;
    Load(h, RandomLevel(rng));
    for (int round = 0; round < 4 && !HasFailure(); ++round) {
      // Some moves stay; the moves after the snapshot are all taken back.
      Settle(h);
      const auto before = Snapshot();
      const size_t kept = gm->moveHistory.size();
      for (int i = 0; i < 65; ++i, ++taps) RandomAction(h, rng, false);
      Settle(h);
      undone += int(gm->moveHistory.size() - kept);
      while (gm->moveHistory.size() > kept) {
        ASSERT_TRUE(gm->UndoLastMove());
        Settle(h);
        ASSERT_TRUE(NodesShowTheModel()) << "board " << board << ", round " << round;
      }
      ASSERT_TRUE(Snapshot() == before) << "board " << board << ", round " << round;
    }
  }
  EXPECT_GE(taps, 10000);
  EXPECT_GE(undone, 1000) << "the taps should make plenty of moves to take back";
}

}  // namespace
}  // namespace board_test
