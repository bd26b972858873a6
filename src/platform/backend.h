#pragma once
// What the app needs from a presentation backend: read the player's input, show the frame,
// take a picture of it, and keep the pace. A window backend and a headless one implement it;
// the app picks one at start-up.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
  // Shows the frame in the window when it differs from the one shown last (or the window
  // lost it); true when it did. A headless backend draws nothing, but keeps the count of the
  // frames a window would have presented.
  virtual bool Present(engine::Engine& engine) = 0;
  virtual uint64_t FramesPresented() const = 0;
  // Renders the current frame and writes it as a PNG, window and headless alike.
  virtual bool SaveScreenshot(engine::Engine& engine, const std::string& pngPath, std::string* error) = 0;
  // Holds the window to 60 frames a second, waking early for the player's input; headless
  // runs do not wait.
  virtual void DelayToNextFrame() = 0;

  // What else a run on this backend is like. By default it is a run nobody watches: it keeps
  // a virtual clock of 60 frames a second, makes no sound and ends when its script does.
  // A window plays on the wall clock, with sound, until the player closes it.
  virtual bool RealTimeClock() const { return false; }
  virtual std::unique_ptr<engine::AudioDevice> OpenAudio(std::string* error) { return nullptr; }
  virtual bool Unattended() const { return true; }
  // What opening the backend took (opening the window, making its renderer), in
  // milliseconds, for the start-up profile.
  virtual std::vector<std::pair<std::string, double>> OpeningPhases() const { return {}; }
};

}  // namespace platform
