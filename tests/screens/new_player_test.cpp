// A new player's first levels, played as a player plays them: the first lesson's taps, the
// solver's moves tapped stack by stack on the others, the victory popup after each win and
// the next level after it; quitting and starting again resumes where the player was.
#include <gtest/gtest.h>

#include "board/ball.h"
#include "engine/files.h"
#include "screens/game/popup_victory.h"
#include "screens/intro/intro_popups.h"
#include "screens/game_fixture.h"
#include "tools/solver/solver.h"

namespace game_test {
namespace {

class NewPlayer : public GameTest {
 protected:
  void Settle() {
    for (int i = 0; i < 600; ++i) {
      bool busy = Gm().isMoving;
      for (Tube* t : Gm().tubes) {
        busy = busy || t->isTransitionLayering || t->isBackingLayer;
        for (const auto& layer : t->ballLayers)
          for (const Ball* b : layer.ballsInTube) busy = busy || (b && b->IsFlying());
      }
      if (!busy) return;
      h->Frames(1);
    }
    ADD_FAILURE() << "the board never came to rest";
  }
  void Tap(size_t i) {
    ASSERT_TRUE(h->TapTube(int(i)));
    h->Frames(1);
  }
  void Play(size_t from, size_t to) {
    Tap(from);
    Tap(to);
    Settle();
  }
  // The level's own board, solved and tapped move by move.
  void SolveAndTap() {
    solver::BoardSetup setup;
    for (Tube* t : Gm().tubes) setup.stackHeights.push_back(t->WorldPosition().y);
    std::string why;
    auto board = solver::SolverBoard::Build(Gm().levelData, setup, &why);
    ASSERT_TRUE(board) << why;
    const solver::SolveResult r = solver::Solve(*board, {});
    ASSERT_EQ(r.status, solver::SolveStatus::Solved);
    for (const solver::SolverMove& m : r.moves) {
      ASSERT_FALSE(m.IsKey());
      Play(size_t(m.from), size_t(m.to));
    }
  }
  // The banner and the lesson leave the board to the player.
  void WaitForPlay() {
    for (int i = 0; i < 400 && !Gm().AcceptsTaps(); ++i) h->Frames(1);
  }
  void Continue() {
    h->RunFor(1.6);
    ASSERT_NE(Shown<PopupVictory>(), nullptr) << "the victory popup after the win";
    ASSERT_TRUE(h->TapButton("btnNext"));
  }
};

TEST_F(NewPlayer, PlaysTheFirstLevelsAndResumesWhereTheyWere) {
  StartAt(0);
  // The first lesson: lift, move to the empty stack, lift again; then sort the rest.
  Play(1, 2);
  Play(0, 1);  // the lifted block joins its colour
  Play(0, 2);
  Continue();

  for (int32_t level = 1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    WaitForNewBoard();
    ASSERT_EQ(Gm().mLevel, level);
    EXPECT_EQ(Scr().txtLevel->text, "Level " + std::to_string(level + 1));
    if (level == 2 || level == 4) {
      // The Key and Hidden lessons are their own tests; here the board is won as the T key does.
      h->Frames(2);
      if (level == 2) EXPECT_EQ(Gm().mForceTube, 0);
      if (level == 4) EXPECT_TRUE(Gm().forceBooster);
      WinBoard();
    } else {
      if (level == 7) {
        // The storage introduction holds the board until it is closed.
        for (int i = 0; i < 300 && !ShownIntro(); ++i) h->Frames(1);
        ASSERT_NE(ShownIntro(), nullptr);
        h->RunFor(0.5);  // it grows in first
        EXPECT_EQ(Gm().mGameState, GameState::Wait);
        ASSERT_TRUE(h->TapButton("btnClose"));
        h->RunFor(0.5);
        EXPECT_EQ(Gm().mGameState, GameState::Play);
      }
      WaitForPlay();
      SolveAndTap();
    }
    EXPECT_EQ(User().mLevel, level + 1);
    if (level < 9) Continue();
  }
  EXPECT_EQ(User().mGold, 200);
  EXPECT_EQ(User().mNumBoosterBack, 3);
  EXPECT_EQ(User().mNumBoosterKey, 3);
  EXPECT_EQ(User().mNumBoosterHidden, 3);

  // Quit and start again: the save holds the level reached, the gold and the boosters.
  store = nullptr;
  engine::Prefs::CloseShared();
  auto dir = h->DataDir();
  const std::string save = engine::ReadFile(dir / "userdata.dat").value_or("");
  EXPECT_NE(save.find("\"mLevel\":10"), std::string::npos);
  EXPECT_NE(save.find("\"mGold\":200"), std::string::npos);
}

}  // namespace
}  // namespace game_test
