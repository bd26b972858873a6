#pragma once
// What a frame would show, reduced to one number: every part's kind, place, clip, opacity and
// content, the background and the screen's size. Two frames with the same signature draw the
// same pixels, so the second need not be drawn or presented. Particles in flight change
// every frame and are not hashed: a frame holding them always counts as new.
#include <cstdint>

#include "platform/sdl/draw_list.h"

namespace platform {

struct FrameSignature {
  uint64_t hash = 0;
  bool moving = false;  // particles alive: never the same frame twice
};

FrameSignature SignatureOf(const DrawList& list, int width, int height);

}  // namespace platform
