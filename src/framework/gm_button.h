#pragma once
// GM_Button: gives every tappable control the same feel. Pressing shrinks it a little,
// releasing springs it back; a click plays the click sound and a 20 ms pulse; a disabled
// button turns grey, ignores presses and runs onClickFail instead. A button held down can
// repeat (canHold).
//
// The button is the node that scales; its tap target is an Image (or HitBox) below it.
#include <map>
#include <vector>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/ease.h"
#include "engine/event_system.h"
#include "framework/game_event.h"
#include "framework/sound_manager.h"

class GM_Button : public engine::Behaviour, public engine::PointerHandler {
 public:
  explicit GM_Button(std::string name = "Button") : Behaviour(std::move(name)) {}

  // Scene values.
  GameEvent<> onClick;
  GameEvent<> onClickFail;
  bool Interacable = true;
  float multiScale = 0.95f;
  float multiDuration = 0.25f;
  engine::Ease easeType = engine::Ease::OutQuad;
  engine::Image* buttonImage = nullptr;
  engine::TextLabel* buttonText = nullptr;
  engine::TextLabel* buttonTextNormal = nullptr;
  engine::Color NormalText{1, 1, 1, 1};
  engine::Color DisableText{0.5f, 0.5f, 0.5f, 1};
  std::vector<engine::Image*> imgKeoTheo;
  bool canHold = false;
  float holdDuration = 0.1f;
  GameEvent<> onHold;
  bool playDefaultSound = true;
  SoundName otherSound = SoundName::Button;
  engine::Node* objActiveFollow = nullptr;
  engine::Node* objDeactiveClick = nullptr;

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerClick() override;

  void SetButtonState(bool state);
  // buttonImage := the first Image below the button.
  void AutoSetup();

  SoundName ClickSound() const { return playDefaultSound ? SoundName::Button : otherSound; }

 private:
  void ApplyLook(engine::Image* image, bool normal);
  // The normal picture of each image while it shows its grey one.
  std::map<engine::Image*, engine::ArtRef> normalArt_;
};
