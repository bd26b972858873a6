#include "platform/sdl/window_backend.h"

#include "engine/audio.h"
#include "platform/sdl/mixer_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "platform/sdl/input_mapper.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/window_state.h"

namespace platform {
namespace {

constexpr int kMinWidth = 270, kMinHeight = 480;
constexpr double kFrameSeconds = 1.0 / 60;

// Without a display SDL quietly picks a driver that draws nowhere. That is only right when
// someone asked for it by name (the tests run on the dummy driver).
bool IsInvisibleFallback() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (!current) return true;
  std::string name = current;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !asked || std::string(asked).find(name) == std::string::npos;
}

std::string NoDisplayError(const char* sdlError) {
  return std::string("cannot open a window: no display is available (") + sdlError +
         "). Run the game under a virtual display with xvfb-run (e.g. xvfb-run -a scripts/play), or use --headless.";
}

class WindowBackend final : public Backend {
 public:
  ~WindowBackend() override {
    KeepState();
    renderer_.reset();  // its textures belong to the SDL renderer
    sdlRenderer_.reset();
    window_.reset();
    mapper_.Pads().CloseAll(nullptr);
    if (padsStarted_) StopPads();
    if (videoStarted_) engine::Platform::SetClipboard({}, {});
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const WindowOptions& o, std::string* error) {
    phaseStart_ = std::chrono::steady_clock::now();
    mainThread_ = SDL_ThreadID();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The window's class (X11) and app id (Wayland) name the launcher entry, so the desktop
    // shows the game's icon and name for it. This SDL reads them from the environment only;
    // a value the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", "tindle-sort", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "tindle-sort", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, NoDisplayError(SDL_GetError()));
    videoStarted_ = true;
    engine::Platform::SetClipboard(
        [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; },
        [] {
          char* text = SDL_GetClipboardText();  // "" (never null) when there is none
          std::string out = text ? text : "";
          SDL_free(text);
          return out;
        });
    if (SDL_GetNumVideoDisplays() < 1) return Fail(error, NoDisplayError("no video display found"));
    if (IsInvisibleFallback()) return Fail(error, NoDisplayError("SDL found no screen to show a window on"));
    stateFile_ = o.stateFile;
    WindowState opening{std::max(o.width, kMinWidth), std::max(o.height, kMinHeight), o.fullscreen};
    if (!stateFile_.empty())
      if (std::optional<WindowState> kept = LoadWindowState(stateFile_)) {
        if (!o.sizeGiven) opening.width = std::max(kept->width, kMinWidth), opening.height = std::max(kept->height, kMinHeight);
        opening.fullscreen = o.fullscreen || kept->fullscreen;
        // A size asked for is a normal window of that size.
        opening.maximized = kept->maximized && !o.sizeGiven;
        saved_ = *kept;
      }
    // The pads present now are announced as events, like those plugged in later.
    padsStarted_ = StartPads();
    tracker_ = WindowStateTracker(opening);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // Made at the normal size and maximised after: un-maximising comes back to that size.
    window_.reset(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opening.width,
                                   opening.height, flags));
    if (!window_) return Fail(error, std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_.get(), kMinWidth, kMinHeight);
    if (opening.maximized) SDL_MaximizeWindow(window_.get());
    if (opening.fullscreen) SetFullscreen(true);
    NotePhase("window");
    std::string rendererError;
    RendererMade made = MakeWindowRenderer(window_.get(), o.renderer, &rendererError);
    if (!made.renderer) return Fail(error, rendererError);
    sdlRenderer_ = std::move(made.renderer);
    NotePhase("renderer: " + made.kind);
    renderer_ = std::make_unique<Renderer>(sdlRenderer_.get());
    renderer_->Art().AllowStandIns(true);  // frames follow each other: passing sizes may borrow
    renderer_->FitCachesToWindow(true);
    nextFrame_ = SDL_GetPerformanceCounter();
    return true;
  }

  bool PumpEvents(engine::Engine& engine) override {
    engine.Input().BeginFrame();
    UpdateSizes(engine);
    tracker_.NextFrame();
    bool open = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_WINDOWEVENT) NoteWindowEvent(ev.window, engine);
      if (ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET) mustRedraw_ = true;
      if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
        SetFullscreen(!tracker_.State().fullscreen);
        KeepState();
        continue;
      }
      if (!mapper_.Handle(ev, engine)) open = false;
    }
    mapper_.EventsDone(engine);
    return open;
  }

  // An unchanged frame is neither drawn nor presented: the window keeps showing it.
  bool Present(engine::Engine& engine) override {
    if (!renderer_->Prepare(engine) && !mustRedraw_) return false;
    renderer_->DrawPrepared();
    SDL_RenderPresent(sdlRenderer_.get());
    mustRedraw_ = false;
    ++presented_;
    return true;
  }
  uint64_t FramesPresented() const override { return presented_; }

  bool SaveScreenshot(engine::Engine& engine, const std::string& pngPath, std::string* error) override {
    renderer_->Draw(engine);
    mustRedraw_ = true;  // the back buffer now holds a frame nobody saw presented
    return renderer_->SavePng(pngPath, error);
  }

  bool RealTimeClock() const override { return true; }
  // The app opens the device on a thread of its own, which SDL did not make: what SDL keeps
  // per thread (the text of its last error) is let go before that thread ends.
  std::unique_ptr<engine::AudioDevice> OpenAudio(std::string* error) override {
    std::unique_ptr<engine::AudioDevice> device = CreateMixerAudioDevice(error);
    if (SDL_ThreadID() != mainThread_) SDL_TLSCleanup();
    return device;
  }
  bool Unattended() const override { return false; }
  std::vector<std::pair<std::string, double>> OpeningPhases() const override { return phases_; }

  void DelayToNextFrame() override {
    // Vsync alone would run at the display's rate; the game's pace is 60. The wait ends early
    // when the player does something, so a tap on a still screen is answered at once.
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 period = Uint64(double(freq) * kFrameSeconds);
    nextFrame_ += period;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= nextFrame_) {
      if (now - nextFrame_ > period * 4) nextFrame_ = now;  // after a stall, do not race to catch up
      return;
    }
    int ms = int((nextFrame_ - now) * 1000 / freq);
    if (ms > 0 && SDL_WaitEventTimeout(nullptr, ms) == 1) nextFrame_ = SDL_GetPerformanceCounter();
  }

 private:
  void SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      engine::Log::Warning(std::string("cannot switch full screen ") + (on ? "on" : "off") + ": " + SDL_GetError());
      return;
    }
    tracker_.SetFullscreen(on);
  }

  // The normal size is the one to come back to; a full-screen or maximised window's is the
  // screen's. The state is kept as soon as the window is maximised or back, as F11 is.
  void NoteWindowEvent(const SDL_WindowEvent& w, engine::Engine& engine) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        mustRedraw_ = true;
        UpdateSizes(engine);
        // Flags SDL has seen already (the same batch of desktop events) go first.
        if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED) tracker_.Maximized();
        tracker_.Resized(w.data1, w.data2);
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        tracker_.Maximized();
        KeepState();
        break;
      case SDL_WINDOWEVENT_MINIMIZED: tracker_.Minimized(); break;
      case SDL_WINDOWEVENT_RESTORED:
        tracker_.Restored();
        KeepState();
        mustRedraw_ = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN: mustRedraw_ = true; break;
      default: break;
    }
  }

  void KeepState() {
    if (stateFile_.empty() || !window_ || (saved_ && *saved_ == tracker_.State())) return;
    if (SaveWindowState(stateFile_, tracker_.State())) saved_ = tracker_.State();
  }

  void NotePhase(std::string name) {
    auto now = std::chrono::steady_clock::now();
    phases_.emplace_back(std::move(name), std::chrono::duration<double, std::milli>(now - phaseStart_).count());
    phaseStart_ = now;
  }

  static bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
  }

  void UpdateSizes(engine::Engine& engine) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdlRenderer_.get(), &pw, &ph);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (pw <= 0 || ph <= 0) return;  // minimised: keep the last size
    mapper_.SetSizes(pw, ph, ww, wh);
    engine::ScreenInfo& s = engine.Screen();
    s.width = pw;
    s.height = ph;
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_.get()), &dpi, nullptr, nullptr) == 0 && dpi > 0) s.dpi = dpi;
  }

  bool videoStarted_ = false;
  bool padsStarted_ = false;
  std::filesystem::path stateFile_;
  WindowStateTracker tracker_{WindowState{}};
  std::optional<WindowState> saved_;  // what the file holds
  WindowPtr window_;
  RendererPtr sdlRenderer_;
  std::unique_ptr<Renderer> renderer_;
  InputMapper mapper_;
  Uint64 nextFrame_ = 0;
  bool mustRedraw_ = true;  // the window lost what it showed (exposed, resized, restored)
  uint64_t presented_ = 0;
  std::chrono::steady_clock::time_point phaseStart_;
  SDL_threadID mainThread_ = 0;
  std::vector<std::pair<std::string, double>> phases_;
};

}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(const WindowOptions& options, std::string* error) {
  auto backend = std::make_unique<WindowBackend>();
  if (!backend->Open(options, error)) return nullptr;
  return backend;
}

}  // namespace platform
