/*
 * Each window's cache budgets follow its size and the heaviest frame seen, and leftovers of an old
 * scene are dropped after a delay. The calls go BeforeFrame, BeforeDraw, the drawing, AfterDraw:
 * the ticks noted before drawing let AfterDraw measure what the frame used.
 */
#include "platform/sdl/cache_budget.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {

size_t ScreenBytes(int width, int height) { return size_t(std::max(width, 1)) * size_t(std::max(height, 1)) * 4; }

// At 1920 x 1080, twelve screens come to 99,532,800 bytes, within the art limits. Twice the floor
// wins when larger, but `most` caps even that.
size_t Fit(size_t screens, int width, int height, size_t floor, size_t least, size_t most) {
  return std::clamp(std::max(screens * ScreenBytes(width, height), floor * 2), least, most);
}

}  // namespace

size_t CacheBudget::ArtBytesFor(int width, int height) {
  return Fit(kArtScreens, width, height, 0, kMinArtBytes, kMaxArtBytes);
}

size_t CacheBudget::TextBytesFor(int width, int height) {
  return Fit(kTextScreens, width, height, 0, kMinTextBytes, kMaxTextBytes);
}

bool CacheBudget::BeforeFrame(uint64_t sceneActivations, ArtCache& art, TextCache& text) {
  if (sceneActivations != activations_) {
    activations_ = sceneActivations;
    artMark_ = art.Tick(), textMark_ = text.Tick();
    framesToTrim_ = kSettleFrames;
    return false;
  }
  // The decrement past 0 leaves -1, so the trim runs once, on the 121st call after the last scene
  // change.
  if (framesToTrim_ < 0 || framesToTrim_-- > 0) return false;
  const size_t dropped = art.DropUnusedSince(artMark_) + text.DropUnusedSince(textMark_);
  // Otherwise the old scene's peak would keep the budgets high.
  artFloor_ = textFloor_ = 0;
  if (dropped > 0) ReturnFreedMemory();
  return dropped > 0;
}

void CacheBudget::BeforeDraw(const ArtCache& art, const TextCache& text) {
  artFrame_ = art.Tick(), textFrame_ = text.Tick();
}

void CacheBudget::AfterDraw(int width, int height, ArtCache& art, TextCache& text) {
  artFloor_ = std::max(artFloor_, art.BytesUsedSince(artFrame_));
  textFloor_ = std::max(textFloor_, text.BytesUsedSince(textFrame_));
  const size_t artBudget = Fit(kArtScreens, width, height, artFloor_, kMinArtBytes, kMaxArtBytes);
  const size_t textBudget = Fit(kTextScreens, width, height, textFloor_, kMinTextBytes, kMaxTextBytes);
  if (artBudget != art.MaxBytes()) art.SetMaxBytes(artBudget);
  if (textBudget != text.MaxBytes()) text.SetMaxBytes(textBudget);
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace platform
