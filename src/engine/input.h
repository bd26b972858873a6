#pragma once
// The frame's input: filled by the backend (window events) or by a script line, read by
// game code. Screen positions are in window pixels with the origin at the bottom left.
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

class InputState {
 public:
  // Called by the host at the start of each frame: clears the one-frame flags.
  void BeginFrame();
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void KeyDown(int key);
  // What covers the whole game (an advert) takes this frame's keys: nothing after it sees them.
  void ConsumeKeys() { keys_.clear(); }

  bool GetMouseButtonDown() const { return down_; }
  bool GetMouseButton() const { return held_; }
  bool GetMouseButtonUp() const { return up_; }
  Vec2 MousePosition() const { return position_; }
  bool GetKeyDown(int key) const;
  const std::vector<int>& KeysDown() const { return keys_; }

 private:
  bool down_ = false, held_ = false, up_ = false;
  Vec2 position_{};
  std::vector<int> keys_;
};

}  // namespace engine
