#include "platform/web/web_backend.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "platform/sdl/input_mapper.h"
#include "platform/sdl/mixer_audio_device.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {
namespace {

// The canvas fills the browser window: its size in CSS points.
void WindowPoints(int* w, int* h) {
  double cw = 0, ch = 0;
  emscripten_get_element_css_size("#canvas", &cw, &ch);
  *w = cw > 0 ? int(cw) : 540;
  *h = ch > 0 ? int(ch) : 960;
}

class WebBackend final : public Backend {
 public:
  ~WebBackend() override {
    renderer_.reset();
    sdlRenderer_.reset();
    window_.reset();
    mapper_.Pads().CloseAll(nullptr);
    if (padsStarted_) StopPads();
  }

  bool Open(std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Keys typed into the rest of the page (there is none) stay the page's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, std::string("no video: ") + SDL_GetError());
    // The browser's gamepads, through SDL's: a pad is announced once the page sees a press.
    padsStarted_ = StartPads();
    int w = 0, h = 0;
    WindowPoints(&w, &h);
    window_.reset(SDL_CreateWindow("Tindle Sort!", 0, 0, w, h, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
    if (!window_) return Fail(error, std::string("cannot draw into the page: ") + SDL_GetError());
    sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!sdlRenderer_) {
      engine::Log::Warning(std::string("no WebGL renderer (") + SDL_GetError() + "); drawing in software");
      sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!sdlRenderer_) return Fail(error, std::string("cannot create a renderer: ") + SDL_GetError());
    renderer_ = std::make_unique<Renderer>(sdlRenderer_.get());
    renderer_->Art().AllowStandIns(true);
    renderer_->FitCachesToWindow(true);
    pointW_ = w;
    pointH_ = h;
    // Addresses the game opens (policy, terms, a store page) open in a new tab.
    engine::Platform::SetUrlOpener([](const std::string& url) {
      return MAIN_THREAD_EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") ? 1 : 0; },
                                    url.c_str()) != 0;
    });
    return true;
  }

  bool PumpEvents(engine::Engine& engine) override {
    engine.Input().BeginFrame();
    FollowWindowSize();
    UpdateSizes(engine);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_FINGERDOWN || ev.type == SDL_KEYDOWN) touched_ = true;
      if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        UpdateSizes(engine);
        mustRedraw_ = true;
      }
      mapper_.Handle(ev, engine);  // a page is not closed from inside: a quit request is ignored
    }
    mapper_.EventsDone(engine);
    return true;
  }

  // A canvas not drawn to in an animation frame keeps what it showed: a still board costs
  // the page no drawing.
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
    mustRedraw_ = true;
    return renderer_->SavePng(pngPath, error);
  }

  void DelayToNextFrame() override {}
  bool RealTimeClock() const override { return true; }
  bool Unattended() const override { return false; }

  // Nothing (and no complaint) until the player has touched the page: an audio context made
  // before that stays suspended in every browser.
  std::unique_ptr<engine::AudioDevice> OpenAudio(std::string* error) override {
    if (!touched_) return nullptr;
    return CreateMixerAudioDevice(error);
  }

 private:
  static bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
  }

  // A browser window turned or resized: the canvas follows it (in points; SDL keeps the
  // drawable at the device's pixel ratio).
  void FollowWindowSize() {
    int w = 0, h = 0;
    WindowPoints(&w, &h);
    if (w == pointW_ && h == pointH_) return;
    pointW_ = w;
    pointH_ = h;
    SDL_SetWindowSize(window_.get(), w, h);
  }

  void UpdateSizes(engine::Engine& engine) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdlRenderer_.get(), &pw, &ph);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (pw <= 0 || ph <= 0) return;
    mapper_.SetSizes(pw, ph, ww, wh);
    // The backgrounds that overflow the screen are drawn no larger than the screen.
    renderer_->Art().LimitSide(std::max(pw, ph));
    engine::ScreenInfo& s = engine.Screen();
    s.width = pw;
    s.height = ph;
  }

  WindowPtr window_;
  RendererPtr sdlRenderer_;
  std::unique_ptr<Renderer> renderer_;
  InputMapper mapper_;
  int pointW_ = 0, pointH_ = 0;
  bool touched_ = false;
  bool padsStarted_ = false;
  bool mustRedraw_ = true;
  uint64_t presented_ = 0;
};

}  // namespace

std::unique_ptr<Backend> CreateWebBackend(std::string* error) {
  auto backend = std::make_unique<WebBackend>();
  if (!backend->Open(error)) return nullptr;
  return backend;
}

}  // namespace platform
