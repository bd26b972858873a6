// The level's life in the play scene: the stage sequence of multi-stage levels, the first
// lessons' forced taps, what a win credits and when, giving up, and leaving the app.
#include <gtest/gtest.h>

#include "board/kest_data_utils.h"
#include "board/level/level_data.h"
#include "engine/files.h"
#include "screens/game_fixture.h"
#include "screens/game/popup_give_up.h"
#include "screens/game/popup_victory.h"
#include "screens/intro/intro_popups.h"

namespace game_test {
namespace {

using Flow = GameTest;

// Takes the level number as shown to the player, one above the save's zero-based index.
// StartAt(25) is therefore compared with Levels/Level_26, and the suffixes "a" and "b" select its
// second and third boards.
std::string Stage(int shown, const char* suffix) {
  return Kest_DataUtils::GetDataClientByResources("Levels/Level_" + std::to_string(shown) + suffix);
}

// A text that does not parse counts as 0 stacks. StartAt has waited for a board with at least one
// stack, so a bad level text fails the comparison there instead of matching by accident.
size_t StacksOf(const std::string& text) {
  auto level = ParseLevelData(text, nullptr);
  return level ? level->tubes.size() : 0;
}

TEST_F(Flow, AMultiStageLevelPlaysItsThreeBoardsAndPaysAfterTheThird) {
  StartAt(25);  // level 26
  ASSERT_TRUE(Gm().multiLevel);
  EXPECT_EQ(Gm().tubes.size(), StacksOf(Stage(26, "")));
  const int32_t gold = User().mGold;

  // 0.6 s is long enough for the next board to load and short enough to catch the stage animation
  // still active. The 1.2 s run further down outlasts it.
  WinBoard(0.6);
  EXPECT_EQ(Gm().mStage, 1);
  EXPECT_TRUE(log.Contains("Load Stage 2"));
  EXPECT_EQ(Gm().tubes.size(), StacksOf(Stage(26, "a")));
  EXPECT_TRUE(Gm().mAnimStage->ActiveSelf());
  EXPECT_EQ(Gm().mAnimStage->CurrentClip(), "st2");
  EXPECT_TRUE(Gm().moveHistory.empty());
  EXPECT_FALSE(Gm().UndoLastMove()) << "undo never reaches into an earlier stage";
  EXPECT_EQ(User().mGold, gold) << "nothing is credited between stages";
  EXPECT_EQ(User().mLevel, 25);
  h->RunFor(1.2);
  EXPECT_FALSE(Gm().mAnimStage->ActiveSelf());
  EXPECT_TRUE(Scr().nodeStage2->ActiveSelf());

  WinBoard(0.6);
  EXPECT_EQ(Gm().mStage, 2);
  EXPECT_EQ(Gm().mAnimStage->CurrentClip(), "st3");
  EXPECT_EQ(User().mGold, gold);
  h->RunFor(1.2);
  EXPECT_TRUE(Scr().nodeStage3->ActiveSelf());
  EXPECT_FLOAT_EQ(Scr().fillProgressStage->fillAmount, 1.f);

  // The third win needs just the default 0.1 s, because the credit does not wait for the victory
  // popup. The whole level pays 20 once, not 20 per board.
  WinBoard();
  EXPECT_EQ(User().mGold, gold + 20);
  EXPECT_EQ(User().mLevel, 26);
  EXPECT_EQ(Gm().mGameState, GameState::Wait);
}

TEST_F(Flow, WithPlayStackSetOnlyTheLastBoardIsPlayed) {
  // StartAt stores this setting before it opens the play scene, so the level is built with it from
  // the start.
  StartAt(25, R"({"play_stack":1})");
  EXPECT_FALSE(Gm().multiLevel);
  EXPECT_EQ(Gm().tubes.size(), StacksOf(Stage(26, "b")));
  EXPECT_FALSE(Scr().holderVisualStages->ActiveSelf());
  const int32_t gold = User().mGold;
  WinBoard();
  // The single board counts as stage 0 although its text is the third one, so one win finishes the
  // level and pays.
  EXPECT_EQ(Gm().mStage, 0);
  EXPECT_EQ(User().mGold, gold + 20);
}

TEST_F(Flow, TheFirstLessonTakesOnlyTheForcedStackUntilItsLastStep) {
  StartAt(0);
  // Indices into Gm().tubes, one per lesson step, matched by position with the texts below.
  const int forced[3] = {1, 2, 0};
  const char* texts[3] = {"Tap the stack", "Tap an empty stack", "Stack SAME COLOR"};
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    EXPECT_NE(Scr().LessonText().find(texts[step]), std::string::npos) << Scr().LessonText();
    EXPECT_FALSE(Scr().objBottom->ActiveSelf());
    // The wrong stacks are tried before the right one, since the accepted tap moves the lesson on.
    // The forced tap succeeding afterwards shows that refused taps left the step as it was.
    for (int other = 0; other < 3; ++other) {
      if (other != forced[step]) {
        EXPECT_FALSE(Gm().TapTube(Gm().tubes[size_t(other)]));
      }
    }
    EXPECT_TRUE(Gm().tubes[size_t(forced[step])]->objHighlight->ActiveSelf());
    EXPECT_TRUE(Gm().TapTube(Gm().tubes[size_t(forced[step])]));
    // Gives the lesson time to move on before the next pass reads its text and highlight.
    h->RunFor(0.6);
    EXPECT_FALSE(Gm().tubes[size_t(forced[step])]->objHighlight->ActiveSelf());
  }
  EXPECT_NE(Scr().LessonText().find("Sort all blocks"), std::string::npos);
  EXPECT_EQ(Gm().mForceTube, -1);
  EXPECT_TRUE(Gm().TapTube(Gm().tubes[1]));  // any stack again
  // The first level keeps the way out and the caption hidden.
  EXPECT_FALSE(Scr().btnReplay->ActiveSelf());
  EXPECT_FALSE(Scr().btnSetting->ActiveSelf());
  // The last blue home wins the board; the lesson leaves with it, not to linger under the victory.
  h->RunFor(0.6);
  // Taps work in pairs, lift then drop, so the six accepted taps make three moves: stack 1 to 2, 0
  // to 1, and finally 2 to 0.
  EXPECT_TRUE(Gm().TapTube(Gm().tubes[2]));
  EXPECT_TRUE(Gm().TapTube(Gm().tubes[0]));
  h->RunFor(3);
  EXPECT_NE(Shown<PopupVictory>(), nullptr);
  EXPECT_EQ(Scr().LessonText(), "");
}

TEST_F(Flow, LessonGiftsComeOnceOnTheirLevels) {
  // The counts are the whole stock expected after the level opens on a fresh save, not an increase
  // over the row before.
  struct Case {
    int32_t level;
    int back, key, hidden;
    bool tutLocker, tutHidden;
  };
  for (const Case& c : {Case{1, 3, 0, 0, false, false}, Case{2, 0, 3, 0, true, false}, Case{3, 0, 0, 0, false, false},
                        Case{4, 0, 0, 3, false, true}}) {
    SCOPED_TRACE(c.level);
    // A new harness per row keeps one level's gifts out of the next. The members native and log
    // are not rebuilt by this.
    TearDown();
    SetUp();
    StartAt(c.level);
    EXPECT_EQ(User().mNumBoosterBack, c.back);
    EXPECT_EQ(User().mNumBoosterKey, c.key);
    EXPECT_EQ(User().mNumBoosterHidden, c.hidden);
    EXPECT_EQ(Gm().isTutLocker, c.tutLocker);
    EXPECT_EQ(Gm().isTutHidden, c.tutHidden);
  }
}

TEST_F(Flow, AWinPaysAdvancesSavesAndShowsTheVictoryLater) {
  StartAt(3);
  const int32_t gold = User().mGold;
  WinBoard();
  EXPECT_EQ(User().mGold, gold + 20);
  EXPECT_EQ(User().mLevel, 4);
  EXPECT_EQ(User().winStreak, 1);
  EXPECT_EQ(User().loseStrike, 0);
  // Read from disk 0.1 s after the win, so progress is stored before the victory popup appears. A
  // missing file becomes an empty text and fails the search below.
  const std::string saved = engine::ReadFile(h->DataDir() / "userdata.dat").value_or("");
  EXPECT_NE(saved.find("\"mLevel\":4"), std::string::npos) << saved;
  EXPECT_EQ(Shown<PopupVictory>(), nullptr);
  h->RunFor(1.5);
  PopupVictory* victory = Shown<PopupVictory>();
  ASSERT_NE(victory, nullptr);
  EXPECT_EQ(victory->ShownGold(), gold) << "the wallet before the victory gold";
  EXPECT_FALSE(victory->btnContinueAds->ActiveSelf()) << "no advert before level index 9";
  // The won board stays won: undo is refused and a second win credits nothing.
  EXPECT_FALSE(Gm().UndoLastMove());
  // Runs the win's coroutine again on the finished board; a second credit would show as gold + 40.
  WinBoard();
  EXPECT_EQ(User().mGold, gold + 20);
}

TEST_F(Flow, OnlyTheSeventhLevelAsksForARatingAndTheSixthAndSixteenthForReminders) {
  for (int32_t level : {4, 5, 6, 15}) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    StartAt(level);
    // The recorder outlives the harness, so calls from the start-up and from earlier rows must be
    // dropped before counting.
    native.ClearCalls();
    WinBoard();
    EXPECT_EQ(native.CountOf("rate"), level == 6 ? 1 : 0);
    EXPECT_EQ(native.CountOf("notificationDaily"), (level == 5 || level == 15) ? 2 : 0);
  }
}

TEST_F(Flow, TheVictoryGoesStraightOnUpToLevelIndexNineAndHomeAfter) {
  StartAt(8);  // the win makes it 9: straight on
  native.SetBoolResult("showGiftWithType", true);  // a video is ready
  WinBoard(1.6);
  ASSERT_NE(Shown<PopupVictory>(), nullptr);
  EXPECT_TRUE(Shown<PopupVictory>()->btnContinueAds->ActiveSelf());
  ASSERT_TRUE(h->TapButton("btnNext"));
  // The old board is still up right after the tap, so WaitForBoard alone could return at once with
  // it.
  WaitForNewBoard();
  EXPECT_EQ(Gm().mLevel, 9);
  EXPECT_FALSE(WorldMessenger::isEffectCoin);

  WinBoard(1.6);  // now 10: home, with the coins to land there
  ASSERT_TRUE(h->TapButton("btnNext"));
  h->Frames(2);
  EXPECT_TRUE(WorldMessenger::isEffectCoin);
  // Just the latest win's 20; the 20 from the level before is not carried along.
  EXPECT_EQ(WorldMessenger::moreGold, 20);
  WaitForScene("Home");
  // WaitForScene gives up silently when its time runs out, so this line is the actual check.
  EXPECT_EQ(SceneName(), "Home");
}

// Gold for a video is offered only while a video can be shown.
TEST_F(Flow, TheVictoryOffersGoldForAVideoOnlyWhenOneIsReady) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    TearDown();
    SetUp();
    StartAt(20);
    // Set in both passes, because the recorder keeps its results across TearDown and SetUp.
    native.SetBoolResult("showGiftWithType", ready);
    WinBoard(1.6);
    ASSERT_NE(Shown<PopupVictory>(), nullptr);
    EXPECT_EQ(Shown<PopupVictory>()->btnContinueAds->ActiveSelf(), ready);
  }
}

TEST_F(Flow, GivingUpCostsALifeAndRestartsOnlyWhileOneIsLeft) {
  StartAt(5);
  // mLives counts lives lost, not lives left. Giving up raises 3 to 4, which leaves one of five;
  // the second time it reaches 5 and none is left.
  User().mLives = 3;
  ASSERT_TRUE(h->TapButton("btnReplay"));
  h->RunFor(0.4);
  ASSERT_NE(Shown<PopupGiveUp>(), nullptr);
  EXPECT_EQ(Gm().mGameState, GameState::Wait);
  ASSERT_TRUE(h->TapButton("btnAction"));
  EXPECT_EQ(User().mLives, 4);
  WaitForNewBoard();
  EXPECT_EQ(SceneName(), "GamePlay") << "a life is left: the level starts again";

  // The last life: home, never a restart.
  ASSERT_TRUE(h->TapButton("btnReplay"));
  h->RunFor(0.4);
  ASSERT_TRUE(h->TapButton("btnAction"));
  EXPECT_EQ(User().mLives, 5);
  WaitForScene("Home");
  EXPECT_EQ(SceneName(), "Home");
}

TEST_F(Flow, LeavingTheAppMidLevelReportsOneInterruptedPlayButNotOnTheVictory) {
  StartAt(5);
  engine::Prefs::Get().DeleteKey("key_log_evt_end");
  h->Engine().SetApplicationFocus(false);
  h->Engine().SetApplicationPaused(true);
  EXPECT_EQ(engine::Prefs::Get().GetString("key_log_evt_end"), "5=0=0=0=0=0=0=null");
  h->Engine().SetApplicationPaused(false);
  EXPECT_TRUE(Gm().isXFocus);

  WinBoard(1.6);
  // Removes the record of the first pause, so an empty text below means that this pause wrote
  // nothing.
  engine::Prefs::Get().DeleteKey("key_log_evt_end");
  h->Engine().SetApplicationFocus(false);
  h->Engine().SetApplicationPaused(true);
  EXPECT_EQ(engine::Prefs::Get().GetString("key_log_evt_end"), "");
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

TEST_F(Flow, IntroductionsHoldTheBoardUntilTheLastOneCloses) {
  // The popups are listed in the order they must open.
  struct Case {
    int32_t level;
    std::vector<std::string> popups;
  };
  const Case cases[] = {{11, {"PopupIntroMatchStack"}},
                        {31, {"PopupIntroSpawner", "PopupIntroRefresh"}},
                        {209, {"PopupIntroIce"}},
                        {251, {"PopupIntroMapple"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    StartAt(c.level);
    for (const std::string& name : c.popups) {
      // Waits for the class name and not just for an introduction, so that a previous one still on
      // screen is not taken for the next.
      for (int i = 0; i < 400 && !(ShownIntro() && ShownIntro()->ClassName() == name); ++i) h->Frames(1);
      ASSERT_NE(ShownIntro(), nullptr) << name;
      EXPECT_EQ(ShownIntro()->ClassName(), name);
      h->RunFor(0.5);
      // Checked for each popup in turn: at index 31, closing the first must not release the board
      // while the second is due.
      EXPECT_EQ(Gm().mGameState, GameState::Wait);
      EXPECT_FALSE(Gm().TapTube(Gm().tubes[0]));
      ASSERT_TRUE(h->TapButton("btnClose"));
      h->RunFor(0.6);
    }
    EXPECT_EQ(ShownIntro(), nullptr);
    EXPECT_EQ(Gm().mGameState, GameState::Play);
  }
}

}  // namespace
}  // namespace game_test
