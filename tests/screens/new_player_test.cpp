// A new player's first levels, played as a player plays them: the first lesson's taps, the
// solver's moves tapped stack by stack on the others, the victory popup after each win and
// the next level after it; quitting and starting again resumes where the player was.
#include <gtest/gtest.h>

#include "engine/files.h"
#include "screens/game/popup_victory.h"
#include "screens/intro/intro_popups.h"
#include "screens/game_fixture.h"
#include "screens/play_support.h"

namespace game_test {
namespace {

class NewPlayer : public GameTest {
 protected:
  void Play(int from, int to) { play_support::Play(*h, from, to); }
  void SolveAndTap() { play_support::SolveAndTap(*h); }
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
      if (level == 2) {
        EXPECT_EQ(Gm().mForceTube, 0);
      }
      if (level == 4) {
        EXPECT_TRUE(Gm().forceBooster);
      }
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
