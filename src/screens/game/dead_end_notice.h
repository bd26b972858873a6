#pragma once
// DeadEndNotice: the calm plate over the booster bar that says the level can no longer be
// finished from here, with Rewind (back to the nearest position that can, for one Back
// booster) and Restart (the give-up popup).
#include "engine/node.h"

class GM_Button;
namespace engine {
class TextLabel;
}

class DeadEndNotice : public engine::Node {
 public:
  DeadEndNotice();

  GM_Button* btnRewind = nullptr;
  GM_Button* btnRestart = nullptr;
  engine::TextLabel* txtNotice = nullptr;

  // Rewind is offered only when some earlier position can be finished.
  void Show(bool canRewind);
  void Hide();
  bool Shown() const { return ActiveSelf(); }
};
