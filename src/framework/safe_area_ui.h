#pragma once
// SafeAreaUI: fits a layout to the device's safe area and the advert banner. The component's
// own rectangle is adjusted; children anchored to its edges follow.
//
// Nothing happens until the advert manager exists, because the banner height comes from it;
// the advert layer installs the banner source (SetBannerSource), and until then every
// SafeAreaUI stays unsettled. On the desktop the insets are those of the engine's
// ScreenInfo, 0 unless a setting gives them.
#include <functional>
#include <optional>

#include "engine/behaviour.h"
#include "engine/engine.h"

class SafeAreaUI : public engine::Behaviour {
 public:
  explicit SafeAreaUI(std::string name = "SafeAreaUI") : Behaviour(std::move(name)) {}

  // Scene values choosing the adjustment.
  bool ctrl = false;  // the owner settles it by calling SafeInitialize
  bool isTwoSide = false;
  bool isChangeWithHigh = false;
  bool bottomOnly = false;
  bool isTop = false;
  bool _Initialized = false;

  void SafeInitialize();
  void Start() override;

  // The adjustments in layout units: the top inset and the bottom inset plus the banner.
  struct Insets {
    float top = 0, bottom = 0;
  };
  static Insets ComputeInsets(const engine::ScreenInfo& screen, int bannerPixels);
  // Applies the insets to a rectangle as this component's flags choose.
  void Apply(engine::Node& node, Insets insets) const;

  // The banner height in pixels while the advert manager exists, else nothing.
  using BannerSource = std::function<std::optional<int>()>;
  static void SetBannerSource(BannerSource source);
  static std::optional<int> BannerHeight();
  // The banner's height in canvas units (0 without a banner): what a bar at the bottom of
  // the screen moves up by.
  static float BannerCanvasUnits();
};
