/*
 * Each frame the fitter collects the overlay bars and compares them and the window size with those
 * of the last fit; a difference, or a forced call, recomputes the camera. FreeArea turns window
 * and bars into a free pixel rectangle, MaxPixelsPerUnit caps the scale, and Fit turns both into
 * an orthographic size and a centre. Without a board, an engine or a main camera nothing is
 * touched.
 */
#include "layout/board_fit.h"

#include <algorithm>

#include "engine/engine.h"
#include "framework/driver_registry.h"

void WorldBox::Add(const WorldBox& b) {
  // The zero corners of a default box would otherwise stretch the union to the world origin.
  if (b.Empty()) return;
  if (Empty()) {
    *this = b;
    return;
  }
  minX = std::min(minX, b.minX);
  minY = std::min(minY, b.minY);
  maxX = std::max(maxX, b.maxX);
  maxY = std::max(maxY, b.maxY);
}

namespace board_fit {

float MaxPixelsPerUnit(engine::Vec2 window) {
  // A 1920 x 1080 window gives 96, a 720 x 1280 one 96 * 720 / 1080 = 64.
  return kMaxPixelsPerUnitAtReference * std::min(window.x, window.y) / 1080.f;
}

PixelRect FreeArea(engine::Vec2 window, const OverlayBars& bars, float marginPixels) {
  float bottom = 0, top = window.y;
  for (const OverlayBar& b : bars) {
    // A bar without area covers nothing, yet its y would still move an edge.
    if (b.rect.w <= 0 || b.rect.h <= 0) continue;
    // A bar belongs to the edge its middle is nearer to: the top bar's buttons hang from
    // the top, the booster bar, the banner and the notices stand on the bottom.
    if (b.rect.y + b.rect.h / 2 >= window.y / 2)
      top = std::min(top, b.rect.y);
    else
      bottom = std::max(bottom, b.rect.Top());
  }
  PixelRect area{marginPixels, bottom + marginPixels, window.x - 2 * marginPixels, top - bottom - 2 * marginPixels};
  // Bars and margins can use up a small window; at least one pixel keeps the scale in Fit
  // positive.
  area.w = std::max(area.w, 1.f);
  area.h = std::max(area.h, 1.f);
  return area;
}

CameraView Fit(const WorldBox& board, engine::Vec2 window, const PixelRect& area, float maxPixelsPerUnit) {
  CameraView view;
  if (board.Empty() || window.x <= 0 || window.y <= 0) return view;
  const float boardW = board.maxX - board.minX, boardH = board.maxY - board.minY;
  // The tightest limit wins: a 10 x 12 board in a 1032 x 1372 area could have 103.2 or 114.3, so a
  // cap of 96 decides.
  const float ppu = std::min({area.w / boardW, area.h / boardH, maxPixelsPerUnit});
  // The orthographic size is half the visible height in world units: 1920 / (2 * 96) = 10.
  view.orthographicSize = window.y / (2 * ppu);
  // The board's middle lands on the area's middle: screen = (world - centre) * ppu + window / 2.
  const engine::Vec2 boardMid{(board.minX + board.maxX) / 2, (board.minY + board.maxY) / 2};
  const engine::Vec2 areaMid{area.x + area.w / 2, area.y + area.h / 2};
  view.centre = {boardMid.x - (areaMid.x - window.x / 2) / ppu, boardMid.y - (areaMid.y - window.y / 2) / ppu};
  return view;
}

PixelRect ToPixels(const engine::Camera& camera, const WorldBox& box) {
  const engine::Vec3 a = camera.WorldToScreenPoint({box.minX, box.minY, 0});
  const engine::Vec3 b = camera.WorldToScreenPoint({box.maxX, box.maxY, 0});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace board_fit

void BoardFitter::SetBoard(const WorldBox& board) {
  board_ = board;
  Refit();
}

void BoardFitter::Refit() { FitIfChanged(true); }

void BoardFitter::Update() { FitIfChanged(false); }

void BoardFitter::OnDestroy() { DriverRegistry::RemoveDumpSection("layout"); }

bool BoardFitter::FitIfChanged(bool force) {
  engine::Engine* e = engine::Engine::TryGet();
  engine::Camera* camera = engine::Camera::main();
  if (!e || !camera || board_.Empty()) return false;
  const engine::Vec2 window{float(e->Screen().width), float(e->Screen().height)};
  scratch_.clear();
  if (bars_) bars_(scratch_);
  const bool same = window == window_ && scratch_.size() == seen_.size() &&
                    std::equal(scratch_.begin(), scratch_.end(), seen_.begin(), [](const OverlayBar& a, const OverlayBar& b) {
                      // Names are compared as text, since equal names may sit at different
                      // addresses.
                      return a.rect == b.rect && std::string_view(a.name) == b.name;
                    });
  if (same && !force) return false;
  // Swapping keeps both buffers for reuse, and must come before FreeArea, which reads seen_.
  std::swap(seen_, scratch_);
  window_ = window;
  const float scale = e->CanvasScale();
  const PixelRect area = board_fit::FreeArea(window, seen_, board_fit::kMarginCanvas * scale);
  const CameraView view = board_fit::Fit(board_, window, area, board_fit::MaxPixelsPerUnit(window));
  camera->orthographicSize = view.orthographicSize;
  const engine::Vec3 at = camera->WorldPosition();
  camera->SetWorldPosition({view.centre.x, view.centre.y, at.z});
  return true;
}
