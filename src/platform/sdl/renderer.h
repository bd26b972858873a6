#pragma once
// Draws the engine's node tree with an SDL_Renderer: the window's renderer, or the software
// renderer of the headless backend. Art comes from the texture caches, so a steady frame
// only copies textures.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/cache_budget.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/frame_signature.h"
#include "platform/sdl/text_cache.h"

namespace platform {

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* renderer);  // not owned; must outlive this
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the camera's background and draws the frame (not presented).
  void Draw(engine::Engine& engine);
  // The same in two steps, so that an unchanged frame costs only its draw list: Prepare
  // lists the frame and says whether it differs from the one drawn last (or that one showed
  // a passing stand-in); DrawPrepared draws what Prepare listed.
  bool Prepare(engine::Engine& engine);
  void DrawPrepared();
  // Writes what the renderer holds now as a PNG.
  bool SavePng(const std::string& path, std::string* error);

  SDL_Renderer* Sdl() const { return sdl_; }
  ArtCache& Art() { return art_; }
  TextCache& Text() { return text_; }
  // Sizes the texture caches to the window and empties them after a scene change (a window's
  // renderer; a picture now and then needs neither).
  void FitCachesToWindow(bool on) { fitCaches_ = on; }

 private:
  void DrawPart(const DrawItem& item);
  void DrawSprite(const DrawItem& item);
  void DrawImage(const DrawItem& item);
  void DrawText(const DrawItem& item);
  void DrawParticles(const DrawItem& item);
  // The art-space region [lo, hi] of `tex`, placed in the node's rectangle.
  void CopyRegion(const ArtTexture& tex, const Affine2& local, const engine::Node& n, engine::Vec2 lo,
                  engine::Vec2 hi, engine::Color tint, bool flipX, bool flipY);
  // A fan of art-space points around `points[0]`, textured by `tex` (or flat when null).
  void DrawFan(const ArtTexture* tex, const Affine2& local, const engine::Node& n, const engine::Vec2* points,
               int count, engine::Color tint);
  bool SetClip(int clip);
  // The part of the node's art space on screen (or in its clip), for art drawn in part.
  bool ViewOf(const DrawItem& item, bool flipX, bool flipY, ArtView* view) const;

  SDL_Renderer* sdl_;
  ArtCache art_;
  TextCache text_;
  DrawList list_;
  FrameSignature listed_;
  CacheBudget budget_;
  uint64_t drawn_ = 0;
  bool drewStandIn_ = false, drewOnce_ = false;
  bool fitCaches_ = false;
  int clip_ = -1;
  int outWidth_ = 0, outHeight_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform
