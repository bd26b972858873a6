#pragma once
// SDL's game controllers into the engine's pad section: pads are opened as SDL announces
// them (at start-up and when plugged in later) and closed when they go, several at a time;
// their buttons and left stick reach the engine under the engine's own names.
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/input.h"

namespace platform {

// The engine's name for one of SDL's controller buttons; nothing for those the game leaves
// alone (the guide button, the sticks' clicks, the extra paddles).
std::optional<engine::PadButton> PadButtonOf(Uint8 sdlButton);
// An axis' reading as a share of its travel, -1 to 1.
float AxisShare(Sint16 value);

class PadMapper {
 public:
  PadMapper() = default;
  PadMapper(const PadMapper&) = delete;
  PadMapper& operator=(const PadMapper&) = delete;
  ~PadMapper() { CloseAll(nullptr); }

  // True when the event was a controller's.
  bool Handle(const SDL_Event& ev, engine::InputState& in, double now);
  // Lets go of every pad; the backend calls it before SDL's controller support is shut.
  void CloseAll(engine::InputState* in);
  int OpenCount() const { return int(pads_.size()); }

 private:
  struct Open {
    SDL_JoystickID id;
    SDL_GameController* controller;
    float x = 0, y = 0;  // the left stick, y downwards as SDL reports it
  };
  Open* Find(SDL_JoystickID id);
  void Add(int deviceIndex, engine::InputState& in);
  void Remove(SDL_JoystickID id, engine::InputState& in);

  std::vector<Open> pads_;
};

// Starts SDL's controller support for a backend; false (and a log line) when it cannot, and
// the game goes on without pads.
bool StartPads();
void StopPads();

}  // namespace platform
