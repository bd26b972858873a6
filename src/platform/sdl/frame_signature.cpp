/*
 * Folds the inputs of a frame into one 64-bit value. SignatureOf walks the built DrawList in order
 * and feeds a single Hasher with the frame-wide values, then each item's common fields, then the
 * content fields of its node's kind. Since each step starts from the running hash, order matters
 * as well as content. Particle bursts instead raise a flag while they play.
 */
#include "platform/sdl/frame_signature.h"

#include <cstring>

#include "engine/display.h"
#include "engine/particles.h"
#include "platform/sdl/lru_cache.h"

namespace platform {
namespace {

class Hasher {
 public:
  // Hashes the raw bytes of one value, floats by bit pattern and pointers by address, so structs
  // are fed field by field rather than whole.
  template <class T>
  void Add(const T& v) {
    h_ = HashValue(v, h_);
  }
  void Add(const std::string& s) {
    // The length goes first so that neighbouring strings cannot run together: "ab", "c" and "a",
    // "bc" differ.
    Add(s.size());
    h_ = HashBytes(s.data(), s.size(), h_);
  }
  void Add(const engine::Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const Affine2& m) { Add(m.a), Add(m.b), Add(m.c), Add(m.d), Add(m.tx), Add(m.ty); }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

void AddNode(Hasher& h, const engine::Node& n) {
  h.Add(n.size.x), h.Add(n.size.y), h.Add(n.pivot.x), h.Add(n.pivot.y);
}

void AddSprite(Hasher& h, const engine::Sprite& s) {
  h.Add(static_cast<const void*>(s.art.get()));
  h.Add(s.color);
  h.Add(s.flipX), h.Add(s.flipY);
}

void AddImage(Hasher& h, const engine::Image& i) {
  h.Add(static_cast<const void*>(i.art.get()));
  h.Add(i.color);
  h.Add(i.fillMethod), h.Add(i.fillAmount);
}

void AddText(Hasher& h, const engine::TextLabel& t) {
  h.Add(t.text);
  h.Add(t.fontSize), h.Add(t.color), h.Add(t.align), h.Add(t.bold);
  h.Add(t.fontSlot);
  h.Add(t.outlineWidth), h.Add(t.outlineColor);
}

}  // namespace

FrameSignature SignatureOf(const DrawList& list, int width, int height) {
  FrameSignature sig;
  Hasher h;
  h.Add(width), h.Add(height);
  h.Add(list.Background());
  h.Add(list.HasCamera());
  for (const PixelRect& r : list.Clips()) h.Add(r.x), h.Add(r.y), h.Add(r.w), h.Add(r.h);
  h.Add(list.Items().size());
  for (const DrawItem& item : list.Items()) {
    h.Add(item.kind);
    h.Add(static_cast<const void*>(item.node));
    h.Add(item.local), h.Add(item.space);
    h.Add(item.alpha), h.Add(item.clip);
    AddNode(h, *item.node);
    switch (item.kind) {
      case DrawKind::Sprite: AddSprite(h, static_cast<const engine::Sprite&>(*item.node)); break;
      case DrawKind::Image: AddImage(h, static_cast<const engine::Image&>(*item.node)); break;
      case DrawKind::Text: AddText(h, static_cast<const engine::TextLabel&>(*item.node)); break;
      case DrawKind::Particles: {
        auto& burst = static_cast<const engine::ParticleBurst&>(*item.node);
        // One playing burst marks the whole frame; a later idle one does not clear it.
        sig.moving = sig.moving || burst.IsPlaying();
        break;
      }
    }
  }
  sig.hash = h.Value();
  return sig;
}

}  // namespace platform
