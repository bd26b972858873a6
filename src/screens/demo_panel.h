#pragma once
// The developer's showcase of the interface framework (tindle --demo): a daily-reward popup
// that scales in with an overshoot while its parts pop and slide in one after another; its
// Claim button sends a burst of coins in an arc to the gold counter, which punches on every
// arrival, and a toast confirms. "Open Reward" on the screen behind brings it back.
#include <string>

#include "engine/scene.h"
#include "framework/gm_panel.h"

class GM_Button;
class SMoveUi;
class SScaleUi;
class SFadeUi;
namespace engine {
class TextLabel;
}

class DemoPanel : public GM_Panel {
 public:
  DemoPanel();

  // Called when the player claims: flies the coins and closes the popup.
  void Claim();

  void OnEnable() override;
  void OnCloseClick() override;

  GM_Button* btnClaim = nullptr;
  GM_Button* btnClose = nullptr;
  engine::Node* goldSource = nullptr;  // where the coins burst out
  SMoveUi* tiles = nullptr;
  SScaleUi* pops = nullptr;
  SFadeUi* fade = nullptr;

 private:
  engine::Routine CloseAfterCoins();
};

// Registers the scene "Demo" and the panel's resource "Popup/DemoPanel".
void RegisterDemoScene(engine::SceneManager& scenes);
