// Window events into the engine's frame input: pointer from mouse and touch, keys, and the
// focus and pause messages.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "platform/sdl/input_mapper.h"

using namespace engine;
using platform::InputMapper;

namespace {

// Keeps pause and focus messages in separate lists, so a test can see both their order and that
// one kind did not cause the other.
class AppStateProbe : public Behaviour {
 public:
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationFocus(bool focused) override { focuses.push_back(focused); }
  std::vector<bool> pauses, focuses;
};

// `which` names the device: 0 stands for an ordinary mouse here, and SDL_TOUCH_MOUSEID marks the
// mouse events SDL makes from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event ev{};
  ev.type = type;
  ev.button.which = which;
  ev.button.button = button;
  ev.button.x = x;
  ev.button.y = y;
  return ev;
}

// Finger positions are fractions of the window from 0 to 1, with y growing downwards, unlike the
// mouse's window coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event ev{};
  ev.type = type;
  ev.tfinger.fingerId = id;
  ev.tfinger.x = x;
  ev.tfinger.y = y;
  return ev;
}

SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = sym;
  ev.key.repeat = repeat;
  return ev;
}

SDL_Event Window(Uint8 what) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = what;
  return ev;
}

class RenderInputTest : public ::testing::Test {
 protected:
  // The pixel size comes first, then the window size in which the mouse is reported, so mouse
  // positions are doubled.
  RenderInputTest() { mapper.SetSizes(1080, 1920, 540, 960); }  // a 2x high-DPI window
  Engine e;
  InputMapper mapper;
};

TEST_F(RenderInputTest, MouseIsScaledToPixelsWithTheOriginAtTheBottom) {
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60), e);
  EXPECT_TRUE(e.Input().GetMouseButtonDown());
  // Window point (100, 60) is pixel (200, 120) from the top left. The engine counts y from the
  // bottom, hence 1920 - 120 = 1800.
  EXPECT_EQ(e.Input().MousePosition(), Vec2(200, 1920 - 120));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 270;
  move.motion.y = 480;
  mapper.Handle(move, e);
  EXPECT_EQ(e.Input().MousePosition(), Vec2(540, 960));
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONUP, 270, 480), e);
  EXPECT_TRUE(e.Input().GetMouseButtonUp());
  EXPECT_FALSE(e.Input().GetMouseButton());
}

TEST_F(RenderInputTest, OnlyTheLeftButtonPresses) {
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT), e);
  EXPECT_FALSE(e.Input().GetMouseButtonDown());
}

TEST_F(RenderInputTest, TheFirstFingerIsThePointerAndMouseCopiesOfTouchesAreIgnored) {
  mapper.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), e);
  EXPECT_TRUE(e.Input().GetMouseButtonDown());
  // Fractions scale straight to pixels: 0.25 of 1080 is 270, and 0.75 down leaves a quarter of
  // 1920, 480, above the bottom.
  EXPECT_EQ(e.Input().MousePosition(), Vec2(270, 480));
  // SDL's synthetic mouse event for the same touch, and a second finger: neither moves it.
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 10, SDL_TOUCH_MOUSEID), e);
  mapper.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f), e);
  // The second finger's release is sent as well, because it must not end the press that finger 7
  // still holds.
  mapper.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.1f), e);
  EXPECT_EQ(e.Input().MousePosition(), Vec2(270, 480));
  EXPECT_FALSE(e.Input().GetMouseButtonUp());
  mapper.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), e);
  EXPECT_EQ(e.Input().MousePosition(), Vec2(540, 960));
  // The copied mouse release is ignored like the copied press; the pointer goes up when finger 7
  // itself does.
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONUP, 500, 10, SDL_TOUCH_MOUSEID), e);
  EXPECT_FALSE(e.Input().GetMouseButtonUp());
  mapper.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), e);
  EXPECT_TRUE(e.Input().GetMouseButtonUp());
}

TEST_F(RenderInputTest, KeysArriveAsTheEngineCodes) {
  // A code of 0 means the engine has no code for the key, as for Shift on its own.
  struct { SDL_Keycode sdl; int code; } cases[] = {
      {SDLK_a, 'a'},          {SDLK_z, 'z'},           {SDLK_1, '1'},         {SDLK_ESCAPE, KeyEscape},
      {SDLK_RETURN, KeyReturn}, {SDLK_KP_ENTER, KeyReturn}, {SDLK_SPACE, KeySpace}, {SDLK_BACKSPACE, KeyBackspace},
      {SDLK_LEFT, KeyLeft},   {SDLK_DOWN, KeyDown},    {SDLK_F5, KeyF5},      {SDLK_LSHIFT, 0},
  };
  for (auto& c : cases) EXPECT_EQ(InputMapper::KeyCode(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
  mapper.Handle(Key(SDLK_r), e);
  mapper.Handle(Key(SDLK_r, true), e);  // auto-repeat is not a new press
  mapper.Handle(Key(SDLK_LSHIFT), e);
  // Three events leave one entry: the repeat adds nothing, and a key with code 0 is not recorded.
  EXPECT_EQ(e.Input().KeysDown(), std::vector<int>{'r'});
}

TEST_F(RenderInputTest, CtrlAndShiftTravelWithTheKeySoCtrlZIsNoPressOfZ) {
  // Ctrl and Shift are added to the key's code as flag bits, from either side of the keyboard,
  // while Num Lock and Caps Lock add none. With the slash key, Shift is used up in making '?', so
  // no Shift flag remains, though Ctrl still shows.
  const struct {
    SDL_Keycode sym;
    Uint16 mod;
    int code;
  } cases[] = {{SDLK_z, KMOD_LCTRL, KeyCtrl | 'z'},        {SDLK_z, KMOD_RCTRL, KeyCtrl | 'z'},
               {SDLK_TAB, KMOD_LSHIFT, KeyShift | KeyTab}, {SDLK_t, KMOD_RSHIFT, KeyShift | 't'},
               {SDLK_z, KMOD_NUM | KMOD_CAPS, 'z'},         {SDLK_1, KMOD_LCTRL | KMOD_LSHIFT, KeyCtrl | KeyShift | '1'},
               // Shift+/ types '?', the hint's key as much as '/'.
               {SDLK_SLASH, KMOD_LSHIFT, '?'},              {SDLK_SLASH, KMOD_NONE, '/'},
               {SDLK_SLASH, KMOD_RSHIFT | KMOD_LCTRL, KeyCtrl | '?'}};
  for (const auto& c : cases) {
    // Starting a new frame clears the previous case's press, so the list compared below holds one
    // key.
    e.Input().BeginFrame();
    SDL_Event ev = Key(c.sym);
    ev.key.keysym.mod = c.mod;
    mapper.Handle(ev, e);
    EXPECT_EQ(e.Input().KeysDown(), std::vector<int>{c.code}) << SDL_GetKeyName(c.sym) << " " << c.mod;
    // The lock-key case really is a plain z, so it is left out. For the rest, a lookup of 'z' must
    // miss, including for Ctrl+Z, whose code contains it.
    if (c.code != 'z') {
      EXPECT_FALSE(e.Input().GetKeyDown('z'));
    }
  }
}

TEST_F(RenderInputTest, FocusAndMinimisingReachTheGame) {
  auto* probe = e.Scenes().PersistentScene()->AddRoot<AppStateProbe>();
  mapper.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST), e);
  mapper.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED), e);
  mapper.Handle(Window(SDL_WINDOWEVENT_MINIMIZED), e);
  // A second minimise without a restore between must not pause the game again, so the mapper has
  // to remember its state. The lists below hold one pause and one resume, and minimising adds
  // nothing to the focus list.
  mapper.Handle(Window(SDL_WINDOWEVENT_MINIMIZED), e);
  mapper.Handle(Window(SDL_WINDOWEVENT_RESTORED), e);
  mapper.Handle(Window(SDL_WINDOWEVENT_RESTORED), e);  // restoring a window that was not minimised
  EXPECT_EQ(probe->focuses, (std::vector<bool>{false, true}));
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

TEST_F(RenderInputTest, QuitEndsTheRun) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The return value tells the caller whether to go on: false for quit, true for an ordinary event
  // such as a key.
  EXPECT_FALSE(mapper.Handle(quit, e));
  EXPECT_TRUE(mapper.Handle(Key(SDLK_a), e));
}

}  // namespace
