/*
 * Flattens the live node tree into parts to draw, each with a matrix to window pixels, an opacity
 * and a clip index. Build walks the roots with VisitWorld, which adds world parts and sets
 * canvases aside, then sorts those parts before VisitCanvas appends interface parts to the same
 * vector. Both walks pass Context by value, so a clip, group or opacity reaches a node's subtree
 * but not its siblings. Items hold raw node pointers, so they are usable only while those nodes
 * live.
 */
#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/camera.h"
#include "engine/particles.h"

namespace platform {
namespace {

using engine::Vec2;

// Ties references into the item, so the key must not outlive it.
auto SortKey(const DrawItem& i) {
  return std::tie(i.layer, i.order, i.tree, i.innerLayer, i.innerOrder, i.innerTree);
}

// Disjoint rectangles give zero size, not negative: spans 0..10 and 20..30 yield 10 - 20, clamped
// to 0.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// Maps the origin and both unit axes; the differences from the origin become the matrix columns,
// and z is dropped.
Affine2 LocalToPixels(const engine::Node& n, const Affine2& space) {
  engine::Vec3 o = n.TransformPoint({0, 0, 0});
  engine::Vec3 ex = n.TransformPoint({1, 0, 0}) - o;
  engine::Vec3 ey = n.TransformPoint({0, 1, 0}) - o;
  return space * Affine2{ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

void DrawList::Build(engine::Engine& engine) {
  items_.clear();
  clips_.clear();
  canvases_.clear();
  tree_ = 0;
  float w = float(engine.Screen().width), h = float(engine.Screen().height);

  engine::Camera* cam = engine::Camera::main();
  hasCamera_ = cam && cam->orthographicSize > 0 && h > 0;
  background_ = cam ? cam->backgroundColor : engine::Color::Black();
  if (hasCamera_) {
    float ppu = h / (2 * cam->orthographicSize);
    engine::Vec3 c = cam->WorldPosition();
    // The camera's position lands at the window's centre and y flips. With h 960, size 5 and w
    // 540, ppu is 96; a camera at (1, 2) gives offsets 174 and 672, so the point (1, 2) maps to
    // (270, 480).
    world_ = {ppu, 0, 0, -ppu, w * 0.5f - c.x * ppu, h * 0.5f + c.y * ppu};
  }
  float s = engine.CanvasScale();
  canvas_ = {s, 0, 0, -s, w * 0.5f, h * 0.5f};

  engine.ForEachLiveRoot([this](engine::Node& root) { VisitWorld(root, Context{}); });
  // Each world part has its own innerTree, so no two keys tie and the unstable sort gives the same
  // order every frame.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) { return SortKey(a) < SortKey(b); });

  std::sort(canvases_.begin(), canvases_.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first->sortingOrder, a.second) < std::tie(b.first->sortingOrder, b.second);
  });
  for (auto& [canvas, tree] : canvases_)
    for (auto& child : canvas->Children()) VisitCanvas(*child, Context{});
}

int DrawList::PushClip(const engine::Node& n, const Affine2& space, int parent) {
  Affine2 m = LocalToPixels(n, space);
  // The pivot is a fraction of the size: pivot 0.5 and width 100 span -50 to 50.
  Vec2 lo{-n.pivot.x * n.size.x, -n.pivot.y * n.size.y};
  Vec2 hi{lo.x + n.size.x, lo.y + n.size.y};
  Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (Vec2 p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  PixelRect r{int(std::lround(x0)), int(std::lround(y0)), 0, 0};
  // Edges are rounded, not the width, so clips that share an edge meet without a gap: 10.4 to 20.6
  // becomes x 10, w 11.
  r.w = int(std::lround(x1)) - r.x;
  r.h = int(std::lround(y1)) - r.y;
  // Each stored clip already includes its ancestors', so an item needs just one index.
  if (parent >= 0) r = Intersect(r, clips_[size_t(parent)]);
  clips_.push_back(r);
  return int(clips_.size()) - 1;
}

void DrawList::AddPart(const engine::Node& n, const Context& ctx, const Affine2& space, bool ui) {
  DrawKind kind;
  const std::string* layerName = nullptr;
  int order = 0;
  if (auto* sp = dynamic_cast<const engine::Sprite*>(&n)) {
    kind = DrawKind::Sprite, layerName = &sp->sortingLayer, order = sp->sortingOrder;
  } else if (auto* t = dynamic_cast<const engine::TextLabel*>(&n)) {
    kind = DrawKind::Text, layerName = &t->sortingLayer, order = t->sortingOrder;
  } else if (auto* p = dynamic_cast<const engine::ParticleBurst*>(&n)) {
    kind = DrawKind::Particles, layerName = &p->sortingLayer, order = p->sortingOrder;
  } else if (ui && dynamic_cast<const engine::Image*>(&n)) {
    // Reached only with ui set, so layerName is non-null whenever the world branch below reads it.
    kind = DrawKind::Image;
  } else {
    return;
  }
  DrawItem item{kind, &n, LocalToPixels(n, space), space, ctx.alpha, ctx.clip, 0, 0, 0, 0, 0, 0};
  // Interface parts draw in tree order; only the world sorts.
  if (!ui) {
    int layer = engine::SortingLayerIndex(*layerName);
    item.innerLayer = layer, item.innerOrder = order, item.innerTree = tree_;
    if (ctx.grouped) item.layer = ctx.layer, item.order = ctx.order, item.tree = ctx.tree;
    else item.layer = layer, item.order = order, item.tree = tree_;
  }
  items_.push_back(item);
}

void DrawList::VisitWorld(const engine::Node& n, Context ctx) {
  if (!n.ActiveSelf()) return;
  int tree = tree_++;
  if (auto* c = dynamic_cast<const engine::Canvas*>(&n)) {
    canvases_.emplace_back(c, tree);
    // The subtree waits for VisitCanvas. This happens even without a camera, so the interface
    // still draws.
    return;
  }
  if (hasCamera_) {
    // The outermost group wins; a nested one leaves the context alone.
    if (auto* g = dynamic_cast<const engine::SortingGroup*>(&n); g && !ctx.grouped) {
      ctx.grouped = true;
      ctx.layer = engine::SortingLayerIndex(g->sortingLayer), ctx.order = g->sortingOrder, ctx.tree = tree;
    }
    // Pushed before AddPart, so the node's own part is clipped too.
    if (dynamic_cast<const engine::ClipRect*>(&n)) ctx.clip = PushClip(n, world_, ctx.clip);
    AddPart(n, ctx, world_, false);
  }
  for (auto& child : n.Children()) VisitWorld(*child, ctx);
}

void DrawList::VisitCanvas(const engine::Node& n, Context ctx) {
  if (!n.ActiveSelf()) return;
  ++tree_;
  if (auto* g = dynamic_cast<const engine::CanvasGroup*>(&n)) {
    // Clamping first means a child can dim its parent's opacity but not raise it: 0.5 under 0.5
    // gives 0.25.
    ctx.alpha *= engine::Clamp01(g->alpha);
    if (ctx.alpha <= 0) return;  // nothing below can show
  }
  if (dynamic_cast<const engine::ClipRect*>(&n)) ctx.clip = PushClip(n, canvas_, ctx.clip);
  AddPart(n, ctx, canvas_, true);
  for (auto& child : n.Children()) VisitCanvas(*child, ctx);
}

}  // namespace platform
