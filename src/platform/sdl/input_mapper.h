#pragma once
// Turns SDL's window events into the engine's frame input: the left mouse button and the
// first finger on a touch screen both drive the one pointer, keys arrive as the engine's key
// codes, gamepads reach the engine's pad section, and focus and minimising reach the game as
// focus and pause messages.
//
// SDL reports the mouse in window points with the origin at the top left; the engine wants
// drawable pixels with the origin at the bottom left, which differ on a high-DPI display.
#include <SDL.h>

#include "engine/engine.h"
#include "platform/sdl/pad_mapper.h"

namespace platform {

class InputMapper {
 public:
  // The drawable's size in pixels and the window's in points.
  void SetSizes(int pixelWidth, int pixelHeight, int pointWidth, int pointHeight);
  // Applies one event; false when it asks the game to quit.
  bool Handle(const SDL_Event& ev, engine::Engine& engine);
  // After the frame's events: what a pad holds repeats on the game's clock.
  void EventsDone(engine::Engine& engine);
  PadMapper& Pads() { return pads_; }

  // The engine's key code for an SDL key, or 0 for keys the game does not use.
  static int KeyCode(SDL_Keycode key);
  // The engine's modifier flags (Ctrl, Shift) of SDL's modifier state.
  static int Modifiers(Uint16 mod);
  // A key code with its modifier flags; Shift+/ comes as a plain "?".
  static int WithModifiers(int code, int modifiers);

 private:
  engine::Vec2 FromPoints(int x, int y) const;
  engine::Vec2 FromTouch(float x, float y) const;
  void HandleWindow(const SDL_WindowEvent& ev, engine::Engine& engine);

  int pixelW_ = 540, pixelH_ = 960;
  float scaleX_ = 1, scaleY_ = 1;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  bool minimised_ = false;
  PadMapper pads_;
};

}  // namespace platform
