#pragma once
// The main scene's own pictures: the level markers and their badges, the play button's hard
// and special looks, the tab bar and its icons, the settings gear. Drawn procedurally, like
// the rest of the interface (ui_kit).
#include "engine/display.h"

namespace home_art {

// Level markers.
engine::ArtRef MarkerDiscArt();        // a level still to play
engine::ArtRef CompletedDiscArt();     // a level won
engine::ArtRef HardDiscArt();
engine::ArtRef SpecialDiscArt();
engine::ArtRef SpecialColorDiscArt();  // the marker of a colour-stack level (sprSpecialColor)
engine::ArtRef CheckBadgeArt();
engine::ArtRef SkullBadgeArt();        // hard
engine::ArtRef StarBadgeArt();         // special
engine::ArtRef SpecialColorBadgeArt();
engine::ArtRef SpawnerBadgeArt();
engine::ArtRef StackBadgeArt();
engine::ArtRef CurtainBadgeArt();
engine::ArtRef IceBadgeArt();
engine::ArtRef MappleBadgeArt();
engine::ArtRef TagArt(engine::Color top, engine::Color bottom);  // the word under a marker
engine::ArtRef PathDotArt();
engine::ArtRef CurrentGlowArt();

// The play button.
engine::ArtRef PlayNormalArt();
engine::ArtRef PlayHardArt();
engine::ArtRef PlaySpecialArt();
engine::ArtRef StreakArt();

// Bars and buttons.
engine::ArtRef TopBarArt();
engine::ArtRef TabBarArt();
engine::ArtRef TabHighlightArt();
engine::ArtRef ShopIconArt(bool on);
engine::ArtRef HomeIconArt(bool on);
engine::ArtRef ComingIconArt(bool on);
engine::ArtRef GearArt();

}  // namespace home_art
