#pragma once
// GM_Panel: the base of every full screen and popup. A panel is created from its resource the
// first time GM_Menu is asked for it, stays loaded for the rest of the scene and is shown or
// hidden by switching it on and off; it counts as shown exactly while it is switched on.
//
// Expected layout (what AutoSetup binds):
//   Panel (this)
//     CanvasGroup            popupCanvasGroup: opacity of the whole panel
//       ...
//       Image "MainFrame"    mainFrame: the frame that grows in and shrinks out
#include <string>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/ease.h"
#include "framework/panel_types.h"

class GM_Panel : public engine::Behaviour {
 public:
  explicit GM_Panel(std::string name = "Panel") : Behaviour(std::move(name)) {}

  // Scene values.
  ShowType showType = ShowType::NotHide;
  OnEnableFx onEnableFx = OnEnableFx::None;
  engine::Ease easeTypeOnEnable = engine::Ease::OutBack;
  engine::Ease easeTypeOnDisable = engine::Ease::InBack;
  engine::Vec3 originalMainFramePosition{};
  bool canFadeAll = false;
  float mTimeDoFx = 0.25f;
  engine::Image* mainFrame = nullptr;
  engine::CanvasGroup* popupCanvasGroup = nullptr;
  // A layer that stays over the screens (the main scene's counters and tabs): the keyboard
  // reaches the buttons of the screen under it too.
  bool keysReachScreens = false;

  // The enable handler plays the opening effect; panels that override the handlers call the
  // base first.
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // Switches the panel off at once.
  virtual void Hide();
  // Closes with the closing effect; bound to the panels' close buttons.
  virtual void OnCloseClick();

  // The back key (Esc, a phone's back button): a popup closes as its close button would; a
  // screen does nothing unless it says otherwise. Popups that must be answered override it.
  virtual void OnBackKey(bool asPopup) {
    if (asPopup) OnCloseClick();
  }

  // Full opacity, then switched on. A panel that is already on stays on and its opening
  // effect does not replay.
  void Show();
  // Stores the show type; NotHide also draws the panel above its siblings.
  void SetShowType(ShowType ss);
  // The panel's entry (or exit): it grows from nothing (or shrinks away), or under reduce
  // motion fades in place.
  void InitFxScale(bool onEnable);
  // mainFrame := the Image named "MainFrame" below the panel; popupCanvasGroup := the
  // panel's own opacity group (its first CanvasGroup child).
  void AutoSetup();

  bool IsShown() const { return ActiveSelf(); }
  // The class's simple name, which is also its resource name.
  const std::string& ClassName() const;

 private:
  mutable std::string className_;  // found on first use: the menu compares it on every lookup
  void FadeInPlace(bool onEnable);
};
