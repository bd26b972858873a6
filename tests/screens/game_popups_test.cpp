// The popups over a level: settings that act at once and persist and hold the board while
// open, and the back key closing the top popup or asking to leave the level.
#include <gtest/gtest.h>

#include "data/gm_local_data.h"
#include "engine/input.h"
#include "screens/game/popup_give_up.h"
#include "screens/game/popup_victory.h"
#include "screens/game_fixture.h"
#include "store/popup_settings.h"

namespace game_test {
namespace {

using Popups = GameTest;

TEST_F(Popups, SettingsActAtOncePersistAndHoldTheBoard) {
  StartAt(5);
  ASSERT_TRUE(h->TapButton("btnSetting"));
  h->RunFor(0.5);
  PopupSettings* settings = Shown<PopupSettings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Gm().mGameState, GameState::Wait);
  EXPECT_TRUE(settings->mLayOutGame->ActiveSelf()) << "inside a level the way home shows";
  EXPECT_EQ(settings->ShownStates(), (std::array<bool, 3>{true, true, true}));

  ASSERT_TRUE(h->TapButton("btnBgMusic"));
  ASSERT_TRUE(h->TapButton("btnShake"));
  EXPECT_FALSE(GM_LocalData::GetStatusMusic());
  EXPECT_TRUE(GM_LocalData::GetStatusSfx());
  EXPECT_FALSE(GM_LocalData::GetStatusSshake());
  EXPECT_EQ(settings->ShownStates(), (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(engine::Prefs::Get().GetInt(GM_LocalData::KEY_MUSIC, 1), 0);

  ASSERT_TRUE(h->TapButton("btnX"));
  h->RunFor(0.8);
  EXPECT_EQ(Shown<PopupSettings>(), nullptr);
  EXPECT_EQ(Gm().mGameState, GameState::Play);
}

TEST_F(Popups, TheBackKeyClosesTheTopPopupOrOpensTheSettings) {
  StartAt(5);
  h->PressKey(engine::KeyEscape);
  h->RunFor(0.5);
  ASSERT_NE(Shown<PopupSettings>(), nullptr);
  EXPECT_EQ(Gm().mGameState, GameState::Wait);
  EXPECT_EQ(Shown<PopupGiveUp>(), nullptr);

  // The way out is behind the settings' home control, which asks first.
  ASSERT_TRUE(h->TapButton("btnHome"));
  h->RunFor(0.5);
  PopupGiveUp* giveUp = Shown<PopupGiveUp>();
  ASSERT_NE(giveUp, nullptr);
  EXPECT_FALSE(giveUp->isRetry);
  h->PressKey(engine::KeyEscape);
  h->RunFor(0.6);
  EXPECT_EQ(Shown<PopupGiveUp>(), nullptr);
  ASSERT_NE(Shown<PopupSettings>(), nullptr) << "one popup closes per press";
  h->PressKey(engine::KeyEscape);
  h->RunFor(0.6);
  EXPECT_EQ(Shown<PopupSettings>(), nullptr);
  EXPECT_EQ(Gm().mGameState, GameState::Play);
  EXPECT_EQ(User().mLives, 0) << "closing costs nothing";

  // The victory is answered by its buttons, not the back key.
  WinBoard(1.6);
  ASSERT_NE(Shown<PopupVictory>(), nullptr);
  h->PressKey(engine::KeyEscape);
  h->RunFor(0.5);
  EXPECT_NE(Shown<PopupVictory>(), nullptr);
  EXPECT_EQ(Shown<PopupGiveUp>(), nullptr);
}

TEST_F(Popups, TheFirstLevelHasNoWayOutWhileItsLessonRuns) {
  StartAt(0);
  h->PressKey(engine::KeyEscape);
  h->RunFor(0.5);
  EXPECT_EQ(Shown<PopupGiveUp>(), nullptr);
  EXPECT_EQ(Shown<PopupSettings>(), nullptr);
}

}  // namespace
}  // namespace game_test
