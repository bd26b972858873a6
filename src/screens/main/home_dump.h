#pragma once
// What a scripted run sees of the main scene: the caption and play-button art, the strip's
// position and its markers with their badges, the counters as shown, and the selected tab.
// Null when no main scene is up.
#include <nlohmann/json.hpp>

inline constexpr const char* kHomeDumpSection = "home";

nlohmann::json DumpHome();
