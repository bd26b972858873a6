#pragma once
// What the play scene needs of the mechanic introductions: their resources, and the popup a
// level opens once its start sequence has finished.
//
//   RegisterIntroPopups();              // once, with the other panel resources
//   ShowMechanicIntro(gm->mLevel);      // as the level banner's onComplete
#include <cstdint>
#include <optional>
#include <string>

#include "screens/intro/popup_intro.h"

// Registers the seven panel resources ("Popup/PopupIntroStorge", ...) and the "intro" section
// of a state dump (the introduction shown, its clip and time, whether its trails are on).
void RegisterIntroPopups();

// The introduction that level index `levelIndex` (zero-based) opens: 7 storage, 11 match
// stack, 31 spawner (then reloader), 209 ice, 212 curtain, 251 maple; none for other levels.
std::optional<IntroKind> MechanicIntroOf(int32_t levelIndex);
// The popup class (and resource) name of an introduction, "PopupIntroIce" for Ice.
const std::string& IntroPopupName(IntroKind kind);

// Shows the introduction of that level over the current panel through GM_Menu and returns
// true; false for a level without one, or when the scene has no menu or the popup cannot be
// loaded (logged).
bool ShowMechanicIntro(int32_t levelIndex);

// The introduction that is shown in the current scene, or null.
PopupIntro* ShownIntro();
