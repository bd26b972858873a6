#pragma once
// The main scene's tab bar: Shop, Main and the daily board. The selected
// tab's icon rises and grows over a highlight that slides under it, and shows its label; the
// others sit low with their label hidden.
#include <string>
#include <vector>

#include "engine/display.h"
#include "framework/gm_button.h"

class BottomLayerController;

enum class BottomButtonType : int32_t { Shop = 0, Main = 1, Daily = 2 };

class BottomButton : public GM_Button {
 public:
  explicit BottomButton(std::string name) : GM_Button(std::move(name)) {}

  BottomButtonType buttonType = BottomButtonType::Main;
  BottomLayerController* controller = nullptr;
  engine::Image* icon = nullptr;
  engine::ArtRef spriteOn;
  engine::ArtRef spriteOff;
  engine::TextLabel* labelText = nullptr;
};

class BottomLayerController : public engine::Behaviour {
 public:
  explicit BottomLayerController(std::string name = "BottomLayerController") : Behaviour(std::move(name)) {}

  // Scene values.
  std::vector<BottomButton*> bottomButtons;
  engine::Node* highlightBg = nullptr;
  float moveDuration = 0.2f;
  float selectedScale = 1.2f;
  float normalScale = 1;
  float iconOffsetY = 100;
  float originY = -22;
  BottomButton* currentSelected = nullptr;

  void Start() override;
  void OpenTabByType(BottomButtonType type);

  // "Shop", "Main", "Daily" (for the dump).
  static const char* TypeName(BottomButtonType type);

 private:
  void Deselect(BottomButton* button);
  void Select(BottomButton* button);
  void ShowTabScreen(BottomButtonType type);
};

// The bar along the bottom of the screen with its three buttons, under `parent`.
BottomLayerController* BuildTabBar(engine::Node* parent);
