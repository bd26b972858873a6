#pragma once
// The frame's input: filled by the backend (window events) or by a script line, read by
// game code. Screen positions are in window pixels with the origin at the bottom left.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

// Key codes: printable keys are their lower-case ASCII character. A key pressed with Ctrl or
// Shift held carries that flag on top of its code, so Ctrl+Z is not a press of Z.
enum Key : int {
  KeyBackspace = 8, KeyTab = 9, KeyReturn = 13, KeyEscape = 27, KeySpace = 32,
  KeyLeft = 1001, KeyRight, KeyUp, KeyDown, KeyF1, KeyF2, KeyF3, KeyF4, KeyF5,
  KeyCtrl = 1 << 20, KeyShift = 1 << 21,
};
constexpr int kKeyModifiers = KeyCtrl | KeyShift;

// A gamepad's controls by where they sit, whatever the pad prints on them: A is the face
// button nearest the player, B the right one, X the left, Y the far one. The four directions
// are the d-pad's and the left stick's at once.
enum class PadButton : uint8_t {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right, Count
};
constexpr int kPadButtonCount = int(PadButton::Count);

// What the player used last: it decides which labels the game shows.
enum class InputDevice : uint8_t { Pointer, Keyboard, Pad };

// How a direction held on a pad repeats, as a held key does, counted on the game's clock.
struct PadRepeat {
  static constexpr double kDelay = 0.4;    // seconds from the press to the first repeat
  static constexpr double kPeriod = 0.12;  // seconds between repeats after that
};
// The left stick counts as a direction past this share of its travel, and lets go of it
// only back inside the smaller share, so a thumb resting near the edge does not flicker.
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.35f;

class InputState {
 public:
  // Called by the host at the start of each frame: clears the one-frame flags.
  void BeginFrame();
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void KeyDown(int key);
  // What covers the whole game (an advert) takes this frame's keys and pad presses: nothing
  // after it sees them.
  void ConsumeKeys();

  bool GetMouseButtonDown() const { return down_; }
  bool GetMouseButton() const { return held_; }
  bool GetMouseButtonUp() const { return up_; }
  Vec2 MousePosition() const { return position_; }
  bool GetKeyDown(int key) const;
  const std::vector<int>& KeysDown() const { return keys_; }

  // ---- Gamepads. The platform reports each pad by an id of its own; `now` is the game's
  // clock (unscaled seconds), which times the repeats.
  void PadAdded(int pad);
  // The pad's buttons and stick are let go: nothing it held goes on pressing.
  void PadRemoved(int pad);
  void PadButtonChanged(int pad, PadButton button, bool down, double now);
  // The left stick, each axis from -1 to 1, y upwards.
  void PadStick(int pad, float x, float y, double now);
  // After the frame's events: directions held long enough press again.
  void PadRepeatDue(double now);

  // Pressed this frame (a direction also when it repeats).
  bool GetPadButtonDown(PadButton button) const;
  bool AnyPadButtonDown() const { return padPressed_ != 0; }
  int PadCount() const { return int(pads_.size()); }
  InputDevice LastDevice() const { return lastDevice_; }
  bool PadInUse() const { return lastDevice_ == InputDevice::Pad; }

 private:
  struct Pad {
    int id = 0;
    uint16_t buttons = 0;  // held, by PadButton bit; the stick's directions are apart
    uint8_t stick = 0;     // directions the stick holds, by (PadButton - Up) bit
  };
  Pad* FindPad(int id);
  // A direction is held while any pad holds it by its d-pad or its stick.
  uint8_t HeldDirections() const;
  void FollowDirections(double now);
  void Pressed(PadButton button);

  bool down_ = false, held_ = false, up_ = false;
  Vec2 position_{};
  std::vector<int> keys_;

  std::vector<Pad> pads_;
  uint16_t padPressed_ = 0;  // this frame's presses
  uint8_t heldDirections_ = 0;
  std::array<double, 4> nextRepeat_{};
  InputDevice lastDevice_ = InputDevice::Pointer;
};

}  // namespace engine
