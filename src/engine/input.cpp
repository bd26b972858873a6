/*
 * Collects pointer and key events into one frame's state: BeginFrame clears the press, release and
 * key records, while the position and the held flag last until a later event changes them.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
  down_ = false;
  up_ = false;
  keys_.clear();
}

void InputState::PointerDown(Vec2 screen) {
  position_ = screen;
  down_ = true;
  held_ = true;
}

void InputState::PointerMove(Vec2 screen) { position_ = screen; }

void InputState::PointerUp(Vec2 screen) {
  position_ = screen;
  up_ = true;
  held_ = false;
}

void InputState::KeyDown(int key) { keys_.push_back(key); }

bool InputState::GetKeyDown(int key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

}  // namespace engine
