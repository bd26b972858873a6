/*
 * Keeps one open SDL handle per gamepad and passes its changes to the engine under SDL's joystick
 * instance id. Handle routes controller events: arrivals go to Add, departures to Remove, and
 * buttons and stick moves count only for a pad that Find still knows. pads_ is the record of what
 * is open, and a handle leaves it closed, through Remove or CloseAll.
 */
#include "platform/sdl/pad_mapper.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace platform {

std::optional<engine::PadButton> PadButtonOf(Uint8 sdlButton) {
  using engine::PadButton;
  switch (SDL_GameControllerButton(sdlButton)) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

// The negative end reaches one step further than the positive: -32768 / 32767 is just past -1 and
// is clamped.
float AxisShare(Sint16 value) { return std::clamp(float(value) / 32767.f, -1.f, 1.f); }

// The pointer goes into pads_, so it holds only until the vector next grows or loses an element.
PadMapper::Open* PadMapper::Find(SDL_JoystickID id) {
  for (Open& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

void PadMapper::Add(int deviceIndex, engine::InputState& in) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    engine::Log::Warning(std::string("a gamepad was plugged in but cannot be opened: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // SDL announces the pads present at start-up, and may announce one twice: one handle each.
  if (Find(id)) {
    // Opening an open device again gives the same handle with one more reference; this returns the
    // extra one and leaves the first open.
    SDL_GameControllerClose(c);
    return;
  }
  pads_.push_back({id, c});
  in.PadAdded(int(id));
  const char* name = SDL_GameControllerName(c);
  engine::Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void PadMapper::Remove(SDL_JoystickID id, engine::InputState& in) {
  Open* p = Find(id);
  if (!p) return;
  SDL_GameControllerClose(p->controller);
  pads_.erase(pads_.begin() + (p - pads_.data()));
  // Uses the id argument, since p no longer points at this pad after the erase.
  in.PadRemoved(int(id));
  engine::Log::Info("gamepad disconnected");
}

bool PadMapper::Handle(const SDL_Event& ev, engine::InputState& in, double now) {
  switch (ev.type) {
    // Here which is a device index; in the events below it is the instance id.
    case SDL_CONTROLLERDEVICEADDED: Add(ev.cdevice.which, in); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Remove(ev.cdevice.which, in); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Only pads the game opened: a press that was under way when a pad went is not news.
      if (Find(ev.cbutton.which))
        if (auto b = PadButtonOf(ev.cbutton.button))
          in.PadButtonChanged(int(ev.cbutton.which), *b, ev.type == SDL_CONTROLLERBUTTONDOWN, now);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      Open* p = Find(ev.caxis.which);
      if (!p) return true;
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        p->x = AxisShare(ev.caxis.value);
      else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        p->y = AxisShare(ev.caxis.value);
      else
        return true;  // the right stick and the triggers do nothing
      // An event carries one axis, so the other comes from the stored state. SDL's y grows
      // downwards and is negated: with x at 0.5, a y of -32767 is sent as (0.5, 1).
      in.PadStick(int(p->id), p->x, -p->y, now);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED: return true;
    default: return false;
  }
}

// A null in closes the handles without telling the engine, as the destructor does. Clearing the
// list makes a second call do nothing.
void PadMapper::CloseAll(engine::InputState* in) {
  for (Open& p : pads_) {
    SDL_GameControllerClose(p.controller);
    if (in) in->PadRemoved(int(p.id));
  }
  pads_.clear();
}

bool StartPads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
  engine::Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
  return false;
}

void StopPads() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

}  // namespace platform
