/*
 * Gathers pointer, key and gamepad events into state the game reads once per frame. BeginFrame
 * clears the one-frame flags, so it has to run before the frame's events are fed in. The d-pads
 * and sticks of the connected pads merge into one set of held directions; a change in that set
 * makes a press, and PadRepeatDue presses again those held long enough.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {
namespace {

constexpr uint16_t Bit(PadButton b) { return uint16_t(1u << unsigned(b)); }
constexpr int kFirstDirection = int(PadButton::Up);
// Packs the directions into bits 0 to 3 (Up 1, Down 2, Left 4, Right 8), which relies on the four
// being consecutive in PadButton.
constexpr uint8_t DirectionBit(PadButton b) { return uint8_t(1u << unsigned(int(b) - kFirstDirection)); }
constexpr uint16_t kDirectionButtons =
    Bit(PadButton::Up) | Bit(PadButton::Down) | Bit(PadButton::Left) | Bit(PadButton::Right);

// The stick's direction: the axis pushed furthest decides, so a diagonal is one move, not two.
uint8_t StickDirections(float x, float y, uint8_t before) {
  const float ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
  const float reach = std::max(ax, ay);
  if (reach < kStickRelease) return 0;
  // From rest, x = 0.4 gives nothing; with Right already held, it stays Right.
  if (reach < kStickPress && !before) return 0;
  PadButton b = ax >= ay ? (x < 0 ? PadButton::Left : PadButton::Right) : (y < 0 ? PadButton::Down : PadButton::Up);
  // Between the two shares, the stick keeps the direction it had, if it still leans that way.
  if (reach < kStickPress && !(before & DirectionBit(b))) return 0;
  return DirectionBit(b);
}

}  // namespace

void InputState::BeginFrame() {
  down_ = false;
  up_ = false;
  keys_.clear();
  padPressed_ = 0;
}

void InputState::PointerDown(Vec2 screen) {
  position_ = screen;
  down_ = true;
  held_ = true;
  lastDevice_ = InputDevice::Pointer;
}

void InputState::PointerMove(Vec2 screen) { position_ = screen; }

void InputState::PointerUp(Vec2 screen) {
  position_ = screen;
  // down_ is left alone, so a press and release within one frame both show.
  up_ = true;
  held_ = false;
}

void InputState::KeyDown(int key) {
  keys_.push_back(key);
  lastDevice_ = InputDevice::Keyboard;
}

// Held directions stay recorded, so one still held is not a fresh press afterwards, though it can
// repeat.
void InputState::ConsumeKeys() {
  keys_.clear();
  padPressed_ = 0;
}

bool InputState::GetKeyDown(int key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

// ---- Gamepads ----------------------------------------------------------------------------

InputState::Pad* InputState::FindPad(int id) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

void InputState::PadAdded(int pad) {
  if (!FindPad(pad)) pads_.push_back({pad});
}

void InputState::PadRemoved(int pad) {
  std::erase_if(pads_, [&](const Pad& p) { return p.id == pad; });
  // Directions another pad still holds keep their repeat times.
  heldDirections_ &= HeldDirections();
  // With no pad left the pad's labels would name buttons nobody holds.
  if (pads_.empty() && lastDevice_ == InputDevice::Pad) lastDevice_ = InputDevice::Pointer;
}

uint8_t InputState::HeldDirections() const {
  uint8_t held = 0;
  for (const Pad& p : pads_) held |= uint8_t(p.stick | ((p.buttons & kDirectionButtons) >> kFirstDirection));
  return held;
}

void InputState::Pressed(PadButton button) {
  padPressed_ |= Bit(button);
  lastDevice_ = InputDevice::Pad;
}

void InputState::FollowDirections(double now) {
  const uint8_t held = HeldDirections();
  // A direction already held by another pad or control is not pressed twice.
  const uint8_t fresh = uint8_t(held & ~heldDirections_);
  heldDirections_ = held;
  for (int d = 0; d < 4; ++d)
    if (fresh & (1u << d)) {
      Pressed(PadButton(kFirstDirection + d));
      nextRepeat_[size_t(d)] = now + PadRepeat::kDelay;
    }
}

void InputState::PadButtonChanged(int pad, PadButton button, bool down, double now) {
  if (button >= PadButton::Count) return;
  Pad* p = FindPad(pad);
  if (!p) {
    PadAdded(pad);  // a pad may speak before the news of its arrival
    // Looked up again because PadAdded may have moved the vector's elements.
    p = FindPad(pad);
  }
  const uint16_t bit = Bit(button);
  const bool was = (p->buttons & bit) != 0;
  p->buttons = down ? uint16_t(p->buttons | bit) : uint16_t(p->buttons & ~bit);
  if (bit & kDirectionButtons) {
    FollowDirections(now);
    return;
  }
  // A repeated report of a button already down is not a new press.
  if (down && !was) Pressed(button);
}

void InputState::PadStick(int pad, float x, float y, double now) {
  Pad* p = FindPad(pad);
  if (!p) {
    PadAdded(pad);
    p = FindPad(pad);
  }
  p->stick = StickDirections(x, y, p->stick);
  FollowDirections(now);
}

void InputState::PadRepeatDue(double now) {
  for (int d = 0; d < 4; ++d) {
    if (!(heldDirections_ & (1u << d)) || now + 1e-9 < nextRepeat_[size_t(d)]) continue;
    Pressed(PadButton(kFirstDirection + d));
    // One repeat a frame at most, and a long stall does not release a burst of them.
    double& next = nextRepeat_[size_t(d)];
    // Counting from the due time keeps the pace despite uneven frames: due at 1.4, next at 1.52.
    // If the frame comes only at 3.0, the next is 3.12.
    next += PadRepeat::kPeriod;
    if (next <= now) next = now + PadRepeat::kPeriod;
  }
}

bool InputState::GetPadButtonDown(PadButton button) const {
  return button < PadButton::Count && (padPressed_ & Bit(button)) != 0;
}

}  // namespace engine
