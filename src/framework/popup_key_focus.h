#pragma once
// Every button of the popup on top can be reached from the keyboard: Tab moves a focus
// highlight from button to button in reading order (Shift+Tab back), the arrow keys move it
// to the nearest button that way, and Enter or Space presses the one it is on, as a click
// would. A layer that stays over the screens (the main scene's counters and tabs) lets the
// keyboard through to the buttons of the screen under it. The highlight starts on no button
// and goes when the popup on top changes. A gamepad does the same with its d-pad or stick
// and its A button, and its Start presses the settings button. Kept by the panel manager of
// each scene.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/behaviour.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"

class GM_Button;
class GM_Menu;
class GM_Panel;

class PopupKeyFocus : public engine::Behaviour {
 public:
  PopupKeyFocus() : Behaviour("PopupKeyFocus") {}

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The buttons of `panel` a player can press, in the order Tab visits them: top to bottom,
  // and left to right along a line.
  static std::vector<GM_Button*> FocusOrder(GM_Panel& panel);
  static std::vector<GM_Button*> FocusOrder(const std::vector<engine::Node*>& panels);
  // The nodes whose buttons the keyboard reaches now: a shown key layer, else the popup on
  // top, and the shown screens when that popup is a layer over them.
  static void Reachable(GM_Menu* menu, std::vector<engine::Node*>& out);
  // An overlay that is no panel but answers like a popup while it is shown (the desktop
  // store's confirmation): its buttons take the keys before any popup's.
  static void AddKeyLayer(engine::Node* layer);
  // From `from` (null: none yet) the button an arrow key moves to: the nearest one whose
  // middle lies that way, nearer along the arrow than across it. Null when none does.
  static GM_Button* Towards(const std::vector<GM_Button*>& order, GM_Button* from, engine::Vec2 direction);

  // The button the highlight is on, or null.
  GM_Button* Focused() const { return focused_.get(); }
  // The scene's focus, if its panel manager is up.
  static PopupKeyFocus* Live();

  // The "keyboard" section of the dump names the highlighted button; the board's keyboard
  // play adds its own fields through this while a level is up.
  using DumpExtra = std::function<nlohmann::json()>;
  static void SetDumpExtra(DumpExtra extra);

 private:
  void Focus(GM_Button* button);
  void Press();
  void FollowPad(const engine::InputState& input, const std::vector<engine::Node*>& reachable);
  // Start: the settings button of the screen, when nothing covers it. True when the press
  // was the settings' (taken, even if nothing opened).
  static bool PressSettings(GM_Menu* menu);

  engine::Weak<engine::Node> popup_;
  std::vector<engine::Node*> reachable_;  // kept between frames: a lit button is checked every frame
  engine::Weak<GM_Button> focused_;
  engine::Weak<engine::Node> highlight_;
};
