#pragma once
// PopupSLoading: covers the screen while the platform store answers a purchase, so the
// player cannot tap anything else meanwhile. It stays until the answer comes; the back key
// does not take it away (the purchase would still be running underneath).
#include "framework/gm_panel.h"

namespace engine {
class Image;
}

class PopupSLoading : public GM_Panel {
 public:
  PopupSLoading();

  engine::Image* imgSpinner = nullptr;
  float spinSpeed = -300;  // degrees per second (clockwise)

  void Update() override;
  void OnBackKey(bool) override {}
};
