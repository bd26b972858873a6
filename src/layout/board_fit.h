#pragma once
// Fits the game camera to the board: the board (every stack with its blocks, and room for a
// lifted block) is centred in the part of the window the interface leaves free, as large as
// fits but never larger than a block's usual size. The interface elements over the play
// area (the top bar, the booster bar, the advert banner, a notice or a lesson) are asked for
// afresh every frame, so a window resized, a banner shown or a notice come up refits the
// board at once.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/math.h"

// A rectangle in window pixels, origin at the bottom left (as the camera counts them).
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  float Right() const { return x + w; }
  float Top() const { return y + h; }
  bool Overlaps(const PixelRect& o) const { return x < o.Right() && o.x < Right() && y < o.Top() && o.y < Top(); }
  bool operator==(const PixelRect&) const = default;
};

// A rectangle in world units.
struct WorldBox {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool Empty() const { return maxX <= minX || maxY <= minY; }
  void Add(const WorldBox& b);
  bool operator==(const WorldBox&) const = default;
};

// One interface element shown over the play area.
struct OverlayBar {
  const char* name = "";
  PixelRect rect;
};
using OverlayBars = std::vector<OverlayBar>;
// Fills the list (cleared by the caller) with the elements shown now.
using OverlayBarSource = std::function<void(OverlayBars&)>;

// Where the camera looks and how far it sees.
struct CameraView {
  float orthographicSize = 10;
  engine::Vec2 centre;
};

namespace board_fit {

// A block's largest size in pixels per world unit when the window's shorter side is 1080
// pixels: a small board keeps the size the game always gave it in portrait instead of
// filling the window, and a wide window lets a board grow to the height it has.
constexpr float kMaxPixelsPerUnitAtReference = 96;
float MaxPixelsPerUnit(engine::Vec2 window);
// Room kept between the board and the window edges or the bars, in canvas units.
constexpr float kMarginCanvas = 24;

// The free part of a window: between the lowest bar of the upper half and the highest bar
// of the lower half, full width, less the margin on every side.
PixelRect FreeArea(engine::Vec2 window, const OverlayBars& bars, float marginPixels);

// The view that shows `board` centred in `area` of a window of that size, as large as fits,
// at most `maxPixelsPerUnit`.
CameraView Fit(const WorldBox& board, engine::Vec2 window, const PixelRect& area, float maxPixelsPerUnit);

// The pixel rectangle a world box covers under a camera.
PixelRect ToPixels(const engine::Camera& camera, const WorldBox& box);

}  // namespace board_fit

// Keeps the main camera fitted to the board it was given.
class BoardFitter : public engine::Behaviour {
 public:
  explicit BoardFitter(OverlayBarSource bars) : Behaviour("BoardFitter"), bars_(std::move(bars)) {}

  // A new board (or stage): its box as it stands once settled.
  void SetBoard(const WorldBox& board);
  // Fits now, whether or not anything changed.
  void Refit();
  void Update() override;
  void OnDestroy() override;

  const WorldBox& Board() const { return board_; }
  // The bars as the last fit saw them.
  const OverlayBars& Bars() const { return seen_; }

 private:
  bool FitIfChanged(bool force);

  OverlayBarSource bars_;
  WorldBox board_;
  OverlayBars seen_, scratch_;
  engine::Vec2 window_;
};
