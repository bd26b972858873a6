// GM_Button: press feedback, the click's sound and pulse, the disabled look and hold repeat.
#include <gtest/gtest.h>

#include "engine/event_system.h"
#include "framework/gm_button.h"
#include "framework/grey_art.h"
#include "framework/sound_manager.h"
#include "framework/ui_kit.h"
#include "ui_test_support.h"

namespace {

using ui_test::RecordingAudioDevice;

class ButtonTest : public ui_test::UiTest {
 protected:
  // The recording device keeps a pointer to events, so events has to be declared before audio: it
  // is then built first and destroyed last.
  ButtonTest() : audio(std::make_unique<RecordingAudioDevice>(&events)) {
    sound = ui_test::AddSoundManager(Scene(), audio, {{SoundName::Button, "click"}, {SoundName::Coin, "coin"}});
    button = ui_kit::AddButton(canvas, "Play", ui_kit::GreenButtonArt(), {400, 140}, {0, -300, 0}, "Play");
    button->onClick.AddListener([this] { ++clicks; });
    button->onClickFail.AddListener([this] { ++fails; });
    button->onHold.AddListener([this] { ++holds; });
    // Drops whatever the set-up recorded, so each test counts from zero.
    events.clear();
  }

  int Clicks(const std::string& clip) const {
    int n = 0;
    // Counts one-shots of the clip on the sound manager's main voice; the same clip on another
    // voice would not match.
    for (auto& e : events) n += e.what == "oneshot" && e.clip == clip && e.voice == sound->mainAudio->Voice();
    return n;
  }
  float Scale() const { return button->LocalScale().x; }

  std::vector<RecordingAudioDevice::Event> events;
  engine::Audio audio;
  GM_SoundManager* sound = nullptr;
  GM_Button* button = nullptr;
  int clicks = 0, fails = 0, holds = 0;
};

TEST_F(ButtonTest, PressShrinksTheButtonAndReleaseSpringsItBack) {
  button->OnPointerDown();
  // 0.25 seconds is enough for the press tween to end. The release is sampled twice, after 0.1
  // while still moving and after 0.25 in total when it is back at full size.
  h.RunFor(0.25);
  EXPECT_NEAR(Scale(), 0.95f, 1e-4);
  button->OnPointerUp();
  h.RunFor(0.1);
  EXPECT_GT(Scale(), 0.95f);
  EXPECT_LT(Scale(), 1.f);
  h.RunFor(0.15);
  EXPECT_NEAR(Scale(), 1.f, 1e-4);
}

TEST_F(ButtonTest, ATapRunsTheClickPlaysTheClickSoundAndPulsesFor20ms) {
  ASSERT_TRUE(h.TapButton("Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Clicks("click"), 1);
  ASSERT_EQ(native.CallsTo("vibrationTime").size(), 1u);
  EXPECT_EQ(native.CallsTo("vibrationTime")[0].args, (std::vector<std::string>{"20", "-1"}));

  // With the default sound off, the click plays otherSound instead. OnPointerClick is called
  // directly here, which skips the hit test that TapButton goes through.
  button->playDefaultSound = false;
  button->otherSound = SoundName::Coin;
  button->OnPointerClick();
  EXPECT_EQ(Clicks("coin"), 1);
}

TEST_F(ButtonTest, WithVibrationOffAClickMakesNoPulse) {
  // The setting is changed after the button was built, so it has to be read at click time.
  Prefs().SetInt("mScreenShake", 0);
  button->OnPointerClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Pulses(), 0);
}

TEST_F(ButtonTest, ADisabledButtonIsGreyGivesNoFeedbackAndRunsOnClickFail) {
  // Taken before disabling, because the button's art is replaced by its grey version and must come
  // back as this same art.
  engine::ArtRef normal = button->buttonImage->art;
  auto* follow = canvas->AddChild<engine::Node>("Badge");
  auto* hint = canvas->AddChild<engine::Node>("Hint");
  button->objActiveFollow = follow;
  button->objDeactiveClick = hint;

  button->SetButtonState(false);
  EXPECT_FALSE(follow->ActiveSelf());
  EXPECT_EQ(button->buttonImage->art, GreyArt(normal));
  EXPECT_EQ(button->buttonText->color, button->DisableText);

  button->OnPointerDown();
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(Scale(), 1) << "no press feedback";
  button->OnPointerUp();
  // The handler is called directly, so the button itself must turn the click into onClickFail.
  button->OnPointerClick();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(Clicks("click"), 0);
  EXPECT_EQ(Pulses(), 0);
  EXPECT_FALSE(hint->ActiveSelf()) << "hidden on every click, whatever the state";

  button->SetButtonState(true);
  EXPECT_TRUE(follow->ActiveSelf());
  EXPECT_EQ(button->buttonImage->art, normal);
  EXPECT_EQ(button->buttonText->color, button->NormalText);
}

TEST_F(ButtonTest, DisablingWhilePressedSnapsTheScaleBack) {
  button->OnPointerDown();
  h.RunFor(0.1);
  // Makes sure the shrink had begun; otherwise the scale of 1 checked below would prove nothing.
  ASSERT_LT(Scale(), 1.f);
  button->SetButtonState(false);
  EXPECT_FLOAT_EQ(Scale(), 1);
  // Runs past the normal end of the press tween, which would have pulled the scale down to 0.95 if
  // it were still alive.
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(Scale(), 1) << "the press tween was stopped too";
}

TEST_F(ButtonTest, HoldingRepeatsOnHoldAndTheClickSoundEveryHoldDurationUntilRelease) {
  button->canHold = true;
  button->OnPointerDown();
  h.RunFor(0.35);
  EXPECT_EQ(holds, 3);
  // Each hold pass plays one click sound, so the two counts must agree.
  EXPECT_EQ(Clicks("click"), 3);
  EXPECT_EQ(Pulses(), 0) << "hold passes do not vibrate";
  button->OnPointerUp();
  // Longer than the 0.35 that gave three passes, so a repeat that was still running would show up
  // in the count.
  h.RunFor(0.5);
  EXPECT_EQ(holds, 3) << "release ends the repeat";
  EXPECT_NEAR(Scale(), 1.f, 1e-4);
}

TEST_F(ButtonTest, APressReleasedOutsideTheButtonIsNoClick) {
  engine::Vec2 on = engine::EventSystem::TapPointOf(*button->buttonImage);
  // Press and release go through the input system in separate frames, because the point under the
  // pointer decides whether a click follows. Calling the button's handlers directly would bypass
  // that decision.
  h.Engine().Input().BeginFrame();
  h.Engine().Input().PointerDown(on);
  h.Engine().Frame(testing_support::Harness::kStep);
  h.Engine().Input().BeginFrame();
  // The pointer moves by 300 while the button is 140 high, so the release lands outside it.
  h.Engine().Input().PointerUp({on.x, on.y + 300});
  h.Engine().Frame(testing_support::Harness::kStep);
  EXPECT_EQ(clicks, 0);
  h.RunFor(0.3);
  EXPECT_NEAR(Scale(), 1.f, 1e-4) << "the release still springs it back";
}

}  // namespace
