// DialogToast's rotating pool and the size of a toast's background.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "framework/player_notices.h"
#include "framework/dialog_toast.h"
#include "framework/notice_toasts.h"
#include "framework/text_metrics.h"
#include "framework/toast.h"
#include "ui_test_support.h"

namespace {

// Each test gets a canvas with one dialog whose pool is already built; the dialog makes its pool
// items from objToast, so the template is hung on it before the first frame.
class ToastTest : public ui_test::UiTest {
 protected:
  ToastTest() {
    dialog = canvas->AddChild<DialogToast>();
    dialog->objToast = dialog->AddChild<Toast>();
    h.Frames(1);  // the first run makes the pool
  }
  // The text each pool item shows, "" for a hidden one.
  std::vector<std::string> Shown() const {
    // The position in the result is the pool slot, not the order of showing, so the expected lists
    // below read as item 0, 1, 2.
    std::vector<std::string> out;
    for (Toast* t : dialog->Toasts) out.push_back(t->IsShowing() ? t->txt->text : "");
    return out;
  }
  DialogToast* dialog = nullptr;
};

TEST_F(ToastTest, TheFirstRunHidesTheTemplateAndMakesThePool) {
  EXPECT_EQ(DialogToast::Ins(), dialog);
  EXPECT_FALSE(dialog->objToast->ActiveSelf());
  ASSERT_EQ(dialog->Toasts.size(), 3u);
  for (Toast* t : dialog->Toasts) EXPECT_FALSE(t->IsShowing());

  auto* second = canvas->AddChild<DialogToast>();
  EXPECT_EQ(DialogToast::Ins(), dialog) << "the first one created stays the one callers use";
  (void)second;
}

// Slots are taken in the order 1, 2, 0, 1: "one" goes to item 1, "two" to 2, "three" to 0, and
// "four" comes back to item 1, where "one" is only 0.5 s old.
TEST_F(ToastTest, AFourthToastWithinThreeSecondsFindsItsItemBusyAndIsDropped) {
  engine::LogCapture log;
  dialog->ShowToast("one");
  h.RunFor(0.5);
  dialog->ShowToast("two");
  dialog->ShowToast("three");
  dialog->ShowToast("four");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"three", "one", "two"})) << "rotation starts after item 0";
  EXPECT_TRUE(log.Contains("ShowToast pool: 3"));

  // 0.5 + 2.6 = 3.1 s for "one", but only 2.6 s for "two" and "three", so just item 1 is free.
  h.RunFor(2.6);  // "one" has had its three seconds
  EXPECT_EQ(Shown(), (std::vector<std::string>{"three", "", "two"}));
  // It lands in the slot that "four" was refused, so a dropped toast leaves the turn where it was.
  dialog->ShowToast("later");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"three", "later", "two"})) << "item 1 is reused";
  h.RunFor(3.1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(ToastTest, ANewToastPushesTheOnesStillShowingUp) {
  dialog->ShowToast("first");
  h.RunFor(0.3);
  float before = dialog->Toasts[1]->LocalPosition().y;
  dialog->ShowToast("second");
  h.RunFor(0.3);
  // The older toast has to rise by more than the newcomer's whole background, or the two would
  // overlap; the newcomer itself stands at the template's height.
  EXPECT_GT(dialog->Toasts[1]->LocalPosition().y, before + dialog->Toasts[2]->BG->size.y);
  EXPECT_FLOAT_EQ(dialog->Toasts[2]->LocalPosition().y, dialog->objToast->LocalPosition().y);
}

// No template is set and the call comes before the first run, so the pool is empty at the call and
// still empty after the frame.
TEST_F(ToastTest, WithoutAPoolShowToastDoesNothing) {
  auto* bare = canvas->AddChild<DialogToast>();
  bare->ShowToast("nothing to show it on");
  h.Frames(1);
  EXPECT_TRUE(bare->Toasts.empty());
}

// The width is the text's plus 40, from a text of at least 390 up to a total of 975: 600 gives
// 640, while 2000 would give 2040 and is cut. The height is 54 + 40 = 94 throughout.
TEST(ToastSizeTest, TheBackgroundFitsTheTextBetweenItsLimits) {
  EXPECT_EQ(Toast::BackgroundSize({120, 54}), (engine::Vec2{430, 94})) << "a short text gets 390 + 40";
  EXPECT_EQ(Toast::BackgroundSize({600, 54}), (engine::Vec2{640, 94}));
  EXPECT_EQ(Toast::BackgroundSize({2000, 54}), (engine::Vec2{975, 94})) << "capped";
}

TEST_F(ToastTest, AOneWordToastIsNarrowAndALongOneWrapsInsideTheCap) {
  dialog->ShowToast("Hi");
  Toast* t = dialog->Toasts[1];
  EXPECT_FLOAT_EQ(t->BG->size.x, 430);
  EXPECT_NEAR(t->BG->size.y, t->txt->fontSize * text_metrics::kLineHeight + 40, 1e-3);

  std::string longText;
  for (int i = 0; i < 12; ++i) longText += "Please check your connection ";
  dialog->ShowToast(longText);
  Toast* l = dialog->Toasts[2];
  EXPECT_FLOAT_EQ(l->BG->size.x, 975);
  EXPECT_GT(l->BG->size.y, 3 * l->txt->fontSize) << "wrapped onto several lines";
  // PreferredSize is given no width to wrap to, so this holds only if the toast's stored text
  // already carries its line breaks. The cap of 975 includes the 40 of padding, which leaves 935
  // for the words.
  EXPECT_LE(text_metrics::PreferredSize(l->txt->text, l->txt->fontSize).x, 975 - 40);
}

// The data layer's notices: shown in order, none dropped while the pool is busy, the same
// kind never twice on screen, each for long enough to read, the list in the sentence.
TEST_F(ToastTest, NoticesWaitForTheirTurnAndNeverStandTwiceOnScreen) {
  canvas->AddChild<NoticeToasts>();
  auto failed = [](const std::string& where) {
    // Every notice made here has the same kind and differs only in its argument; the kind is what
    // makes B replace A and C wait for B.
    return player_notices::Notice{"save-failed", {{"no-key", "Cannot save in {0}.", {where}, {}}}};
  };
  dialog->ShowToast("one");
  dialog->ShowToast("two");
  dialog->ShowToast("three");  // the pool is full
  player_notices::Post(failed("A"));
  // The nested entries are filled in first, "level 4" and "gold", then joined with a comma in
  // place of {0}.
  player_notices::Post({"other", {{"no-key", "Kept: {0}.", {}, {{"k1", "level {0}", {"4"}, {}}, {"k2", "gold", {}, {}}}}}});
  player_notices::Post(failed("B"));  // replaces A, still first in line
  h.Frames(2);
  EXPECT_EQ(player_notices::Waiting().size(), 2u) << "nothing is shown over a busy pool, nothing dropped";
  // All three plain toasts run out together; the rotation goes on at item 1, so B takes that slot
  // and the other notice item 2, leaving item 0 empty.
  h.RunFor(Toast::kShowSeconds + 0.1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"", "Cannot save in B.", "Kept: level 4, gold."}));
  player_notices::Post(failed("C"));
  h.RunFor(1);
  EXPECT_EQ(Shown()[0], "") << "the same kind waits while its words are on screen";
  // By now B has left the screen, and C has taken item 0, the next slot in the rotation.
  h.RunFor(NoticeToasts::kShowSeconds);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Cannot save in C.", "", ""}));
  EXPECT_TRUE(player_notices::Waiting().empty());
}

}  // namespace
