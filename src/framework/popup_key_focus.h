#pragma once
// Every button of the popup on top can be reached from the keyboard: Tab moves a focus
// highlight from button to button in reading order (Shift+Tab back), and Enter or Space
// presses the one it is on, as a click would. The highlight starts on no button and goes
// when the popup on top changes. Kept by the panel manager of each scene.
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"

class GM_Button;
class GM_Panel;

class PopupKeyFocus : public engine::Behaviour {
 public:
  PopupKeyFocus() : Behaviour("PopupKeyFocus") {}

  void Update() override;

  // The buttons of `panel` a player can press, in the order Tab visits them: top to bottom,
  // and left to right along a line.
  static std::vector<GM_Button*> FocusOrder(GM_Panel& panel);
  // The button the highlight is on, or null.
  GM_Button* Focused() const { return focused_.get(); }

 private:
  void Focus(GM_Button* button);

  engine::Weak<GM_Panel> popup_;
  engine::Weak<GM_Button> focused_;
  engine::Weak<engine::Node> highlight_;
};
