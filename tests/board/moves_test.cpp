// Picking up, dropping back and moving: a table of taps on one board and what they leave
// behind, the timings of a move, and the win test.
#include "board_fixture.h"
#include "engine/audio.h"
#include "engine/time.h"
#include "framework/sound_manager.h"

namespace board_test {
namespace {

constexpr int kEmpty = -1;  // a tap on empty space

struct TapCase {
  const char* what;
  std::vector<int> taps;
  // Expected current layers (file colour ids) of the stacks that change or must not.
  std::vector<std::pair<int, std::vector<int>>> stacks;
  std::vector<int> selected;  // file colour ids, top first
  size_t history;
};

class MovesTest : public BoardTest {};

TEST_F(MovesTest, TapsOnTheMovesBoard) {
  const TapCase cases[] = {
      {"a run of 3 onto 2 free slots of its colour moves 2", {0, 1}, {{0, {1, 0}}, {1, {2, 0, 0, 0}}}, {}, 1},
      {"a stack whose top differs takes nothing and its run is picked up", {0, 2}, {{0, {1, 0, 0, 0}}, {2, {3, 1}}},
       {1}, 0},
      {"5 onto an empty 4-slot stack moves 4", {7, 3}, {{7, {0}}, {3, {0, 0, 0, 0}}}, {}, 1},
      {"the same stack twice drops the run", {0, 0}, {{0, {1, 0, 0, 0}}}, {}, 0},
      {"a complete stack gives nothing", {4}, {{4, {2, 2, 2, 2}}}, {}, 0},
      {"a spawner swaps the run for its own", {0, 5}, {{0, {1, 0, 0, 0}}, {5, {1, 1}}}, {1, 1}, 0},
      {"a hidden stack gives only its uncovered run", {6}, {}, {0, 0}, 0},
      {"empty space drops the run", {0, kEmpty}, {{0, {1, 0, 0, 0}}}, {}, 0},
      {"empty space with nothing picked up does nothing", {kEmpty}, {}, {}, 0},
      {"a closed curtain ignores the tap and keeps the run", {0, 8}, {{8, {}}}, {0, 0, 0}, 0},
      {"an ice stack gives nothing", {9}, {{9, {1}}}, {}, 0},
      {"leaves keep the run picked up", {2, 10}, {{10, {}}}, {1}, 0},
      {"a run can be moved in two goes", {0, 1, 0, 3}, {{0, {1}}, {1, {2, 0, 0, 0}}, {3, {0}}}, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::Harness fresh;
    auto level = ParseLevelData(ReadFixture("board_moves.json"), nullptr);
    ASSERT_TRUE(level);
    RegisterBoardScene(fresh.Engine().Scenes(), *level);
    fresh.LoadScene("Board");
    GameManager* g = GameManager::Instance;
    for (int tap : c.taps) {
      g->TapTube(tap == kEmpty ? nullptr : g->tubes[size_t(tap)]);
      for (int f = 0; f < 120 && g->isMoving; ++f) fresh.Frames(1);
      fresh.Frames(1);
    }
    for (const auto& [index, ids] : c.stacks) EXPECT_EQ(Ids(g->tubes[size_t(index)]->ballsInTube()), File(ids));
    EXPECT_EQ(Ids(g->selectedBalls), File(c.selected));
    EXPECT_EQ(g->moveHistory.size(), c.history);
  }
}

TEST_F(MovesTest, APartialMoveRecordsOnlyTheBlocksThatMove) {
  LoadFile("board_moves.json");
  std::vector<Ball*> run(T(0)->ballsInTube().rbegin(), T(0)->ballsInTube().rbegin() + 3);
  Tap(0);
  EXPECT_EQ(gm->selectedBalls, run);
  Tap(1);
  ASSERT_EQ(gm->moveHistory.size(), 1u);
  const auto& m = gm->moveHistory.back();
  EXPECT_EQ(m.balls, (std::vector<Ball*>{run[0], run[1]}));
  EXPECT_EQ(m.sourceTube, T(0));
  EXPECT_EQ(m.destinationTube, T(1));
  Idle();
  // The block that stayed is back in its slot; the movers rest in theirs.
  EXPECT_EQ(run[2]->WorldPosition(), T(0)->GetBallPosition(1));
  EXPECT_EQ(run[0]->WorldPosition(), T(1)->GetBallPosition(2));
  EXPECT_EQ(run[1]->WorldPosition(), T(1)->GetBallPosition(3));
}

// The times the blocks of one move leave and land, and when taps are taken again.
struct MoveTimeline {
  std::vector<double> leave, land;
  double tapsBack = -1;
};

MoveTimeline TimeAMove(testing_support::Harness& h, GameManager* g, int from, int to) {
  g->TapTube(g->tubes[size_t(from)]);
  std::vector<Ball*> run = g->selectedBalls;
  const double start = engine::Time::time();
  MoveTimeline tl;
  tl.leave.assign(run.size(), -1);
  tl.land.assign(run.size(), -1);
  g->TapTube(g->tubes[size_t(to)]);  // the first block leaves at once
  for (int f = 0; f < 200; ++f) {
    const double now = engine::Time::time() - start;
    for (size_t i = 0; i < run.size(); ++i) {
      if (tl.leave[i] < 0 && run[i]->IsFlying()) tl.leave[i] = now;
      if (tl.leave[i] >= 0 && tl.land[i] < 0 && !run[i]->IsFlying()) tl.land[i] = now;
    }
    if (tl.tapsBack < 0 && g->AcceptsTaps()) tl.tapsBack = now;
    h.Frames(1);
  }
  return tl;
}

TEST_F(MovesTest, AThreeBlockMoveLandsItsLastBlockATenthAfterTheFirstLeavesPlusItsFlight) {
  Load(R"({"levelNumber":9,"tubes":[{"layers":[{"ballIds":[1,0,0,0]}]},{"maxBallCapacity":6,"layers":[{"ballIds":[]}]}]})");
  MoveTimeline tl = TimeAMove(h, gm, 0, 1);
  const double frame = testing_support::Harness::kStep;
  ASSERT_EQ(tl.leave.size(), 3u);
  EXPECT_NEAR(tl.leave[0], 0, 1e-9);
  EXPECT_NEAR(tl.leave[1] - tl.leave[0], 0.05, frame + 1e-6);
  EXPECT_NEAR(tl.leave[2] - tl.leave[0], 0.10, frame + 1e-6);
  for (size_t i = 0; i < 3; ++i) {
    const double flight = tl.land[i] - tl.leave[i];
    EXPECT_GT(flight, 0);
    EXPECT_LE(flight, 0.6 + 4 * frame) << "three legs of at most 0.2 s";
  }
  // Taps come back 0.2 s after the last block's own 0.05 s wait.
  EXPECT_NEAR(tl.tapsBack, 0.10 + 0.05 + 0.2, 2 * frame);
}

TEST_F(MovesTest, TapsAreRefusedWhileAMoveRuns) {
  LoadFile("board_moves.json");
  Tap(0);
  Tap(3);
  EXPECT_TRUE(gm->isMoving);
  EXPECT_FALSE(gm->TapTube(T(2)));
  EXPECT_TRUE(gm->selectedBalls.empty());
  Idle();
  EXPECT_TRUE(gm->TapTube(T(2)));
}

TEST_F(MovesTest, ALayerTransitionBlocksTapsOnItsStackForItsWholeLength) {
  // Stack 1 finishes its first layer with the move and has a second one to show.
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[1,0]}]},
    {"tubeType":3,"layers":[{"ballIds":[0,0,0]},{"ballIds":[2,2,2,1]}]},
    {"layers":[{"ballIds":[]}]}]})");
  Tap(0);
  Tap(1);
  for (int f = 0; f < 30 && !T(1)->isTransitionLayering; ++f) h.Frames(1);
  ASSERT_TRUE(T(1)->isTransitionLayering);
  const double start = engine::Time::time();
  double refusedUntil = 0;
  while (T(1)->isTransitionLayering && engine::Time::time() - start < 5) {
    if (!gm->isMoving) {
      EXPECT_FALSE(gm->TapTube(T(1)));
      refusedUntil = engine::Time::time() - start;
    }
    h.Frames(1);
  }
  // 0.5 s, 0.1 s per finished block, and the restore's 0.1 s per block (4 blocks).
  EXPECT_NEAR(engine::Time::time() - start, 0.5 + 0.4 + 0.4, 3 * testing_support::Harness::kStep);
  EXPECT_GT(refusedUntil, 1.0);
  EXPECT_EQ(T(1)->idLayerBall, 1);
  EXPECT_EQ(Current(1), File({2, 2, 2, 1}));
  EXPECT_FALSE(T(1)->ballLayers[0].ballsInTube[0]->ActiveSelf());
  EXPECT_TRUE(gm->TapTube(T(1)));
  EXPECT_EQ(Selected(), File({1}));
}

TEST_F(MovesTest, OnABoardOfPlainStacksAFinishedStackStillBowsOut) {
  // Nothing on this board has a second layer, leaves or a curtain, and a one-slot stack
  // holding its block is sorted and full too, though it never counts as complete.
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[1,0]}]},
    {"layers":[{"ballIds":[0,0,0]}]},
    {"maxBallCapacity":1,"layers":[{"ballIds":[]}]},
    {"layers":[{"ballIds":[2,1]}]}]})");
  for (const auto& [from, to] : {std::pair{0, 1}, std::pair{3, 2}}) {
    Tap(from);
    Tap(to);
    for (int f = 0; f < 30 && !T(to)->isTransitionLayering; ++f) h.Frames(1);
    EXPECT_TRUE(T(to)->isTransitionLayering) << to;
    Idle();
    h.RunFor(0.4);  // the sorted look fades in once the last block has bowed
    EXPECT_NEAR(T(to)->mVisualSorted->color.a, 1.f, 1e-3) << to;
  }
  EXPECT_TRUE(T(1)->IsTubeFullyComplete());
  EXPECT_FALSE(T(2)->IsTubeFullyComplete());
}

TEST_F(MovesTest, EveryMovePlayedIsHeardOnceWhoeverPlayedIt) {
  LoadFile("board_every_kind.json");
  std::vector<std::string> heard;
  gm->onMovePlayed = [&](const board::Move& m) { heard.push_back(board::FormatMove(m)); };
  Move(5, 1);                    // the Hidden stack's top run into the empty storage
  Move(0, 0);                    // picked up and dropped back: no move
  EXPECT_TRUE(gm->FindLockerAndOpen());
  EXPECT_TRUE(gm->OpenHidden());
  EXPECT_EQ(gm->PlayMove(board::Move::Undo()).status, GameManager::PlayReply::Status::Played);
  Idle();
  EXPECT_FALSE(gm->UndoLastMove());  // nothing left: not a move
  // A whole move that would move nothing is refused before its taps: nothing is picked up.
  const GameManager::PlayReply refused = gm->PlayMove(board::Move::Pour(0, 5));
  EXPECT_EQ(refused.status, GameManager::PlayReply::Status::Refused);
  EXPECT_EQ(refused.why, "stack 5 takes nothing from stack 0");
  EXPECT_TRUE(gm->selectedBalls.empty());
  EXPECT_EQ(heard, (std::vector<std::string>{"5>1", "key", "hidden", "undo"}));
}

TEST_F(MovesTest, AShortStackStaysOutOfPlayUntilItsNextLayerIsIn) {
  // Two slots restore in 0.2 s while the reloader takes 0.35 s to bring the next layer.
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[1,0]}]},
    {"tubeType":3,"maxBallCapacity":2,"layers":[{"ballIds":[0]},{"ballIds":[2,2]}]},
    {"layers":[{"ballIds":[]}]}]})");
  Tap(0);
  Tap(1);
  for (int f = 0; f < 30 && !T(1)->isTransitionLayering; ++f) h.Frames(1);
  ASSERT_TRUE(T(1)->isTransitionLayering);
  while (T(1)->isTransitionLayering) {
    EXPECT_EQ(T(1)->idLayerBall, 0) << "the finished layer is still current while taps are off";
    h.Frames(1);
    if (T(1)->idLayerBall == 1) break;
  }
  h.Frames(1);
  EXPECT_FALSE(T(1)->isTransitionLayering);
  EXPECT_EQ(T(1)->idLayerBall, 1) << "taps come back only once the next layer is in";
}

TEST_F(MovesTest, TapsThroughTheScreenReachTheStackUnderThePointer) {
  LoadFile("board_moves.json");
  ASSERT_TRUE(h.TapTube(0));
  EXPECT_EQ(Selected(), File({0, 0, 0}));
  ASSERT_TRUE(h.TapTube(3));
  Idle();
  EXPECT_EQ(Current(3), File({0, 0, 0}));
  h.TapScreen({2, 2});  // a corner far from every stack: nothing to drop, nothing happens
  EXPECT_TRUE(gm->selectedBalls.empty());
}

TEST_F(MovesTest, ALevelWhoseOnlyUnfinishedStackIsALockerIsWon) {
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[0,0,0]}]},
    {"layers":[{"ballIds":[0]}]},
    {"tubeType":6,"layers":[{"ballIds":[]}]}]})");
  Move(1, 0);
  EXPECT_EQ(gm->mGameState, GameState::Wait);
  EXPECT_TRUE(log.Contains("Board won: level 9"));
  EXPECT_FALSE(gm->TapTube(T(0)));
}

TEST_F(MovesTest, AStorageStillHoldingABlockKeepsTheLevelOpen) {
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[0,0,0]}]},
    {"layers":[{"ballIds":[0,1]}]},
    {"tubeType":1,"layers":[{"ballIds":[]}]},
    {"layers":[{"ballIds":[1,1,1]}]}]})");
  Move(1, 2);  // the 1 goes into storage
  Move(1, 0);  // stack 0 complete; storage still holds a block
  EXPECT_EQ(gm->mGameState, GameState::Play);
  Move(2, 3);
  EXPECT_EQ(gm->mGameState, GameState::Wait);
  EXPECT_EQ(log.Count("Board won"), 1);
}

TEST_F(MovesTest, ATutorialLevelTakesOnlyItsForcedStack) {
  Load(R"({"levelNumber":1,"tubes":[{"layers":[{"ballIds":[0,1]}]},{"layers":[{"ballIds":[1]}]}]})");
  ASSERT_TRUE(gm->_IsTutorial);
  gm->mForceTube = 1;
  gm->forceWait = true;
  EXPECT_FALSE(gm->TapTube(T(0)));
  EXPECT_TRUE(gm->forceWait);
  EXPECT_TRUE(gm->TapTube(T(1)));
  EXPECT_FALSE(gm->forceWait);
  EXPECT_FALSE(gm->TapTube(nullptr)) << "empty space is ignored too while a stack is forced";
  EXPECT_EQ(Selected(), File({1}));
  // The lesson's markers: stack 0 has the colour on top and room.
  EXPECT_TRUE(T(0)->objPlaceable->ActiveSelf());
  EXPECT_FALSE(T(0)->objNotPlace->ActiveSelf());
  gm->mForceTube = -1;
  gm->TapTube(nullptr);
  EXPECT_FALSE(T(0)->objPlaceable->ActiveSelf());
}

TEST_F(MovesTest, TheLessonMarkersSayWhatTheRulesSay) {
  // Stack 0's run of two 0s is picked up; every other stack is marked as a pour onto it would
  // go. Curtains, leaves, spawners and required colours turn away a run whose colour is on top.
  Load(R"({"levelNumber":1,"tubes":[
    {"layers":[{"ballIds":[1,0,0]}]},
    {"layers":[{"ballIds":[]}]},
    {"layers":[{"ballIds":[1]}]},
    {"layers":[{"ballIds":[0]}]},
    {"maxBallCapacity":2,"layers":[{"ballIds":[0,0]}]},
    {"tubeType":9,"allowedBallId":3,"layers":[{"ballIds":[]}]},
    {"mappleData":1,"layers":[{"ballIds":[0]}]},
    {"tubeType":2,"layers":[{"ballIds":[0]}]},
    {"tubeType":4,"allowedData":"1","layers":[{"ballIds":[]}]},
    {"tubeType":4,"allowedData":"0","layers":[{"ballIds":[]}]}]})");
  ASSERT_TRUE(gm->_IsTutorial);
  // A full stack of the run's colour keeps what it showed.
  T(4)->objPlaceable->SetActive(true);
  const struct {
    int stack;
    bool can, cannot;
    const char* what;
  } cases[] = {
      {1, true, false, "an empty stack"},
      {2, false, true, "another colour on top"},
      {3, true, false, "its colour on top, with room"},
      {4, true, false, "full of its colour: unchanged"},
      {5, false, true, "a closed curtain"},
      {6, false, true, "leaves over its colour"},
      {7, false, true, "a spawner"},
      {8, false, true, "a stack that asks for another colour"},
      {9, true, false, "a stack that asks for its colour"},
  };
  ASSERT_TRUE(Tap(0));
  ASSERT_EQ(Selected(), File({0, 0}));
  for (const auto& c : cases) {
    EXPECT_EQ(T(c.stack)->objPlaceable->ActiveSelf(), c.can) << c.what;
    EXPECT_EQ(T(c.stack)->objNotPlace->ActiveSelf(), c.cannot) << c.what;
    const bool pours = gm->BoardRules()->Movable(gm->Position(), 0, 2, gm->HeldRun().color, c.stack) > 0;
    if (c.stack != 4) {
      EXPECT_EQ(pours, c.can) << c.what << ": the marker and the move disagree";
    }
  }
  TapEmpty();
  for (const auto& c : cases) {
    EXPECT_FALSE(T(c.stack)->objPlaceable->ActiveSelf() || T(c.stack)->objNotPlace->ActiveSelf()) << c.what;
  }
}

TEST_F(MovesTest, TheGateKeepsTapsOffTheBoard) {
  LoadFile("board_moves.json");
  gm->mGameState = GameState::Wait;
  EXPECT_FALSE(gm->TapTube(T(0)));
  gm->mGameState = GameState::Play;
  gm->forceBooster = true;
  EXPECT_FALSE(gm->TapTube(T(0)));
  gm->forceBooster = false;
  EXPECT_TRUE(gm->TapTube(T(0)));
  EXPECT_TRUE(gm->mStarted);
}

// Remembers which clips were started, in order.
class RecordingDevice : public engine::AudioDevice {
 public:
  explicit RecordingDevice(std::vector<std::string>* played) : played_(played) {}
  int CreateVoice() override { return voices_++; }
  void Play(int, const engine::ClipRef& clip, bool, float) override { Record(clip); }
  void PlayOneShot(int, const engine::ClipRef& clip, float) override { Record(clip); }
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  bool IsPlaying(int) const override { return false; }

 private:
  void Record(const engine::ClipRef& clip) {
    if (clip) played_->push_back(clip->name);
  }
  std::vector<std::string>* played_;
  int voices_ = 0;
};

TEST_F(MovesTest, PickingUpTicksOncePerBlockAndOnlyEmptySpaceDropsWithASound) {
  std::vector<std::string> played;
  engine::Audio audio(std::make_unique<RecordingDevice>(&played));
  LoadFile("board_moves.json");
  auto* sounds = h.Engine().Scenes().ActiveScene()->AddRoot<GM_SoundManager>();
  sounds->mainAudio = audio.CreateChannel();
  sounds->poolSounds = {audio.CreateChannel(), audio.CreateChannel()};
  for (auto [name, clip] : {std::pair{SoundName::TouchHandle, "tick"}, std::pair{SoundName::TouchHandle2, "drop"}})
    sounds->soundsData.sounds.push_back({name, std::make_shared<engine::AudioClip>(engine::AudioClip{clip, {0}})});
  auto count = [&](const char* clip) { return std::count(played.begin(), played.end(), std::string(clip)); };

  Tap(0);
  h.RunFor(0.2);
  EXPECT_EQ(count("tick"), 3) << "a run of three, 0.05 s apart";
  Tap(0);
  EXPECT_EQ(count("drop"), 0) << "the same stack drops the run silently";
  Tap(0);
  TapEmpty();
  EXPECT_EQ(count("drop"), 1);
}

}  // namespace
}  // namespace board_test
