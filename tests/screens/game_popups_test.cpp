// The popups over a level: settings that act at once and persist and hold the board while
// open, and the back key closing the top popup or asking to leave the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "device/gm_local_data.h"
#include "engine/input.h"
#include "screens/game/popup_give_up.h"
#include "screens/game/popup_victory.h"
#include "screens/game_fixture.h"
#include "screens/play_support.h"
#include "screens/popup_settings.h"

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

// The victory card holds what it shows and ends under it, with or without the advert
// button: its parts, top to bottom, do not overlap and leave no empty band.
TEST_F(Popups, TheVictoryCardIsLaidOutToWhatItHolds) {
  struct Case {
    int32_t level;
    bool byPlay;  // else the designers' key wins it: no stars' row
    bool advert;
  };
  for (const Case c : {Case{5, true, false}, Case{20, false, true}}) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    StartAt(c.level);
    native.SetBoolResult("showGiftWithType", true);  // a video is ready: the level decides
    if (c.byPlay) {
      play_support::SolveAndTap(*h);
      h->RunFor(1.8);
    } else {
      WinBoard(1.6);
    }
    PopupVictory* victory = Shown<PopupVictory>();
    ASSERT_NE(victory, nullptr);
    ASSERT_EQ(victory->btnContinueAds->ActiveSelf(), c.advert);
    ASSERT_EQ(victory->frame->Find("Stars")->ActiveSelf(), c.byPlay);
    // Each shown part's band on the card: its node's height, or its children's for the
    // stars' row and a label's font size.
    auto band = [](engine::Node* n) {
      float lo = 1e9f, hi = -1e9f;
      auto take = [&](engine::Node* part, float y) {
        const float half = (part->size.y > 0 ? part->size.y : dynamic_cast<engine::TextLabel*>(part)->fontSize) / 2;
        lo = std::min(lo, y - half);
        hi = std::max(hi, y + half);
      };
      if (n->Name() == "Stars") {
        for (size_t i = 0; i < n->ChildCount(); ++i) take(n->GetChild(i), n->LocalPosition().y + n->GetChild(i)->LocalPosition().y);
      } else {
        take(n, n->LocalPosition().y);
      }
      return std::pair{lo, hi};
    };
    const float top = victory->frame->size.y / 2;
    float above = top - 100;  // under the ribbon
    int shown = 0;
    for (const char* name : {"Stars", "Subtitle", "txtResult", "Wallet", "Reward", "txtHintsUsed", "btnContinueAds",
                             "btnNext", "btnWatchBest"}) {
      engine::Node* n = victory->frame->Find(name);
      ASSERT_NE(n, nullptr) << name;
      if (!n->ActiveSelf()) continue;
      ++shown;
      const auto [lo, hi] = band(n);
      EXPECT_LE(hi, above + 1) << name << " overlaps the part above it";
      above = lo;
    }
    EXPECT_GE(shown, 5);
    EXPECT_GE(above, -top + 20) << "the last part runs off the card";
    EXPECT_LE(above, -top + 90) << "an empty band under the last part";
  }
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
