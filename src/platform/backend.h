#pragma once
// What the app needs from a presentation backend: read the player's input, show the frame,
// take a picture of it, and keep the pace. A window backend and a headless one implement it;
// the app picks one at start-up.
#include <memory>
#include <string>

#include "engine/audio.h"

namespace engine {
class Engine;
}

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  // Starts the frame's input (Input().BeginFrame()), fills it and Screen(); false once the
  // player has closed the window.
  virtual bool PumpEvents(engine::Engine& engine) = 0;
  // Draws the frame to the window; a headless backend draws nothing.
  virtual void Present(engine::Engine& engine) = 0;
  // Renders the current frame and writes it as a PNG, window and headless alike.
  virtual bool SaveScreenshot(engine::Engine& engine, const std::string& pngPath, std::string* error) = 0;
  // Holds the window to 60 frames a second; headless runs do not wait.
  virtual void DelayToNextFrame() = 0;

  // What else a run on this backend is like. By default it is a run nobody watches: it keeps
  // a virtual clock of 60 frames a second, makes no sound and ends when its script does.
  // A window plays on the wall clock, with sound, until the player closes it.
  virtual bool RealTimeClock() const { return false; }
  virtual std::unique_ptr<engine::AudioDevice> OpenAudio(std::string* error) { return nullptr; }
  virtual bool Unattended() const { return true; }
};

}  // namespace platform
