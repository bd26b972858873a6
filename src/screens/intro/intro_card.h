#pragma once
// The card every introduction shares: the dim over the game, a frame that grows in with the
// title ribbon, the window the demonstration plays in, the one-line explanation and the
// button that closes it ("btnClose").
#include "screens/intro/popup_intro.h"

struct IntroCard {
  engine::Node* stage = nullptr;  // the demonstration's window, centred, in canvas units
  GM_Button* btnClose = nullptr;
  engine::TextLabel* title = nullptr;
  engine::TextLabel* info = nullptr;
  SFadeUi* dimFade = nullptr;
};

// Builds the card under `panel` and sets the panel's opening effect.
IntroCard BuildIntroCard(PopupIntro& panel);
// Title and explanation in the current language (English when the table lacks them).
void RefreshIntroCardTexts(PopupIntro& panel, IntroKind kind);

// The window's size in canvas units.
inline constexpr engine::Vec2 kIntroStageSize{780, 640};
