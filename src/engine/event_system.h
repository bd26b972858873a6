#pragma once
// Taps on the interface. Each frame, before any Update, a pointer press finds the topmost
// tap target (an Image or HitBox, or a TextLabel with raycastTarget) under the pointer on
// the canvases and hands the press to the nearest PointerHandler at or above it.
#include <string>

#include "engine/math.h"
#include "engine/node.h"

namespace engine {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
  virtual void OnPointerExit() {}
};

class EventSystem {
 public:
  // Canvas-space point under a screen pixel (origin bottom left), given the canvas scale.
  static Vec2 ScreenToCanvas(Vec2 screen);
  static Vec2 CanvasToScreen(Vec2 canvas);
  // The topmost tap target under a canvas point, or null.
  static Node* RaycastUi(Vec2 canvasPoint);
  // True when the pointer is over a tap target of the interface this frame.
  static bool IsPointerOverGameObject();
  // The shown interface node with that name drawn on top (the last in tree order) in the
  // live scenes, or null.
  static Node* FindShownUiNode(const std::string& name);
  // The screen pixel at the centre of an interface node, where a tap on it lands.
  static Vec2 TapPointOf(const Node& node);

  void Process();  // called by the engine once per frame

 private:
  Weak<Node> pressed_;
  PointerHandler* pressedHandler_ = nullptr;
  bool overUi_ = false;
  friend class Engine;
};

// The rectangle of an interface node in canvas units (after anchors, pivot and scale;
// rotation is ignored for hit tests).
struct CanvasRect {
  Vec2 min, max;
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};
CanvasRect RectOf(const Node& node);
// True when the node lies under a Canvas.
bool IsUiNode(const Node& node);

}  // namespace engine
