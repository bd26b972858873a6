// Gamepads from SDL's own virtual joystick through the window's input path into the game's
// actions: every button and stick push the game answers to, the stick's dead zone, a held
// direction repeating on the game's clock, and pads plugged in and pulled out while running.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/engine.h"
#include "framework/pad_actions.h"
#include "platform/sdl/input_mapper.h"

using engine::InputDevice;
using engine::PadButton;

namespace {

constexpr double kStep = 1.0 / 60;

// One virtual pad, laid out as SDL lays out a controller, so its buttons and axes are
// SDL's controller buttons and axes.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    id_ = joystick_ ? SDL_JoystickInstanceID(joystick_) : -1;
  }
  ~VirtualPad() { Unplug(); }
  bool Ok() const { return joystick_ != nullptr; }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // The device index shifts as others come and go: the instance finds it.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

class PadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_TRUE(platform::StartPads()) << SDL_GetError();
  }
  void TearDown() override {
    pads.clear();
    mapper.Pads().CloseAll(nullptr);
    platform::StopPads();
  }
  VirtualPad& Plug() {
    pads.emplace_back(std::make_unique<VirtualPad>());
    EXPECT_TRUE(pads.back()->Ok()) << SDL_GetError();
    return *pads.back();
  }
  // One frame as the window runs it: the events SDL has, then the game's update.
  void Frame() {
    e.Input().BeginFrame();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) mapper.Handle(ev, e);
    mapper.EventsDone(e);
    e.Frame(kStep);
  }
  // The actions pressed on one frame.
  std::vector<PadAction> Pressed() {
    std::vector<PadAction> out;
    for (int a = 0; a <= int(PadAction::Settings); ++a)
      if (pad_actions::Down(e.Input(), PadAction(a))) out.push_back(PadAction(a));
    return out;
  }
  engine::Engine e;
  platform::InputMapper mapper;
  std::vector<std::unique_ptr<VirtualPad>> pads;
};

TEST_F(PadInput, EveryButtonAndStickPushReachesTheGameAsItsAction) {
  VirtualPad& pad = Plug();
  Frame();
  ASSERT_EQ(mapper.Pads().OpenCount(), 1) << "the pad is opened as SDL announces it";
  ASSERT_EQ(e.Input().PadCount(), 1);
  EXPECT_FALSE(e.Input().PadInUse()) << "a pad plugged in is not yet the device in use";

  const struct {
    std::optional<SDL_GameControllerButton> button;
    SDL_GameControllerAxis axis;
    Sint16 value;
    std::optional<PadAction> action;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {}, 0, PadAction::Press},
      {SDL_CONTROLLER_BUTTON_B, {}, 0, PadAction::Back},
      {SDL_CONTROLLER_BUTTON_X, {}, 0, PadAction::Undo},
      {SDL_CONTROLLER_BUTTON_Y, {}, 0, PadAction::Hint},
      {SDL_CONTROLLER_BUTTON_START, {}, 0, PadAction::Settings},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}, 0, PadAction::KeyBooster},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {}, 0, PadAction::PeekBooster},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {}, 0, PadAction::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {}, 0, PadAction::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {}, 0, PadAction::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {}, 0, PadAction::Right},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}, 0, std::nullopt},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}, 0, std::nullopt},
      // SDL's stick axes grow rightwards and downwards.
      {{}, SDL_CONTROLLER_AXIS_LEFTX, 32767, PadAction::Right},
      {{}, SDL_CONTROLLER_AXIS_LEFTX, -32768, PadAction::Left},
      {{}, SDL_CONTROLLER_AXIS_LEFTY, 32767, PadAction::Down},
      {{}, SDL_CONTROLLER_AXIS_LEFTY, -32768, PadAction::Up},
      {{}, SDL_CONTROLLER_AXIS_LEFTX, 20000, PadAction::Right},
      {{}, SDL_CONTROLLER_AXIS_LEFTX, 12000, std::nullopt},  // inside the dead zone
      {{}, SDL_CONTROLLER_AXIS_RIGHTX, 32767, std::nullopt},
      {{}, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.button)
      pad.Button(*c.button, true);
    else
      pad.Axis(c.axis, c.value);
    Frame();
    const std::vector<PadAction> got = Pressed();
    const std::vector<PadAction> want = c.action ? std::vector<PadAction>{*c.action} : std::vector<PadAction>{};
    EXPECT_EQ(got, want) << "button " << (c.button ? int(*c.button) : -1) << " axis " << int(c.axis) << " = " << c.value;
    if (c.button)
      pad.Button(*c.button, false);
    else
      pad.Axis(c.axis, 0);
    Frame();
    EXPECT_TRUE(Pressed().empty()) << "letting go presses nothing";
  }
  EXPECT_TRUE(e.Input().PadInUse());
  // A key press hands the labels back to the keyboard, a tap to the pointer.
  e.Input().KeyDown('1');
  EXPECT_EQ(e.Input().LastDevice(), InputDevice::Keyboard);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_TRUE(e.Input().PadInUse());
  e.Input().PointerDown({10, 10});
  EXPECT_EQ(e.Input().LastDevice(), InputDevice::Pointer);
}

// A direction held presses at once, again after the delay, then at the repeat's pace, on
// the game's clock, from the d-pad and the stick alike; a diagonal is the stronger axis.
TEST_F(PadInput, AHeldDirectionRepeatsLikeAHeldKey) {
  VirtualPad& pad = Plug();
  Frame();
  const auto pressesOver = [&](double seconds, PadAction action) {
    std::vector<int> frames;
    for (int f = 0; f < int(seconds * 60 + 0.5); ++f) {
      Frame();
      if (pad_actions::Down(e.Input(), action)) frames.push_back(f);
    }
    return frames;
  };
  // Press on frame 0; the first repeat at 0.4 s (frame 24), then one each 0.12 s.
  const std::vector<int> expected{0, 24, 32, 39, 46, 53};
  for (int source = 0; source < 2; ++source) {
    if (source == 0)
      pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    else
      pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    const std::vector<int> frames = pressesOver(0.95, PadAction::Down);
    EXPECT_EQ(frames, expected) << (source ? "stick" : "d-pad");
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_TRUE(pressesOver(1.0, PadAction::Down).empty()) << "let go, it stops";
  }
  // The stick leant down and a little right is down only; held past its press point and
  // eased back a little it stays down without pressing again; back in the middle it lets go.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 26000);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 14000);
  Frame();
  EXPECT_EQ(Pressed(), std::vector<PadAction>{PadAction::Down});
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 13500);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frame();
  EXPECT_TRUE(Pressed().empty()) << "eased back, it is still the same push";
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Frame();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 13500);
  Frame();
  EXPECT_TRUE(Pressed().empty()) << "a push short of the press point is no direction";
}

TEST_F(PadInput, PadsComeAndGoWhileRunningAndAPulledPadLeavesNothingHeld) {
  VirtualPad& first = Plug();
  VirtualPad& second = Plug();
  Frame();
  ASSERT_EQ(mapper.Pads().OpenCount(), 2);
  // Both hold down; pulling the first leaves the second's hold repeating.
  first.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  second.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frame();
  EXPECT_EQ(Pressed(), (std::vector<PadAction>{PadAction::Down, PadAction::Right}));
  first.Unplug();
  pads.erase(pads.begin());
  Frame();
  EXPECT_EQ(mapper.Pads().OpenCount(), 1);
  int downs = 0, rights = 0;
  for (int f = 0; f < 90; ++f) {
    Frame();
    downs += pad_actions::Down(e.Input(), PadAction::Down);
    rights += pad_actions::Down(e.Input(), PadAction::Right);
  }
  EXPECT_EQ(downs, 0) << "the pulled pad's d-pad does not go on pressing";
  EXPECT_GE(rights, 5) << "the other pad's stick still repeats";
  EXPECT_TRUE(e.Input().PadInUse());
  // The last pad pulled mid-push: nothing repeats, and its labels go.
  pads.clear();
  Frame();
  EXPECT_EQ(mapper.Pads().OpenCount(), 0);
  EXPECT_EQ(e.Input().PadCount(), 0);
  EXPECT_FALSE(e.Input().PadInUse());
  for (int f = 0; f < 60; ++f) {
    Frame();
    ASSERT_TRUE(Pressed().empty());
  }
  // Plugged in again, it plays at once.
  VirtualPad& again = Plug();
  Frame();
  again.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_EQ(Pressed(), std::vector<PadAction>{PadAction::Press});
}

}  // namespace
