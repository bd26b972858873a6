#pragma once
// What one frame draws, in order: the world's sprites, labels and particles sorted by
// (sorting layer, order in layer, tree order), a SortingGroup carrying its whole subtree as
// one unit; then every top-level canvas by its sortingOrder, its parts in tree order with
// CanvasGroup opacity multiplied down. Positions are already mapped to window pixels with
// the origin at the top left, as SDL draws.
//
// Built every frame into vectors that keep their capacity, so a steady scene allocates
// nothing here.
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"

namespace platform {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  engine::Vec2 Apply(engine::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  engine::Vec2 ApplyLinear(engine::Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
};

enum class DrawKind : unsigned char { Sprite, Image, Text, Particles };

struct DrawItem {
  DrawKind kind;
  const engine::Node* node;
  Affine2 local;  // the node's own units to window pixels
  Affine2 space;  // the units the node lives in (world or canvas) to window pixels
  float alpha;    // CanvasGroup opacity (1 in the world)
  int clip;       // index into Clips(), or -1
  // Sort key, compared in this order. Outside a SortingGroup the inner half repeats the
  // outer half, so grouped and ungrouped parts compare alike.
  int layer, order, tree, innerLayer, innerOrder, innerTree;
};

class DrawList {
 public:
  void Build(engine::Engine& engine);
  const std::vector<DrawItem>& Items() const { return items_; }
  const std::vector<PixelRect>& Clips() const { return clips_; }
  engine::Color Background() const { return background_; }
  bool HasCamera() const { return hasCamera_; }

 private:
  struct Context {
    bool grouped = false;
    int layer = 0, order = 0, tree = 0;
    int clip = -1;
    float alpha = 1;
  };
  void VisitWorld(const engine::Node& n, Context ctx);
  void VisitCanvas(const engine::Node& n, Context ctx);
  void AddPart(const engine::Node& n, const Context& ctx, const Affine2& space, bool ui);
  int PushClip(const engine::Node& n, const Affine2& space, int parent);

  std::vector<DrawItem> items_;
  std::vector<PixelRect> clips_;
  std::vector<std::pair<const engine::Canvas*, int>> canvases_;  // with their tree order
  engine::Color background_ = engine::Color::Black();
  bool hasCamera_ = false;
  Affine2 world_, canvas_;
  int tree_ = 0;
};

// The node's own units (its TransformPoint space) to window pixels through `space`.
Affine2 LocalToPixels(const engine::Node& n, const Affine2& space);

}  // namespace platform
