/*
 * Translates SDL events into calls on the engine's input state and its focus and pause state.
 * Handle offers each event to the pads first, then turns mouse, finger and key events into pointer
 * and key calls; positions go through FromPoints or FromTouch, which rely on the sizes last given
 * to SetSizes. EventsDone belongs after the batch, once the pads' state is up to date.
 */
#include "platform/sdl/input_mapper.h"

namespace platform {

void InputMapper::SetSizes(int pixelWidth, int pixelHeight, int pointWidth, int pointHeight) {
  pixelW_ = pixelWidth;
  pixelH_ = pixelHeight;
  // A window with no size keeps a scale of 1 instead of dividing by zero; 1080 pixels over 540
  // points gives 2.
  scaleX_ = pointWidth > 0 ? float(pixelWidth) / float(pointWidth) : 1.f;
  scaleY_ = pointHeight > 0 ? float(pixelHeight) / float(pointHeight) : 1.f;
}

// Scales first, then turns y over: with 960 pixels over 480 points, y = 100 becomes 960 - 200 =
// 760.
engine::Vec2 InputMapper::FromPoints(int x, int y) const {
  return {float(x) * scaleX_, float(pixelH_) - float(y) * scaleY_};
}

// SDL gives fingers as fractions of the window, so no point scale is involved: (0.5, 0.25) on 540
// by 960 becomes (270, 720).
engine::Vec2 InputMapper::FromTouch(float x, float y) const {
  return {x * float(pixelW_), (1 - y) * float(pixelH_)};
}

int InputMapper::KeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return engine::KeyBackspace;
    case SDLK_TAB: return engine::KeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return engine::KeyReturn;
    case SDLK_ESCAPE: return engine::KeyEscape;
    case SDLK_SPACE: return engine::KeySpace;
    case SDLK_LEFT: return engine::KeyLeft;
    case SDLK_RIGHT: return engine::KeyRight;
    case SDLK_UP: return engine::KeyUp;
    case SDLK_DOWN: return engine::KeyDown;
    case SDLK_F1: return engine::KeyF1;
    case SDLK_F2: return engine::KeyF2;
    case SDLK_F3: return engine::KeyF3;
    case SDLK_F4: return engine::KeyF4;
    case SDLK_F5: return engine::KeyF5;
    default: break;
  }
  // SDL's codes for printable keys are their unshifted character: letters come lower-case.
  if (key > ' ' && key < 127) return (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : int(key);
  // Handle reads 0 as no key and sends nothing.
  return 0;
}

int InputMapper::Modifiers(Uint16 mod) {
  return ((mod & KMOD_CTRL) ? engine::KeyCtrl : 0) | ((mod & KMOD_SHIFT) ? engine::KeyShift : 0);
}

int InputMapper::WithModifiers(int code, int modifiers) {
  // Shift and the '/' key type the question mark: the character is the key players mean.
  if (code == '/' && (modifiers & engine::KeyShift)) return '?' | (modifiers & ~engine::KeyShift);
  return code | modifiers;
}

void InputMapper::HandleWindow(const SDL_WindowEvent& ev, engine::Engine& engine) {
  switch (ev.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetApplicationFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetApplicationFocus(false); break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // minimised_ pairs the calls: a second minimise sends no second pause, and a window shown
      // without having been minimised sends no resume.
      if (!minimised_) engine.SetApplicationPaused(true);
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      if (minimised_) engine.SetApplicationPaused(false);
      minimised_ = false;
      break;
    default: break;
  }
}

void InputMapper::EventsDone(engine::Engine& engine) { engine.Input().PadRepeatDue(engine.TimeNow().unscaledTime); }

bool InputMapper::Handle(const SDL_Event& ev, engine::Engine& engine) {
  engine::InputState& in = engine.Input();
  // An event the pads claim does not reach the switch, and it cannot ask to quit.
  if (pads_.Handle(ev, in, engine.TimeNow().unscaledTime)) return true;
  switch (ev.type) {
    case SDL_QUIT: return false;
    // Touches also arrive as synthetic mouse events; the finger events already count.
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
        in.PointerDown(FromPoints(ev.button.x, ev.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
        in.PointerUp(FromPoints(ev.button.x, ev.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which != SDL_TOUCH_MOUSEID) in.PointerMove(FromPoints(ev.motion.x, ev.motion.y));
      break;
    // One finger is the pointer; others are ignored until it lifts.
    case SDL_FINGERDOWN:
      // finger_ is read only while fingerDown_ is set; a second finger landing meanwhile changes
      // neither.
      if (!fingerDown_) {
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
        in.PointerDown(FromTouch(ev.tfinger.x, ev.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && ev.tfinger.fingerId == finger_) in.PointerMove(FromTouch(ev.tfinger.x, ev.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && ev.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        in.PointerUp(FromTouch(ev.tfinger.x, ev.tfinger.y));
      }
      break;
    case SDL_KEYDOWN:
      // The system's key repeat is dropped, so holding a key gives one KeyDown.
      if (!ev.key.repeat)
        if (int code = KeyCode(ev.key.keysym.sym)) in.KeyDown(WithModifiers(code, Modifiers(ev.key.keysym.mod)));
      break;
    case SDL_WINDOWEVENT: HandleWindow(ev.window, engine); break;
    default: break;
  }
  return true;
}

}  // namespace platform
