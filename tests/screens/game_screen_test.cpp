// The game screen's booster bar: slots shown by what the level holds, boosters spent only
// when the board operation takes effect, the keys pressing the same buttons, the Hidden
// guard, and the rewarded advert when none are left.
#include <gtest/gtest.h>

#include "framework/dialog_toast.h"
#include "online/ads_manager.h"
#include "store/popup_buy_item.h"
#include "screens/game_fixture.h"

namespace game_test {
namespace {

using Boosters = GameTest;

TEST_F(Boosters, SlotsShowWhatTheLevelHolds) {
  StartAt(2);  // level 3: a locker, the Key lesson; the Back lesson was done on level 2
  store->dataTutorial.DoneTutorial(TutorialType::IntroBack);
  Gm().LoadLevel(0);
  EXPECT_TRUE(Scr().Slot(BoosterItem::Back)->holder->ActiveSelf());
  EXPECT_TRUE(Scr().Slot(BoosterItem::Key)->holder->ActiveSelf());
  EXPECT_FALSE(Scr().Slot(BoosterItem::Hidden)->holder->ActiveSelf()) << "no hidden stack here";

  TearDown();
  SetUp();
  StartAt(1);  // level 2 gives the Back boosters and shows their slot alone
  EXPECT_EQ(Scr().Slot(BoosterItem::Back)->txtNum->text, "3");
  EXPECT_TRUE(Scr().btnBack->ActiveInHierarchy());
  EXPECT_FALSE(Scr().Slot(BoosterItem::Key)->holder->ActiveSelf());
}

TEST_F(Boosters, BackIsSpentOnlyWhenSomethingIsUndoneAndTheKeyPressesTheSameButton) {
  StartAt(1);
  ASSERT_EQ(User().mNumBoosterBack, 3);
  ASSERT_TRUE(h->TapButton("btnBack"));
  EXPECT_EQ(User().mNumBoosterBack, 3) << "nothing to undo costs nothing";

  // Stack 0's top block onto the empty stack 3.
  ASSERT_TRUE(Gm().TapTube(Gm().tubes[0]));
  h->Frames(1);
  ASSERT_TRUE(Gm().TapTube(Gm().tubes[3]));
  h->RunFor(1.0);
  ASSERT_EQ(Gm().moveHistory.size(), 1u);
  h->PressKey(engine::KeyF1);
  h->Frames(1);
  EXPECT_EQ(User().mNumBoosterBack, 2);
  EXPECT_EQ(Scr().Slot(BoosterItem::Back)->txtNum->text, "2");
  EXPECT_TRUE(Gm().moveHistory.empty());
}

TEST_F(Boosters, WithNoneLeftARewardedAdvertPaysTheRemoteAmount) {
  StartAt(1, R"({"ad_booster":4,"ad_type":1})");
  User().mNumBoosterBack = 0;
  Scr().ReloadItem(BoosterItem::Back);
  EXPECT_TRUE(Scr().Slot(BoosterItem::Back)->iconAdd->ActiveSelf());
  EXPECT_TRUE(Scr().Slot(BoosterItem::Back)->iconAdd->GetChild(0)->ActiveSelf()) << "the advert tag";

  // No advert ready: a toast says so and nothing is granted.
  ASSERT_TRUE(h->TapButton("btnBack"));
  ASSERT_EQ(native.CallsTo("showGiftWithType").size(), 1u);
  EXPECT_EQ(native.CallsTo("showGiftWithType")[0].args.at(1), "AddItemBack");
  EXPECT_EQ(User().mNumBoosterBack, 0);

  native.SetBoolResult("showGiftWithType", true);
  ASSERT_TRUE(h->TapButton("btnBack"));
  native.Reply(kReceiverAdsManager, "nativeOnShowGift", "5-0");
  native.WaitForReplies();
  h->Frames(3);
  EXPECT_EQ(User().mNumBoosterBack, 4);
  EXPECT_EQ(Scr().Slot(BoosterItem::Back)->txtNum->text, "0") << "the count updates when the icons land";
  h->RunFor(2.0);
  EXPECT_EQ(Scr().Slot(BoosterItem::Back)->txtNum->text, "4");
}

TEST_F(Boosters, AnAdvertClosedEarlyGrantsNothing) {
  StartAt(1);
  User().mNumBoosterBack = 0;
  native.SetBoolResult("showGiftWithType", true);
  ASSERT_TRUE(h->TapButton("btnBack"));
  native.Reply(kReceiverAdsManager, "nativeOnShowGift", "4-0");
  native.WaitForReplies();
  h->RunFor(2.0);
  EXPECT_EQ(User().mNumBoosterBack, 0);
}

TEST_F(Boosters, TheHiddenLessonEndsWithTheBoosterAndRepeatsWithinHalfASecondAreIgnored) {
  StartAt(4);  // level 5: hidden stacks, the Hidden lesson and its gift
  h->RunFor(0.2);
  EXPECT_TRUE(Gm().forceBooster);
  EXPECT_FALSE(Gm().TapTube(Gm().tubes[0])) << "the lesson keeps taps off the board";
  EXPECT_NE(Scr().LessonText().find("COLOR PEEK"), std::string::npos);
  ASSERT_TRUE(h->TapButton("btnHidden"));
  EXPECT_FALSE(Gm().forceBooster);
  EXPECT_EQ(Scr().LessonText(), "");
  EXPECT_EQ(User().mNumBoosterHidden, 2);
  h->PressKey(engine::KeyF3);
  h->Frames(1);
  EXPECT_EQ(User().mNumBoosterHidden, 2) << "a second press within 0.5 s is ignored";
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

TEST_F(Boosters, WithoutAdvertsForBoostersTheBuyPopupOpensForThatBooster) {
  StartAt(1, R"({"ad_type":0,"ad_inter":9})");
  User().mNumBoosterBack = 0;
  Scr().ReloadItem(BoosterItem::Back);
  EXPECT_TRUE(Scr().Slot(BoosterItem::Back)->iconAdd->ActiveSelf());
  EXPECT_FALSE(Scr().Slot(BoosterItem::Back)->iconAdd->GetChild(0)->ActiveSelf()) << "no advert tag";
  ASSERT_TRUE(h->TapButton("btnBack"));
  h->RunFor(0.4);
  auto* buy = Shown<PopupBuyItem>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->boosterItem, BoosterItem::Back);
  EXPECT_EQ(native.CountOf("showGiftWithType"), 0);
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

TEST_F(Boosters, TheBarAndTheLessonsStayAboveTheAdvertBanner) {
  StartAt(4);
  const float barY = Scr().objBottom->LocalPosition().y;
  const float lessonY = Scr().objTuts[1]->LocalPosition().y;
  native.SetIntResult("getHeightBanner", 75);  // pixels of a 540 x 960 window: 150 canvas units
  AdsManager::Instance()->ShowBanner();
  h->Frames(2);
  EXPECT_FLOAT_EQ(Scr().objBottom->LocalPosition().y, barY + 150);
  EXPECT_FLOAT_EQ(Scr().objTuts[1]->LocalPosition().y, lessonY + 150);
  const int asked = native.CountOf("isShowingBanner");
  h->Frames(10);
  EXPECT_EQ(native.CountOf("isShowingBanner"), asked) << "layouts never ask the native helper each frame";
  AdsManager::Instance()->HideBanner();
  h->Frames(2);
  EXPECT_FLOAT_EQ(Scr().objBottom->LocalPosition().y, barY);
}

TEST_F(Boosters, ABannerWithNoAdvertYetIsAskedForItsHeightOnceASecondNotEachFrame) {
  StartAt(4);
  const float barY = Scr().objBottom->LocalPosition().y;
  native.SetIntResult("getHeightBanner", 0);  // nothing loaded yet
  AdsManager::Instance()->ShowBanner();
  const int before = native.CountOf("getHeightBanner");
  h->RunFor(3);
  EXPECT_LE(native.CountOf("getHeightBanner") - before, 4);
  EXPECT_FLOAT_EQ(Scr().objBottom->LocalPosition().y, barY);
  native.SetIntResult("getHeightBanner", 75);  // it loads: the bars move up within a second
  h->RunFor(1.1);
  EXPECT_FLOAT_EQ(Scr().objBottom->LocalPosition().y, barY + 150);
}

}  // namespace
}  // namespace game_test
