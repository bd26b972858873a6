#pragma once
// The pictures of the reward items, as the hub's icon table holds them: the three boosters,
// gold, unlimited lives and the removal of adverts. The timed items 6 and 7 have no picture
// of their own.
#include <vector>

#include "engine/display.h"
#include "hub/world_messenger.h"

std::vector<WorldMessenger::ItemIcon> DefaultItemIcons();
// A screen crossed out: the sign of the no-ads packs.
engine::ArtRef NoAdsArt();
