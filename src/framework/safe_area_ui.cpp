/*
 * Converts the screen's safe margins and the banner height from pixels to layout units and adjusts
 * a node's rectangle by them. SafeInitialize asks the installed source for the banner, passes it
 * to ComputeInsets, and lets Apply choose the adjustment from the flags. The source is stored with
 * the current run, not with a component.
 */
#include "framework/safe_area_ui.h"

#include <algorithm>

#include "device/run_services.h"

namespace {
// Set by the run's advert manager while it lives.
struct SourceOfRun {
  SafeAreaUI::BannerSource source;
};

SafeAreaUI::BannerSource& Source() { return RunServices::Current().Own<SourceOfRun>().source; }

// A rectangle's edges move by whole amounts; its pivot decides where the position sits.
void MoveEdges(engine::Node& n, float raiseBottom, float lowerTop) {
  float h = n.size.y;
  float newH = std::max(0.f, h - raiseBottom - lowerTop);
  engine::Vec3 p = n.LocalPosition();
  // Height 100, pivot 0.5, y 0, raised 20 and lowered 10: the bottom goes from -50 to -30, the
  // height becomes 70 and y 5, so the top is at 40.
  float bottom = p.y - n.pivot.y * h + raiseBottom;
  p.y = bottom + n.pivot.y * newH;
  n.size.y = newH;
  n.SetLocalPosition(p);
}
}  // namespace

void SafeAreaUI::SetBannerSource(BannerSource source) { Source() = std::move(source); }

std::optional<int> SafeAreaUI::BannerHeight() {
  // Calling an empty std::function throws; nothing also differs from 0, which lets SafeInitialize
  // go on.
  if (!Source()) return std::nullopt;
  return Source()();
}

void SafeAreaUI::Start() {
  if (!ctrl) SafeInitialize();
}

SafeAreaUI::Insets SafeAreaUI::ComputeInsets(const engine::ScreenInfo& screen, int bannerPixels) {
  // The safe area as a rectangle of the screen: its bottom edge and its height.
  float safeY = float(screen.safeBottom);
  float safeHeight = float(screen.height - screen.safeTop - screen.safeBottom);
  float topPixels = float(screen.height) - safeY - safeHeight;
  float bottomPixels = safeY + float(bannerPixels);
  // On 2160 x 4800 against 1080 x 1920 the ratios are 2 and 2.5, so 2 is used and a 120 pixel top
  // inset becomes 60 units.
  float scale = std::min(screen.width / engine::Engine::kReferenceWidth, screen.height / engine::Engine::kReferenceHeight);
  if (scale <= 0) return {};
  return {topPixels / scale, bottomPixels / scale};
}

void SafeAreaUI::Apply(engine::Node& n, Insets in) const {
  if (isTwoSide && isChangeWithHigh) {
    // The position stays, so the pivot decides how the lost height is shared between the edges.
    n.size.y = std::max(0.f, n.size.y - in.bottom - in.top);
  } else if (isTwoSide) {
    MoveEdges(n, in.bottom, in.top);
  } else if (isChangeWithHigh && bottomOnly) {
    MoveEdges(n, in.bottom, 0);
  } else if (isChangeWithHigh) {
    n.size.y = isTop ? std::max(0.f, n.size.y - in.top) : n.size.y + in.bottom;
  } else {
    engine::Vec3 p = n.LocalPosition();
    p.y += isTop ? -in.top : in.bottom;
    n.SetLocalPosition(p);
  }
}

void SafeAreaUI::SafeInitialize() {
  std::optional<int> banner = BannerHeight();
  if (!banner) return;  // no advert manager yet: stay unsettled
  engine::Engine* e = engine::Engine::TryGet();
  if (!e) return;
  _Initialized = true;
  Apply(*this, ComputeInsets(e->Screen(), std::max(0, *banner)));
}

float SafeAreaUI::BannerCanvasUnits() {
  engine::Engine* e = engine::Engine::TryGet();
  const float scale = e ? e->CanvasScale() : 0;
  return scale > 0 ? float(BannerHeight().value_or(0)) / scale : 0;
}
