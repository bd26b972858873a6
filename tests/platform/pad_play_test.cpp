// A whole level played with a gamepad alone, SDL's virtual joystick read by the real window's
// event loop (on SDL's dummy video driver): the ring walked with the d-pad, stacks tapped
// with A, the pad's labels up while it is in use, and the popups answered from the pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/popup_key_focus.h"
#include "platform/sdl/window_backend.h"
#include "screens/game/keyboard_play.h"
#include "screens/game/popup_victory.h"
#include "screens/game_fixture.h"
#include "screens/play_support.h"
#include "store/popup_controls.h"
#include "screens/popup_settings.h"

namespace game_test {
namespace {

class PadPlay : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL holds back a pad's events while no window of the program has the focus, which a
    // window on the dummy driver never gets.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::string error;
    platform::WindowOptions o;
    window = platform::CreateWindowBackend(o, &error);
    ASSERT_TRUE(window) << error;
  }
  void TearDown() override {
    Unplug();
    window.reset();
    GameTest::TearDown();
  }

  void Plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Frames(2);
  }
  void Unplug() {
    if (!joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

  // Frames as the window runs them: SDL's events first.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(window->PumpEvents(h->Engine()));
      h->Engine().Frame(testing_support::Harness::kStep);
    }
  }
  void Press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick, b, 1);
    Frames(1);
    SDL_JoystickSetVirtualButton(joystick, b, 0);
    Frames(1);
  }

  KeyboardPlay* Play() {
    for (const auto& root : h->Engine().Scenes().ActiveScene()->Roots())
      if (auto* p = dynamic_cast<KeyboardPlay*>(root.get())) return p;
    return nullptr;
  }
  // Walks the ring to stack `target` as a player would: right until it is there or the ring
  // stops at the last stack, then left.
  void FocusOn(int target) {
    KeyboardPlay* play = Play();
    ASSERT_NE(play, nullptr);
    for (SDL_GameControllerButton way : {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_LEFT})
      for (int step = 0; step < 30 && play->FocusedStack() != target; ++step) {
        const int before = play->FocusedStack();
        Press(way);
        if (play->FocusedStack() == before) break;
      }
    ASSERT_EQ(play->FocusedStack(), target);
  }
  void Settle() {
    for (int i = 0; i < 600 && play_support::BoardBusy(Gm()); ++i) Frames(1);
  }

  std::unique_ptr<platform::Backend> window;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(PadPlay, LevelFourIsWonWithThePadAlone) {
  StartAt(3);
  Plug();
  for (int i = 0; i < 600 && !Gm().AcceptsTaps(); ++i) Frames(1);
  ASSERT_TRUE(Gm().AcceptsTaps());
  solver::BoardSetup setup;
  for (Tube* t : Gm().tubes) setup.stackHeights.push_back(t->WorldPosition().y);
  std::string why;
  auto board = solver::SolverBoard::Build(Gm().levelData, setup, &why);
  ASSERT_TRUE(board) << why;
  const solver::SolveResult r = solver::Solve(*board, {});
  ASSERT_EQ(r.status, solver::SolveStatus::Solved);

  KeyboardPlay* play = Play();
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->RingShown());
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(Gm().selectedBalls.empty()) << "the first A shows the ring and taps nothing";
  EXPECT_TRUE(play->RingShown());
  EXPECT_TRUE(play->PadLabelShown()) << "the stack in the ring is labelled with A";
  EXPECT_FALSE(play->LabelsShown()) << "the keyboard's stack keys are no pad's";
  EXPECT_GE(play->PadBadgesShown(), 4) << "the boosters and the settings carry the pad's buttons";

  for (const solver::SolverMove& m : r.moves) {
    ASSERT_FALSE(m.IsKey());
    FocusOn(m.from);
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_FALSE(Gm().selectedBalls.empty()) << "A lifted the run of stack " << m.from;
    FocusOn(m.to);
    Press(SDL_CONTROLLER_BUTTON_A);
    Settle();
  }
  for (int i = 0; i < 240 && !Shown<PopupVictory>(); ++i) Frames(1);
  EXPECT_NE(Shown<PopupVictory>(), nullptr) << "the board is won";
  EXPECT_EQ(User().mLevel, 4);

  // A key press hands the labels back to the keyboard.
  h->PressKey(engine::KeyRight);
  EXPECT_EQ(play->PadBadgesShown(), 0);
  EXPECT_FALSE(play->PadLabelShown());
}

// Start opens the settings, the d-pad walks their buttons and A presses one (the controls,
// which then list the pad's buttons); B closes each popup in turn, Start the settings.
TEST_F(PadPlay, ThePadAnswersThePopups) {
  StartAt(5);
  Plug();
  Press(SDL_CONTROLLER_BUTTON_START);
  Frames(40);
  PopupSettings* settings = Shown<PopupSettings>();
  ASSERT_NE(settings, nullptr);
  PopupKeyFocus* focus = PopupKeyFocus::Live();
  ASSERT_NE(focus, nullptr);
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(focus->Focused(), settings->btnX) << "A with nothing lit lights the first button";
  ASSERT_NE(settings->btnX->Find("PadBadge"), nullptr) << "the lit button carries the pad's A";
  GM_Button* controls = nullptr;
  for (int i = 0; i < 20 && !(controls && focus->Focused() == controls); ++i) {
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    controls = dynamic_cast<GM_Button*>(settings->Find("btnControls"));
  }
  ASSERT_EQ(focus->Focused(), controls);
  Press(SDL_CONTROLLER_BUTTON_A);
  Frames(40);
  auto* list = Shown<PopupControls>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->ShowsPadRows());
  Press(SDL_CONTROLLER_BUTTON_B);
  Frames(40);
  EXPECT_EQ(Shown<PopupControls>(), nullptr);
  ASSERT_NE(Shown<PopupSettings>(), nullptr);
  Press(SDL_CONTROLLER_BUTTON_START);
  Frames(40);
  EXPECT_EQ(Shown<PopupSettings>(), nullptr) << "Start closes the settings it opened";
  // With the keyboard in use again, the list is the keys'.
  h->PressKey(engine::KeyEscape);
  Frames(40);
  ASSERT_NE(Shown<PopupSettings>(), nullptr);
  ASSERT_TRUE(h->TapButton("btnControls"));
  Frames(40);
  ASSERT_NE(Shown<PopupControls>(), nullptr);
  EXPECT_FALSE(Shown<PopupControls>()->ShowsPadRows());
}

}  // namespace
}  // namespace game_test
