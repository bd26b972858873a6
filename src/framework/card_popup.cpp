/*
 * Builds the shared popup tree in code and wires its closing. The dim and the card hang under one
 * group, but the dim has a fade of its own: closing starts that fade and then hands over to the
 * panel's close. A free helper looks up texts with a fallback.
 */
#include "framework/card_popup.h"

#include "engine/engine.h"
#include "framework/gm_button.h"
#include "framework/localization_manager.h"
#include "framework/s_fade_ui.h"
#include "framework/ui_kit.h"

CardPopup::CardPopup(std::string name) : GM_Panel(std::move(name)) {}

void CardPopup::BuildCard(engine::Vec2 cardSize, const std::string& title, const std::string& closeName) {
  onEnableFx = OnEnableFx::Scale;
  easeTypeOnEnable = engine::Ease::OutBack;
  easeTypeOnDisable = engine::Ease::InBack;
  mTimeDoFx = 0.3f;
  canFadeAll = false;  // the card stays opaque while it grows; only the dim fades
  size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};

  auto* group = AddChild<engine::CanvasGroup>("Group");
  auto* dim = group->AddChild<engine::CanvasGroup>("Dim");
  // Wide enough for a landscape window too (a 16:9 window shows 3413 units across).
  ui_kit::AddImage(dim, "Backdrop", ui_kit::BackdropArt(), {4200, 4200}, {}, true);
  dimFade = AddChild<SFadeUi>("DimIn");
  dimFade->mCanvas = dim;
  dimFade->mTimeFading = 0.25f;
  dimFade->callOnEnable = true;

  frame = ui_kit::AddImage(group, "MainFrame", ui_kit::CardArt(), cardSize, originalMainFramePosition, true);
  // Children of the card are placed from its centre. For a 900 x 1200 card top is 600: the ribbon
  // is 810 wide at y 590, the close button sits at (398, 556).
  const float top = cardSize.y / 2;
  engine::Image* ribbon = ui_kit::AddImage(frame, "Ribbon", ui_kit::RibbonArt(), {cardSize.x * 0.9f, 170}, {0, top - 10, 0});
  ui_kit::LabelStyle titleStyle{.fontSize = 70, .color = engine::Color::White(), .outlineWidth = 6,
                                .outlineColor = engine::Color::Hex(0xa8304e)};
  txtTitle = ui_kit::AddLabel(ribbon, "Title", title, titleStyle, {0, 20, 0});
  if (!closeName.empty()) {
    btnCloseCard = ui_kit::AddButton(frame, closeName, ui_kit::CloseButtonArt(), {112, 112},
                                     {cardSize.x / 2 - 52, top - 44, 0}, "");
    // The call is virtual, so a popup that overrides OnCloseClick gets its own version on a press.
    btnCloseCard->onClick.AddListener([this] { OnCloseClick(); }, this);
  }
  AutoSetup();
}

void CardPopup::OnCloseClick() {
  // Null when BuildCard has not run.
  if (dimFade) dimFade->FadeOut();
  GM_Panel::OnCloseClick();
}

std::string LocalText(const char* key, const std::string& fallback) {
  if (LocalizationManager* lm = LocalizationManager::Instance()) {
    std::string t = lm->GetLocalizedValue(key);
    // An empty text counts as missing, so a blank entry gives the fallback too.
    if (!t.empty()) return t;
  }
  return fallback;
}
