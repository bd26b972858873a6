// The play helps on the real board of a player's run: the dead-end notice and its Rewind,
// hints followed tap by tap to the win, the won board's replay kept on disk, and the best
// solution played on the board again without paying twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "board/level/best_moves.h"
#include "board/level_result.h"
#include "engine/files.h"
#include "engine/input.h"
#include "screens/game/dead_end_notice.h"
#include "screens/game/play_assist.h"
#include "screens/game/popup_victory.h"
#include "screens/game/position_watch.h"
#include "screens/game/replay_files.h"
#include "screens/game_fixture.h"
#include "screens/play_support.h"
#include "tools/solver/position_settle.h"

namespace game_test {
namespace {

class Assist : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PlayAssist::waitForAnswers = true;
  }
  void TearDown() override {
    PlayAssist::waitForAnswers = false;
    GameTest::TearDown();
  }

  // The level's board up, its banner gone, and the first answer in.
  void Open(int32_t level) {
    StartAt(level);
    h->RunFor(4.5);
    ASSERT_NE(A(), nullptr);
    ASSERT_TRUE(A()->Latest());
  }
  PlayAssist* A() { return PlayAssist::Instance(); }

  // A move as the player makes it: two taps, then the blocks land.
  void Play(const board::Move& m) {
    switch (m.kind) {
      case board::MoveKind::Pour:
        ASSERT_TRUE(h->TapTube(m.from));
        h->Frames(2);
        ASSERT_TRUE(h->TapTube(m.to));
        break;
      case board::MoveKind::Key: ASSERT_TRUE(h->TapButton("btnKey")); break;
      case board::MoveKind::Hidden: ASSERT_TRUE(h->TapButton("btnHidden")); break;
      case board::MoveKind::Undo: ASSERT_TRUE(h->TapButton("btnBack")); break;
    }
    h->RunFor(0.8);
  }

  // The board as the assist sees it, rebuilt on its own from the game's level.
  solver::SolverBoard RulesBoard() {
    solver::BoardSetup setup;
    for (Tube* t : Gm().tubes) setup.stackHeights.push_back(t->WorldPosition().y);
    auto board = solver::SolverBoard::Build(Gm().levelData, setup, nullptr);
    EXPECT_TRUE(board);
    return board ? *board : solver::SolverBoard{};
  }

  // Random moves on the rules until the level cannot be finished (none held keys).
  std::vector<board::Move> WalkIntoADeadEnd(const solver::SolverBoard& board) {
    const solver::Rules rules(board);
    for (uint32_t seed = 1; seed < 200; ++seed) {
      std::mt19937 rng(seed);
      std::vector<board::Move> moves;
      int pastDeadEnd = 0;
      for (int step = 0; step < 40; ++step) {
        const solver::ReplayedPosition at = solver::ReplayPosition(board, moves);
        std::vector<board::Move> options;
        for (int f = 0; f < board.StackCount(); ++f)
          for (int t = 0; t < board.StackCount(); ++t)
            if (f != t && rules.MoveSize(at.state, f, t) > 0) options.push_back(board::Move::Pour(f, t));
        if (options.empty()) break;
        moves.push_back(options[rng() % options.size()]);
        const solver::Settlement s = solver::Settle(board, moves, {});
        if (s.verdict == solver::Verdict::Won) break;
        // A few moves past the dead end, so that Rewind has more than one to take back.
        if (s.verdict == solver::Verdict::CannotFinish && ++pastDeadEnd == 3) {
          if (solver::RewindDepth(board, moves, {}) > 1) return moves;
          break;
        }
      }
    }
    ADD_FAILURE() << "no dead end found";
    return {};
  }
};

TEST_F(Assist, ADeadEndShowsTheNoticeAndRewindLandsWhereTheLevelCanBeFinished) {
  Open(40);  // Level_41: a spawner among seven stacks
  User().mNumBoosterKey = 0;
  const solver::SolverBoard board = RulesBoard();
  const std::vector<board::Move> walk = WalkIntoADeadEnd(board);
  ASSERT_FALSE(walk.empty());
  // The notice shows exactly on the positions that cannot be finished.
  for (size_t i = 0; i < walk.size(); ++i) {
    SCOPED_TRACE("move " + std::to_string(i + 1) + " " + board::FormatMove(walk[i]));
    Play(walk[i]);
    const std::vector<board::Move> sofar(walk.begin(), walk.begin() + std::ptrdiff_t(i + 1));
    EXPECT_EQ(A()->Notice()->Shown(), solver::Settle(board, sofar, {}).verdict == solver::Verdict::CannotFinish);
  }
  EXPECT_EQ(A()->Moves(), walk) << "the board took other moves than were tapped";
  EXPECT_FALSE(log.Contains("PlayAssist:")) << "the replay parted from the board's position";
  ASSERT_TRUE(A()->Latest());
  EXPECT_EQ(A()->Latest()->settled.verdict, solver::Verdict::CannotFinish);
  EXPECT_TRUE(A()->Notice()->Shown());

  // Rewind costs one Back booster however many moves it takes back.
  User().mNumBoosterBack = 2;
  const int depth = A()->Latest()->rewindDepth.value_or(0);
  ASSERT_GT(depth, 1);
  ASSERT_TRUE(h->TapButton("btnRewind"));
  h->RunFor(0.3 + 0.8 * depth);
  EXPECT_EQ(User().mNumBoosterBack, 1);
  EXPECT_FALSE(A()->Notice()->Shown());
  ASSERT_EQ(A()->Moves().size(), walk.size() + size_t(depth));
  EXPECT_EQ(Gm().moveHistory.size(), walk.size() - size_t(depth)) << "the board took back the same moves";
  const solver::Settlement landed = solver::Settle(board, A()->Moves(), {});
  EXPECT_EQ(landed.verdict, solver::Verdict::Finishable);
  ASSERT_TRUE(A()->Latest());
  EXPECT_EQ(A()->Latest()->settled.verdict, solver::Verdict::Finishable);
}

// The dead end is told as soon as it is proved; where Rewind lands comes after, as a second
// answer to the same question, and a newer question drops it.
TEST_F(Assist, TheDeadEndIsAnsweredBeforeItsRewindDepthIsFound) {
  Open(40);
  const solver::SolverBoard board = RulesBoard();
  const std::vector<board::Move> walk = WalkIntoADeadEnd(board);
  ASSERT_FALSE(walk.empty());
  std::vector<PositionWatch::Answer> answers;
  PositionWatch watch([&](PositionWatch::Answer a) { answers.push_back(std::move(a)); });
  PositionWatch::Question q;
  q.board = std::make_shared<const solver::SolverBoard>(board);
  q.moves = walk;
  q.findRewind = true;
  const uint64_t asked = watch.Ask(q);
  watch.WaitIdle();
  h->Frames(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].question, asked);
  EXPECT_EQ(answers[0].settled.verdict, solver::Verdict::CannotFinish);
  EXPECT_TRUE(answers[0].rewindPending);
  EXPECT_FALSE(answers[0].rewindDepth);
  EXPECT_EQ(answers[1].question, asked);
  EXPECT_FALSE(answers[1].rewindPending);
  EXPECT_EQ(answers[1].rewindDepth, solver::RewindDepth(board, walk, {}));

  // Without a wish for Rewind one answer is all; a newer question drops the older's answers.
  answers.clear();
  q.findRewind = false;
  const uint64_t plain = watch.Ask(q);
  watch.WaitIdle();
  h->Frames(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].question, plain);
  EXPECT_FALSE(answers[0].rewindPending);
  answers.clear();
  q.findRewind = true;
  watch.Ask(q);
  const uint64_t newer = watch.Ask(q);
  watch.WaitIdle();
  h->Frames(1);
  ASSERT_EQ(answers.size(), 2u);
  for (const PositionWatch::Answer& a : answers) EXPECT_EQ(a.question, newer);
}

TEST_F(Assist, WithNoticesOffADeadEndShowsNothingUntilAHintIsAsked) {
  Open(40);
  User().mNumBoosterKey = 0;
  PlayAssist::SetNoticesOn(false);
  const std::vector<board::Move> walk = WalkIntoADeadEnd(RulesBoard());
  for (const board::Move& m : walk) Play(m);
  ASSERT_EQ(A()->Latest()->settled.verdict, solver::Verdict::CannotFinish);
  EXPECT_FALSE(A()->Notice()->Shown());
  h->PressKey('/');
  h->Frames(2);
  EXPECT_TRUE(A()->Notice()->Shown()) << "a hint asked at a dead end answers with the notice";
  PlayAssist::SetNoticesOn(true);
}

TEST_F(Assist, HintsFollowedToTheWinTakeTheShortestWayAndTheWinIsKept) {
  Open(41);  // Level_42, one board
  const solver::SolverBoard board = RulesBoard();
  const size_t shortest = solver::Settle(board, {}, {}).solution.size();
  ASSERT_GT(shortest, 1u);
  const int32_t gold = User().mGold;
  for (size_t step = 0; step < shortest; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(A()->Latest());
    const size_t left = A()->Latest()->settled.solution.size();
    EXPECT_EQ(left, shortest - step) << "a hint did not bring the shortest way down by one";
    const std::optional<board::Move> next = solver::HintOf(A()->Latest()->settled);
    ASSERT_TRUE(next);
    ASSERT_TRUE(h->TapButton("btnHint"));
    h->Frames(2);
    ASSERT_EQ(A()->Marks().Marked().size(), 2u);
    // The marks are on the hinted stacks, the stack to take from first.
    EXPECT_EQ(A()->Marks().Marked()[0], Gm().tubes[size_t(next->from)]->Name());
    EXPECT_EQ(A()->Marks().Marked()[1], Gm().tubes[size_t(next->to)]->Name());
    Play(*next);
    EXPECT_FALSE(A()->Marks().Shown()) << "the next move clears the marks";
  }
  EXPECT_EQ(Gm().mGameState, GameState::Wait);
  EXPECT_EQ(A()->HintsUsed(), int(shortest));
  EXPECT_FALSE(log.Contains("PlayAssist:")) << "the replay parted from the board's position";

  // The won board's moves are on disk and replay to a won board.
  std::string why;
  const auto text = engine::ReadFile(replay_files::PathOf("Level_42"), &why);
  ASSERT_TRUE(text) << why;
  solver::ReplayFile file = solver::ReadReplayText(*text);
  ASSERT_TRUE(file.Ok()) << file.error;
  EXPECT_EQ(file.moves, A()->Moves());
  EXPECT_TRUE(solver::CheckReplay(board, file).won);

  // The victory says how many hints; watching the best solution plays it on the board
  // and pays nothing more.
  h->RunFor(2);
  auto* victory = Shown<PopupVictory>();
  ASSERT_NE(victory, nullptr);
  auto* hints = dynamic_cast<engine::TextLabel*>(victory->Find("txtHintsUsed"));
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(hints->text, "Hints used: " + std::to_string(shortest));
  EXPECT_EQ(User().mGold, gold + 20);
  ASSERT_TRUE(h->TapButton("btnWatchBest"));
  h->RunFor(0.5);
  EXPECT_TRUE(A()->Watching());
  EXPECT_EQ(Shown<PopupVictory>(), nullptr);
  EXPECT_EQ(Gm().mGameState, GameState::Play);
  h->RunFor(1.5 * double(shortest));
  EXPECT_EQ(Gm().mGameState, GameState::Wait) << "the best solution won the board";
  EXPECT_EQ(A()->Moves().size(), shortest);
  h->RunFor(2);
  EXPECT_FALSE(A()->Watching());
  EXPECT_NE(Shown<PopupVictory>(), nullptr);
  EXPECT_EQ(User().mGold, gold + 20) << "the second win paid again";
  EXPECT_EQ(User().mLevel, 42);
  // The player's own moves stay the ones kept.
  EXPECT_EQ(solver::ReadReplayText(*engine::ReadFile(replay_files::PathOf("Level_42"))).moves, file.moves);
}

// The Hidden booster can leave a revealed block over a covered one of its colour, which a
// pick-up then leaves behind. The search's way from there must play on the board, and hints
// followed must win it in as many moves as that way.
TEST_F(Assist, AfterTheHiddenBoosterHintsFollowedWinTheBoardTheShortestWay) {
  Open(4);  // level 5: its lesson has the player use the Hidden booster first
  ASSERT_TRUE(h->TapButton("btnHidden"));
  h->RunFor(1.5);
  ASSERT_FALSE(A()->Moves().empty());
  ASSERT_EQ(A()->Moves()[0].kind, board::MoveKind::Hidden);
  const solver::SolverBoard board = RulesBoard();
  ASSERT_TRUE(solver::CoversOutOfTurn(solver::ReplayPosition(board, A()->Moves()).state)) << "the case the hints must meet";
  std::vector<board::Move> plan = A()->Moves();
  const size_t shortest = A()->Latest()->settled.solution.size();
  for (const board::Move& m : solver::ToMoves(A()->Latest()->settled.solution)) plan.push_back(m);
  ASSERT_TRUE(solver::ReplayPosition(board, plan).won) << "the search's way does not play on the board";

  for (int step = 0; step < 30 && Gm().mGameState == GameState::Play; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(h->TapButton("btnHint"));
    h->Frames(2);
    ASSERT_EQ(A()->Marks().Marked().size(), 2u) << "no hint";
    const auto index = [&](const std::string& name) {
      for (size_t i = 0; i < Gm().tubes.size(); ++i)
        if (Gm().tubes[i]->Name() == name) return int(i);
      return -1;
    };
    const int from = index(A()->Marks().Marked()[0]), to = index(A()->Marks().Marked()[1]);
    const size_t before = A()->Moves().size();
    Play(board::Move::Pour(from, to));
    ASSERT_EQ(A()->Moves().size(), before + 1) << "the board refused the hinted move";
  }
  EXPECT_EQ(Gm().mGameState, GameState::Wait) << "hints followed did not win the board";
  EXPECT_EQ(A()->Moves().size(), 1 + shortest) << "a hint that is not the next move of a shortest way";
}

// A long solution can be left: Skip stops it after the move in flight, the player's win
// and victory come back, and nothing is paid twice.
TEST_F(Assist, WatchingTheBestSolutionCanBeSkipped) {
  Open(41);
  const int32_t gold = User().mGold;
  play_support::SolveAndTap(*h);
  h->RunFor(2.5);
  ASSERT_NE(Shown<PopupVictory>(), nullptr);
  ASSERT_TRUE(Gm().wonLevel);
  const WonLevel won = *Gm().wonLevel;
  const int32_t paid = User().mGold;
  EXPECT_GT(paid, gold);
  ASSERT_TRUE(h->TapButton("btnWatchBest"));
  h->RunFor(3);
  ASSERT_TRUE(A()->Watching());
  ASSERT_GT(A()->Moves().size(), 0u) << "the solution is playing";
  ASSERT_EQ(Gm().mGameState, GameState::Play);
  ASSERT_TRUE(h->TapButton("btnSkipWatch")) << "the skip is above the guard";
  h->RunFor(1.5);
  EXPECT_FALSE(A()->Watching());
  const size_t stopped = A()->Moves().size();
  h->RunFor(3);
  EXPECT_EQ(A()->Moves().size(), stopped) << "no move after the skip";
  EXPECT_NE(Shown<PopupVictory>(), nullptr);
  ASSERT_TRUE(Gm().wonLevel);
  EXPECT_EQ(Gm().wonLevel->moves, won.moves) << "the player's win is back";
  EXPECT_EQ(Gm().mGameState, GameState::Wait);
  EXPECT_EQ(User().mGold, paid);
}

// Level 3's lesson has the player move stack 0 onto stack 1 and use a Key; the best the
// level is judged by is the fewest moves along those steps, so following the lesson and
// then the hints earns every star.
TEST_F(Assist, TheKeyLessonFollowedThenTheHintsEarnsThreeStars) {
  Open(2);
  Play(board::Move::Pour(0, 1));
  Play(board::Move::Key());
  ASSERT_EQ(A()->Moves().size(), 2u);
  for (int step = 0; step < 30 && Gm().mGameState == GameState::Play; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(h->TapButton("btnHint"));
    h->Frames(2);
    ASSERT_EQ(A()->Marks().Marked().size(), 2u) << "no hint";
    const auto index = [&](const std::string& name) {
      for (size_t i = 0; i < Gm().tubes.size(); ++i)
        if (Gm().tubes[i]->Name() == name) return int(i);
      return -1;
    };
    Play(board::Move::Pour(index(A()->Marks().Marked()[0]), index(A()->Marks().Marked()[1])));
  }
  ASSERT_EQ(Gm().mGameState, GameState::Wait) << "hints followed did not win the board";
  ASSERT_TRUE(Gm().wonLevel && Gm().wonLevel->best);
  EXPECT_EQ(Gm().wonLevel->moves, 7) << "a move, the Key, then five";
  EXPECT_EQ(Gm().wonLevel->moves, *Gm().wonLevel->best) << "the lesson's way is the level's best";
  EXPECT_EQ(Gm().wonLevel->stars, 3);
}

// A win in fewer moves than the table's best (a Key spent, a lesson done before) never
// shows a best above the moves made.
TEST_F(Assist, AWinBelowTheTablesBestShowsItselfAsTheBest) {
  Open(2);
  const auto boards = PlayedBoards(3, 0);
  const std::optional<int32_t> table = best_moves::BestOf(best_moves::Shipped(), boards);
  ASSERT_TRUE(table);
  const WonLevel below = SettleWin(3, *table - 1, boards, false);
  ASSERT_TRUE(below.best);
  EXPECT_EQ(*below.best, *table - 1);
  EXPECT_EQ(below.stars, 3);
  const WonLevel above = SettleWin(3, *table + 3, boards, false);
  EXPECT_EQ(above.best, table);
  EXPECT_LT(above.stars, 3);
}

TEST_F(Assist, TheBestOfAStagedLevelPlaysEveryBoardInTurnAndPaysNothing) {
  Open(25);  // level 26: three boards
  WinBoard(0.6);
  h->RunFor(1.2);
  WinBoard(0.6);
  h->RunFor(1.2);
  WinBoard(2);
  ASSERT_NE(Shown<PopupVictory>(), nullptr);
  const int32_t gold = User().mGold, level = User().mLevel;
  ASSERT_TRUE(Gm().wonLevel);
  const WonLevel won = *Gm().wonLevel;
  const int32_t moves = Gm().movesMade;

  const int32_t backs = User().mNumBoosterBack;
  ASSERT_TRUE(h->TapButton("btnWatchBest"));
  // The moves each board took while the solution played, in the order the boards came.
  std::vector<std::pair<int32_t, size_t>> boards;
  for (int frame = 0; frame < 60 * 90 && (frame < 30 || A()->Watching()); ++frame) {
    // The keys a player may press meanwhile: a stack's, the Back booster's, the settings'.
    if (frame == 200)
      for (int key : {int('1'), int('2'), engine::KeyCtrl | 'z', int(engine::KeyEscape)}) {
        h->PressKey(key);
        h->Frames(1);
      }
    h->Frames(1);
    if (!A()->Watching()) continue;
    if (boards.empty() || boards.back().first != Gm().mStage) boards.push_back({Gm().mStage, 0});
    boards.back().second = std::max(boards.back().second, A()->Moves().size());
  }
  EXPECT_FALSE(A()->Watching());
  const BestMovesTable& table = best_moves::Shipped();
  const std::vector<std::pair<int32_t, size_t>> expected = {{0, size_t(table.at("Level_26").moves)},
                                                            {1, size_t(table.at("Level_26a").moves)},
                                                            {2, size_t(table.at("Level_26b").moves)}};
  EXPECT_EQ(boards, expected) << "not every board's shortest solution played, in turn";
  EXPECT_EQ(Gm().mGameState, GameState::Wait);
  EXPECT_FALSE(log.Contains("PlayAssist:")) << "a board built again parted from the rules' board";
  h->RunFor(1.5);
  ASSERT_NE(Shown<PopupVictory>(), nullptr) << "the player's victory comes back";
  EXPECT_EQ(User().mGold, gold) << "the second win paid";
  EXPECT_EQ(User().mNumBoosterBack, backs) << "a key pressed while the solution played spent a booster";
  EXPECT_EQ(User().mLevel, level);
  EXPECT_EQ(Gm().movesMade, moves);
  ASSERT_TRUE(Gm().wonLevel);
  EXPECT_EQ(Gm().wonLevel->moves, won.moves);
  EXPECT_EQ(Gm().wonLevel->earned, won.earned);
  for (const char* board : {"Level_26", "Level_26a", "Level_26b"})
    EXPECT_FALSE(std::filesystem::exists(replay_files::PathOf(board))) << board << ": the watched solution was kept";
}

}  // namespace
}  // namespace game_test
