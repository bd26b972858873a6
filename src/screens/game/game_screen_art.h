#pragma once
// The pictures of the in-level screen: the round top buttons, the booster slots and their
// badges, the pointing hand of the lessons, the stage progress and the level banners.
#include "engine/display.h"

namespace game_art {

engine::ArtRef SettingsButtonArt();  // a gear on a blue disc
engine::ArtRef ReplayButtonArt();    // a circular arrow on an orange disc
engine::ArtRef SlotArt();            // the plate under a booster button
engine::ArtRef CountBadgeArt();      // the red disc with the count
engine::ArtRef AddBadgeArt();        // the green "+" disc shown when none are left
engine::ArtRef AdBadgeArt();         // the small film tag: an advert pays for it
engine::ArtRef HandArt();            // the pointing hand of the lessons
engine::ArtRef LessonPanelArt();     // the speech panel of the lesson texts
engine::ArtRef StageTrackArt();      // the stage progress bar's track
engine::ArtRef StageFillArt();
engine::ArtRef StageNodeArt(bool reached);
engine::ArtRef BannerArt(engine::Color top, engine::Color bottom);  // the hard / special banner
engine::ArtRef BackgroundArt(engine::Color top, engine::Color bottom);  // the board's backdrop

}  // namespace game_art
