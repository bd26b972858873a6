#pragma once
// The pictures of the daily tab: its tab icon (a calendar leaf), the calendar's day tiles and
// the board preview's stack.
#include "engine/display.h"

namespace daily_art {

engine::ArtRef TabIconArt(bool on);
// A day of the month: plain, won, or today (ringed).
engine::ArtRef DayTileArt(bool won, bool today);
engine::ArtRef PreviewStackArt();

}  // namespace daily_art
