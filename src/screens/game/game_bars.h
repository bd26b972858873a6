#pragma once
// The interface elements of the game screen that stand over the play area, in window pixels:
// the top bar's buttons and captions, the stage progress, the booster bar, the advert banner,
// the dead-end notice, the lessons and the solution's caption. The camera fit keeps the board
// clear of them, and the dump lists them.
#include "layout/board_fit.h"

class ScreenGame;

// Appends the elements shown now; nothing without a screen.
void CollectGameBars(const ScreenGame* screen, OverlayBars& out);
// The same for the screen of the board being played.
void CollectPlayBars(OverlayBars& out);

// The dead-end notice rises above a lesson shown under it (a booster lesson can be up when
// the board runs into a dead end), so the two never overlap. Moves only its plate: the
// notice itself stays where the banner lift puts it.
void KeepNoticesAboveLessons(ScreenGame& screen);
