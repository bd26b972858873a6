/*
 * Finds the active camera and converts between screen pixels and world units. Both conversions
 * work from the camera's position, its half height and the screen's aspect, and each undoes the
 * other. Without an engine they assume a 540 by 960 portrait screen.
 */
#include "engine/camera.h"

#include "engine/engine.h"

namespace engine {

Camera* Camera::main() {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  // Asked for many times a frame (drawing, taps, effects): keep the last answer while it holds.
  static Weak<Camera> cached;
  // The cached camera is checked again on each call, as it may have been deactivated or destroyed
  // since; only then are the live roots searched.
  if (Camera* c = cached.get(); c && c->IsLive() && c->ActiveInHierarchy() && !c->IsDestroyed()) return c;
  Camera* found = nullptr;
  e->ForEachLiveRoot([&](Node& root) {
    if (found) return;
    if (auto* c = dynamic_cast<Camera*>(&root); c && c->ActiveInHierarchy()) {
      found = c;
      return;
    }
    root.ForEachDescendant([&](Node& n) {
      if (!found)
        if (auto* c = dynamic_cast<Camera*>(&n); c && c->ActiveInHierarchy()) found = c;
    });
  });
  cached = Weak<Camera>(found);
  return found;
}

float Camera::Aspect() const {
  Engine* e = Engine::TryGet();
  if (!e || e->Screen().height <= 0) return 9.f / 16.f;
  return float(e->Screen().width) / float(e->Screen().height);
}

static Vec2 ScreenSize() {
  Engine* e = Engine::TryGet();
  if (!e) return {540, 960};
  return {float(e->Screen().width), float(e->Screen().height)};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 s = ScreenSize();
  Vec3 c = WorldPosition();
  float halfH = orthographicSize, halfW = orthographicSize * Aspect();
  // With size 5 on a 540 x 960 screen, halfW is 2.8125; pixel (405, 720) is a quarter screen from
  // the middle both ways, giving 1.40625 right of and 2.5 above the camera.
  return {c.x + (screen.x / s.x - 0.5f) * 2 * halfW, c.y + (screen.y / s.y - 0.5f) * 2 * halfH, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 s = ScreenSize();
  Vec3 c = WorldPosition();
  float halfH = orthographicSize, halfW = orthographicSize * Aspect();
  return {((world.x - c.x) / (2 * halfW) + 0.5f) * s.x, ((world.y - c.y) / (2 * halfH) + 0.5f) * s.y, world.z};
}

float Camera::UnitsPerPixel() const {
  Vec2 s = ScreenSize();
  return s.y > 0 ? 2 * orthographicSize / s.y : 0;
}

}  // namespace engine
