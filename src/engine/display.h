#pragma once
// Display parts: child nodes that the backend draws. They hold what a player sees and
// nothing of the game's rules. Art is procedural: a SpriteArt is a list of shapes drawn
// into the node's rectangle, so the game ships no picture files.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"

namespace engine {

enum class ShapeKind { Rect, RoundedRect, Ellipse, Polygon, Ring };

// One shape of a picture. Coordinates are fractions of the owning node's size, centred on
// its pivot: (-0.5, -0.5) is the bottom-left corner, (0.5, 0.5) the top-right.
struct ShapePart {
  ShapeKind kind = ShapeKind::Rect;
  Vec2 center{0, 0};
  Vec2 size{1, 1};
  float corner = 0;        // RoundedRect: radius as a fraction of the smaller side
  float rotation = 0;      // degrees
  Color fill = Color::White();
  bool gradient = false;   // vertical gradient from fill (top) to fill2 (bottom)
  Color fill2 = Color::White();
  Color outline = Color::Clear();
  float outlineWidth = 0;  // fraction of the smaller side
  float thickness = 0.15f; // Ring: band width as a fraction of the smaller side
  std::vector<Vec2> points;  // Polygon, in the same fractional space
};

// A picture: shapes drawn in order, with an optional soft shadow under the whole picture.
struct SpriteArt {
  std::string name;
  std::vector<ShapePart> parts;
  bool shadow = false;
  Vec2 shadowOffset{0.03f, -0.04f};
  float shadowSoftness = 0.06f;
  Color shadowColor{0, 0, 0, 0.35f};
};
using ArtRef = std::shared_ptr<const SpriteArt>;

// A world-space picture. The node's size is its extent in world units.
class Sprite : public Node {
 public:
  explicit Sprite(std::string name = "Sprite") : Node(std::move(name)) {}
  ArtRef art;
  Color color = Color::White();  // tint, multiplied into every shape; alpha fades
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  bool flipX = false, flipY = false;
};

// Sorts its whole subtree as one unit on its own layer and order, the way a block carries
// all of its parts from the "Ball" layer to the "ballmove" layer at once.
class SortingGroup : public Node {
 public:
  explicit SortingGroup(std::string name = "SortingGroup") : Node(std::move(name)) {}
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
};

// Descendants are clipped to this node's rectangle (axis-aligned, in world or canvas units).
class ClipRect : public Node {
 public:
  explicit ClipRect(std::string name = "ClipRect") : Node(std::move(name)) {}
};

enum class TextAlign { Left, Center, Right };

// Text in world units (under a world node) or canvas units (under a Canvas).
class TextLabel : public Node {
 public:
  explicit TextLabel(std::string name = "Text") : Node(std::move(name)) {}
  bool IsTapTarget() const override { return raycastTarget; }
  std::string text;
  float fontSize = 0.5f;
  Color color = Color::White();
  TextAlign align = TextAlign::Center;
  bool bold = false;
  std::string fontSlot = "default";
  float outlineWidth = 0;  // in the label's units
  Color outlineColor = Color::Black();
  bool raycastTarget = false;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
};

// The root of an interface: children are laid out in canvas units of the 1080 x 1920
// reference layout, scaled to the window. Canvases draw after the world, lowest
// sortingOrder first.
class Canvas : public Node {
 public:
  explicit Canvas(std::string name = "Canvas");
  ~Canvas() override;
  bool IsCanvas() const override { return true; }
  int sortingOrder = 0;
  // Every canvas that exists, in the order made: the frame loop and the interface's hit
  // test find theirs here instead of walking every node.
  static const std::vector<Canvas*>& All();
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// An interface picture; the default target of taps on the interface.
class Image : public Node {
 public:
  explicit Image(std::string name = "Image") : Node(std::move(name)) {}
  bool IsTapTarget() const override { return raycastTarget; }
  ArtRef art;
  Color color = Color::White();
  bool raycastTarget = true;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1 of the picture shown, from left / bottom / twelve o'clock
};

// Fades and gates a whole interface subtree.
class CanvasGroup : public Node {
 public:
  explicit CanvasGroup(std::string name = "CanvasGroup") : Node(std::move(name)) {}
  CanvasGroup* AsCanvasGroup() override { return this; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// An invisible tap target for the interface.
class HitBox : public Node {
 public:
  explicit HitBox(std::string name = "HitBox") : Node(std::move(name)) {}
  bool IsTapTarget() const override { return true; }
};

// Sorting layers from back to front. Unknown names sort with "Default".
int SortingLayerIndex(const std::string& name);
void SetSortingLayers(std::vector<std::string> backToFront);
const std::vector<std::string>& SortingLayers();

}  // namespace engine
