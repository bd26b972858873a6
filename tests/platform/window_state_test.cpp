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
  for (const WindowState s : {WindowState{720, 1280, false}, WindowState{1920, 1080, true}}) {
    ASSERT_TRUE(platform::SaveWindowState(file, s));
    EXPECT_EQ(platform::LoadWindowState(file), s);
  }
  // An older file without the full-screen flag is a windowed one.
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

TEST(WindowStateFile, TheWindowOpensAsItWasLeftAndF11IsKeptForTheNextRun) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "runs on the dummy video driver";
  testing_support::TempDir dir;
  const auto file = dir.Path() / platform::kWindowStateFile;
  ASSERT_TRUE(platform::SaveWindowState(file, {700, 1000, false}));
  platform::WindowOptions o;
  o.stateFile = file;
  std::string error;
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

}  // namespace
