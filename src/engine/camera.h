#pragma once
// An orthographic camera: `orthographicSize` is half the visible height in world units.
#include "engine/behaviour.h"

namespace engine {

class Camera : public Behaviour {
 public:
  explicit Camera(std::string name = "Main Camera") : Behaviour(std::move(name)) {}
  float orthographicSize = 5;
  Color backgroundColor = Color::Hex(0x1b2440);

  // The first live, active camera.
  static Camera* main();

  float Aspect() const;  // width / height of the screen
  // Screen pixels (origin bottom left) to world units and back; z is kept.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // World units per screen pixel.
  float UnitsPerPixel() const;
};

}  // namespace engine
