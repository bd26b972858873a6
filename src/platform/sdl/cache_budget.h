#pragma once
// How much of the texture caches a window keeps. A frame shows at most a few screens of
// pixels (the board, the interface over it, a popup, passing sizes of a tween), so the caches
// are sized to the window: several screens of art, fewer of text, never less than a
// frame just used (a cache smaller than one frame would draw everything again every frame).
// A scene change leaves the old scene's textures behind; once the new scene has been up for a
// while, what it has not used goes.
#include <cstddef>
#include <cstdint>

#include "platform/sdl/art_cache.h"
#include "platform/sdl/text_cache.h"

namespace platform {

class CacheBudget {
 public:
  static constexpr size_t kArtScreens = 12, kTextScreens = 3;
  static constexpr size_t kMinArtBytes = size_t(24) << 20, kMaxArtBytes = size_t(160) << 20;
  static constexpr size_t kMinTextBytes = size_t(8) << 20, kMaxTextBytes = size_t(64) << 20;
  static constexpr int kSettleFrames = 120;  // two seconds at 60: transitions are over

  static size_t ArtBytesFor(int width, int height);
  static size_t TextBytesFor(int width, int height);

  // Each frame, drawn or not: notes a scene change, and empties the caches of what the scene
  // before left once the new one has settled. True when it dropped something.
  bool BeforeFrame(uint64_t sceneActivations, ArtCache& art, TextCache& text);
  // Before drawing: the caches' ticks, to tell what this frame uses.
  void BeforeDraw(const ArtCache& art, const TextCache& text);
  // After drawing into a window of this size: the budgets fitted to it and to the frame.
  void AfterDraw(int width, int height, ArtCache& art, TextCache& text);

 private:
  uint64_t activations_ = 0;
  int framesToTrim_ = -1;  // -1: no trim waiting
  uint64_t artMark_ = 0, textMark_ = 0;
  uint64_t artFrame_ = 0, textFrame_ = 0;
  size_t artFloor_ = 0, textFloor_ = 0;  // the most a frame has needed since the last scene change
};

// Hands the pages freed above back to the system (a no-op where the C library cannot).
void ReturnFreedMemory();

}  // namespace platform
