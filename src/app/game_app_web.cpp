// The page's frame loop. The browser owns the loop: it calls one frame per animation frame,
// so nothing here waits; the clock is the wall clock, as in the desktop window. Sound starts
// after the first tap, as browsers require.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <string>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/event_system.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "framework/driver_registry.h"
#include "framework/sound_bank.h"
#include "platform/backend.h"

namespace {
constexpr double kFirstStep = 1.0 / 60;
engine::Engine* gPageEngine = nullptr;  // the running game, for the page's questions below
std::string gAnswer;
bool gPageHidden = false;
int gPageHides = 0;
nlohmann::json gStartup = nlohmann::json::object();  // where the page's start went, for the test
// What a frame costs in the page (the game's update, then its drawing), to weigh build
// options against: sums since the first frame, in milliseconds.
struct FrameCost {
  long frames = 0;
  double update = 0, draw = 0, worst = 0;
};
FrameCost gFrameCost;
double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

// What the page (and the browser test) may ask the running game between two frames: the
// script's state dump, and where on the canvas a stack or a shown button is, so that a tap
// there can be made as a player would. Read-only; called on the page's main thread.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tindle_web_dump() {
  gAnswer = gPageEngine ? DumpState(*gPageEngine) : "{}";
  return gAnswer.c_str();
}

// "stack N" or "button NAME": "x y" in CSS pixels from the canvas's top left, or "" when
// no such thing is shown.
EMSCRIPTEN_KEEPALIVE const char* tindle_web_locate(const char* what) {
  gAnswer.clear();
  if (!gPageEngine || !what) return gAnswer.c_str();
  const std::string query = what;
  std::optional<engine::Vec2> screen;
  if (query.rfind("stack ", 0) == 0) {
    auto world = DriverRegistry::LocateStack(std::atoi(query.c_str() + 6));
    engine::Camera* cam = engine::Camera::main();
    if (world && cam) screen = cam->WorldToScreenPoint(*world).xy();
  } else if (query.rfind("button ", 0) == 0) {
    if (engine::Node* n = engine::EventSystem::FindShownUiNode(query.substr(7)))
      screen = engine::EventSystem::TapPointOf(*n);
  }
  if (!screen) return gAnswer.c_str();
  const double ratio = emscripten_get_device_pixel_ratio();
  const double x = screen->x / ratio, y = (gPageEngine->Screen().height - screen->y) / ratio;
  gAnswer = std::to_string(x) + " " + std::to_string(y);
  return gAnswer.c_str();
}

// The page's visibilitychange (web/pre.js): a hidden tab is the desktop's minimised window.
// It comes straight from the browser, not through a frame, because a hidden tab gets no
// animation frames until it shows again. A hidden tab may be closed without a word, so the
// settings are written out too.
EMSCRIPTEN_KEEPALIVE void tindle_web_visibility(int hidden) {
  if (!gPageEngine || (hidden != 0) == gPageHidden) return;
  gPageHidden = hidden != 0;
  if (gPageHidden) {
    ++gPageHides;
    gPageEngine->SetApplicationFocus(false);
    gPageEngine->SetApplicationPaused(true);
    gPageEngine->Preferences().Save();
  } else {
    gPageEngine->SetApplicationPaused(false);
    gPageEngine->SetApplicationFocus(true);
  }
}

}  // extern "C"

void GameApp::RunInBrowser() {
  gPageEngine = &engine_;
  DriverRegistry::SetDumpSection("page", [] {
    return nlohmann::json{{"hidden", gPageHidden}, {"hides", gPageHides}, {"startup", gStartup},
                          {"frames", {{"count", gFrameCost.frames}, {"updateMs", gFrameCost.update},
                                      {"drawMs", gFrameCost.draw}, {"worstMs", gFrameCost.worst}}}};
  });
  // A still page draws nothing: how many frames it presented, for a test to watch.
  DriverRegistry::SetDumpSection("frames", [this] { return nlohmann::json{{"presented", backend_->FramesPresented()}}; });
  backend_->PumpEvents(engine_);
  engine_.Frame(kFirstStep);
  Phase("first frame");
  browserLast_ = std::chrono::steady_clock::now();
  emscripten_set_main_loop_arg([](void* app) { static_cast<GameApp*>(app)->BrowserFrame(); }, this, 0, true);
}

void GameApp::BrowserFrame() {
  backend_->PumpEvents(engine_);
  auto now = std::chrono::steady_clock::now();
  double dt = std::chrono::duration<double>(now - browserLast_).count();
  browserLast_ = now;
  engine_.Frame(dt);
  const double updateMs = MsSince(now);
  if (!browserShown_) Phase("first browser frame");
  const auto drawStart = std::chrono::steady_clock::now();
  backend_->Present(engine_);
  const double drawMs = MsSince(drawStart);
  if (browserShown_) {
    ++gFrameCost.frames;
    gFrameCost.update += updateMs;
    gFrameCost.draw += drawMs;
    gFrameCost.worst = std::max(gFrameCost.worst, updateMs + drawMs);
  }
  if (!browserShown_) {
    browserShown_ = true;
    Phase("first frame shown");
    // Milliseconds of each start-up phase, and when (on the page's clock) main() began.
    double total = 0;
    for (auto& [name, ms] : phases_) {
      gStartup[name] = std::round(ms);
      total += ms;
    }
    gStartup["main at"] = std::round(emscripten_get_now() - total);
    // The page's own loading screen gives way to the game.
    EM_ASM({ if (Module.tindleFirstFrame) Module.tindleFirstFrame(); });
  }
  if (!browserAudioAsked_) {
    std::string error;
    if (std::unique_ptr<engine::AudioDevice> device = backend_->OpenAudio(&error)) {
      audio_->ReplaceDevice(std::move(device));
      SoundBank::Shared().Start();
      browserAudioAsked_ = true;
    } else if (!error.empty()) {
      engine::Log::Warning("No sound: " + error);
      browserAudioAsked_ = true;
    }
  }
}

#endif
