/*
 * Runs the engine without a window: Present builds the draw list and compares signatures to count
 * the frames that would change the picture, but draws nothing. Only SaveScreenshot renders,
 * through a surface, an SDL software renderer and a Renderer that are made on demand and kept
 * until a picture of another size is asked for.
 */
#include "platform/sdl/headless_backend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/engine.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/frame_signature.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {
namespace {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}
  ~HeadlessBackend() override { Release(); }

  bool PumpEvents(engine::Engine& engine) override {
    engine.Input().BeginFrame();
    // Set again on every pump, so a size changed elsewhere lasts until the next call.
    engine.Screen().width = width_;
    engine.Screen().height = height_;
    return true;
  }

  bool Present(engine::Engine& engine) override {
    list_.Build(engine);
    FrameSignature sig = SignatureOf(list_, engine.Screen().width, engine.Screen().height);
    // The count lets the first frame through, which has no earlier hash to match: shown_ is still
    // its initial 0.
    if (presented_ > 0 && !sig.moving && sig.hash == shown_) return false;
    shown_ = sig.hash;
    ++presented_;
    return true;
  }
  uint64_t FramesPresented() const override { return presented_; }

  bool SaveScreenshot(engine::Engine& engine, const std::string& pngPath, std::string* error) override {
    // The picture is of the screen the engine lays out for, which a test may have set itself.
    if (!Prepare(engine.Screen().width, engine.Screen().height, error)) return false;
    renderer_->Draw(engine);
    return renderer_->SavePng(pngPath, error);
  }

  void DelayToNextFrame() override {}

 private:
  bool Prepare(int w, int h, std::string* error) {
    if (renderer_ && surface_ && surface_->w == w && surface_->h == h) return true;
    Release();
    if (w <= 0 || h <= 0) return Fail(error, "the screen has no size");
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // A failed surface leaves sdl_ null after Release, so the one check below covers both
    // failures.
    if (surface_) sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!sdl_) return Fail(error, std::string("cannot make a software renderer: ") + SDL_GetError());
    renderer_ = std::make_unique<Renderer>(sdl_.get());
    return true;
  }

  void Release() {
    // Users go before what they use: the Renderer holds the SDL renderer, which draws into the
    // surface.
    renderer_.reset();
    sdl_.reset();
    surface_.reset();
  }

  static bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
  }

  int width_, height_;
  DrawList list_;
  uint64_t shown_ = 0, presented_ = 0;
  SurfacePtr surface_;
  RendererPtr sdl_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(int width, int height) {
  return std::make_unique<HeadlessBackend>(width, height);
}

}  // namespace platform
