// The window's remembered size: what is written is read back, and a file the game did not
// write (or a damaged one) is logged and leaves the window at its default.
#include "platform/sdl/window_state.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "platform/sdl/window_backend.h"
#include "support/harness.h"

namespace {

using platform::WindowState;

TEST(WindowStateFile, WhatIsKeptIsReadBackAndAMissingFileIsNoError) {
  testing_support::TempDir dir;
  const auto file = dir.Path() / platform::kWindowStateFile;
  engine::LogCapture log;
  EXPECT_FALSE(platform::LoadWindowState(file));
  EXPECT_FALSE(log.Contains("ignored"));
  for (const WindowState s : {WindowState{720, 1280, false}, WindowState{1920, 1080, true},
                              WindowState{700, 1000, false, true}, WindowState{700, 1000, true, true}}) {
    ASSERT_TRUE(platform::SaveWindowState(file, s));
    EXPECT_EQ(platform::LoadWindowState(file), s);
  }
  // An older file without the full-screen or maximised flag is a normal window.
  std::string why;
  EXPECT_EQ(platform::ParseWindowState(R"({"width": 600, "height": 900})", &why), (WindowState{600, 900, false})) << why;
}

TEST(WindowStateFile, ABadFileIsLoggedAndIgnored) {
  const std::pair<const char*, const char*> kBad[] = {
      {"", "not JSON"},
      {"{\"width\": 600, \"height\": 900", "not JSON"},
      {"[600, 900]", "not a JSON object"},
      {R"({"width": "600", "height": 900})", "\"width\""},
      {R"({"width": 600.5, "height": 900})", "\"width\""},
      {R"({"width": 600})", "\"height\""},
      {R"({"width": 10, "height": 900})", "\"width\" must be from"},
      {R"({"width": 600, "height": 99999999999})", "\"height\" must be from"},
      {R"({"width": 600, "height": 900, "fullscreen": "yes"})", "\"fullscreen\""},
      {R"({"width": 600, "height": 900, "maximized": 1})", "\"maximized\""},
  };
  testing_support::TempDir dir;
  const auto file = dir.Path() / platform::kWindowStateFile;
  for (auto [text, reason] : kBad) {
    std::string why;
    EXPECT_FALSE(platform::ParseWindowState(text, &why)) << text;
    EXPECT_NE(why.find(reason), std::string::npos) << text << " -> " << why;
    ASSERT_TRUE(engine::WriteFileAtomic(file, text, nullptr));
    engine::LogCapture log;
    EXPECT_FALSE(platform::LoadWindowState(file)) << text;
    EXPECT_TRUE(log.Contains("is ignored")) << text;
  }
  // A folder where the file should be, and a folder that is not there.
  std::filesystem::create_directory(dir.Path() / "folder");
  engine::LogCapture log;
  EXPECT_FALSE(platform::LoadWindowState(dir.Path() / "folder"));
  EXPECT_FALSE(platform::SaveWindowState(dir.Path() / "missing" / platform::kWindowStateFile, {}));
  EXPECT_TRUE(log.Contains("cannot keep the window's size"));
}

// The events of a session, as the desktop sends them, and the state kept at its end.
TEST(WindowStateTracker, TheNormalSizeSurvivesMaximisingMinimisingAndFullScreen) {
  using platform::WindowStateTracker;
  enum Step { Resize, Maximize, Minimize, Restore, FullOn, FullOff, Frames };
  struct Event {
    Step step;
    int w = 0, h = 0;
  };
  struct Case {
    const char* what;
    std::vector<Event> events;
    WindowState kept;
  };
  const Case cases[] = {
      {"a resize is the new normal size", {{Frames}, {Resize, 800, 1100}}, {800, 1100, false, false}},
      {"maximised: the screen's size is not the normal one",
       {{Frames}, {Maximize}, {Resize, 1920, 1050}},
       {700, 1000, false, true}},
      {"the size that comes just before the word maximised is the maximised one",
       {{Frames}, {Resize, 1920, 1050}, {Maximize}},
       {700, 1000, false, true}},
      {"a resize well before maximising stays",
       {{Resize, 800, 1100}, {Frames}, {Maximize}, {Resize, 1920, 1050}},
       {800, 1100, false, true}},
      {"back from maximised, resized again",
       {{Frames}, {Maximize}, {Resize, 1920, 1050}, {Frames}, {Restore}, {Resize, 700, 1000}, {Frames},
        {Resize, 650, 990}},
       {650, 990, false, false}},
      {"minimised and back: still maximised",
       {{Frames}, {Maximize}, {Frames}, {Minimize}, {Resize, 1, 1}, {Restore}},
       {700, 1000, false, true}},
      {"full screen from maximised and back",
       {{Frames}, {Maximize}, {Frames}, {FullOn}, {Resize, 1920, 1080}, {FullOff}},
       {700, 1000, false, true}},
      {"a side no window has is not kept", {{Frames}, {Resize, 100, 20000}}, {700, 1000, false, false}},
  };
  for (const Case& c : cases) {
    WindowStateTracker t(WindowState{700, 1000, false, false});
    for (const Event& e : c.events) {
      switch (e.step) {
        case Resize: t.Resized(e.w, e.h); break;
        case Maximize: t.Maximized(); break;
        case Minimize: t.Minimized(); break;
        case Restore: t.Restored(); break;
        case FullOn: t.SetFullscreen(true); break;
        case FullOff: t.SetFullscreen(false); break;
        case Frames:
          for (int i = 0; i < 30; ++i) t.NextFrame();
          break;
      }
    }
    EXPECT_EQ(t.State(), c.kept) << c.what << ": kept " << platform::WindowStateText(t.State());
  }
}

// A window on the dummy video driver whose state file says it was left 700x1000, windowed.
class WindowOnTheDummyDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "runs on the dummy video driver";
    ASSERT_TRUE(platform::SaveWindowState(file, {700, 1000, false}));
    o.stateFile = file;
  }
  testing_support::TempDir dir;
  const std::filesystem::path file = dir.Path() / platform::kWindowStateFile;
  platform::WindowOptions o;
  std::string error;
};

TEST_F(WindowOnTheDummyDriver, TheWindowOpensAsItWasLeftAndF11IsKeptForTheNextRun) {
  {
    auto window = platform::CreateWindowBackend(o, &error);
    ASSERT_TRUE(window) << error;
    engine::Engine e;
    EXPECT_TRUE(window->PumpEvents(e));
    EXPECT_EQ(e.Screen().width, 700);
    EXPECT_EQ(e.Screen().height, 1000);
    // F11 is the window's own: it switches full screen and never reaches the game.
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    EXPECT_TRUE(window->PumpEvents(e));
    EXPECT_TRUE(e.Input().KeysDown().empty());
  }
  EXPECT_EQ(platform::LoadWindowState(file), (WindowState{700, 1000, true})) << "the size is the windowed one";
  // A size asked for on the command line wins over the remembered one; full screen is kept.
  ASSERT_TRUE(platform::SaveWindowState(file, {700, 1000, false}));
  o.width = 600, o.height = 800, o.sizeGiven = true;
  auto window = platform::CreateWindowBackend(o, &error);
  ASSERT_TRUE(window) << error;
  engine::Engine e;
  window->PumpEvents(e);
  EXPECT_EQ(e.Screen().width, 600);
  EXPECT_EQ(e.Screen().height, 800);
}

// A maximised window is kept as such the moment the desktop says so, with the normal size to
// come back to; a size asked for on the command line opens a normal window.
TEST_F(WindowOnTheDummyDriver, AMaximisedWindowIsKeptWithItsNormalSize) {
  auto window = platform::CreateWindowBackend(o, &error);
  ASSERT_TRUE(window) << error;
  engine::Engine e;
  auto send = [&](Uint8 event, int w = 0, int h = 0) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = event;
    ev.window.data1 = w, ev.window.data2 = h;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
  };
  for (int i = 0; i < 20; ++i) window->PumpEvents(e);
  send(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1050);
  send(SDL_WINDOWEVENT_MAXIMIZED);
  window->PumpEvents(e);
  EXPECT_EQ(platform::LoadWindowState(file), (WindowState{700, 1000, false, true})) << "kept at once";
  window.reset();
  EXPECT_EQ(platform::LoadWindowState(file), (WindowState{700, 1000, false, true}));

  // The next run opens maximised; un-maximised, it is a normal window again.
  window = platform::CreateWindowBackend(o, &error);
  ASSERT_TRUE(window) << error;
  for (int i = 0; i < 20; ++i) window->PumpEvents(e);
  EXPECT_EQ(e.Screen().width, 700) << "made at the normal size";
  send(SDL_WINDOWEVENT_RESTORED);
  window->PumpEvents(e);
  window.reset();
  EXPECT_EQ(platform::LoadWindowState(file), (WindowState{700, 1000, false, false}));

  ASSERT_TRUE(platform::SaveWindowState(file, {700, 1000, false, true}));
  o.width = 600, o.height = 800, o.sizeGiven = true;
  window = platform::CreateWindowBackend(o, &error);
  ASSERT_TRUE(window) << error;
  window->PumpEvents(e);
  window.reset();
  EXPECT_EQ(platform::LoadWindowState(file), (WindowState{600, 800, false, false}));
}

}  // namespace
