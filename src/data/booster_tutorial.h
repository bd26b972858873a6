#pragma once
// The booster gifts of the first lessons, given once by the level start before the level
// is loaded: level index 1 gives 3 Back boosters, 2 gives 3 Key boosters, 4 gives 3 Hidden
// boosters, each only while its lesson is not done.
#include <cstdint>
#include <optional>

#include "data/data_tutorial.h"

// The booster lesson a level teaches (its gift is given while the lesson is not done).
constexpr std::optional<TutorialType> BoosterLessonOf(int32_t levelIndex) {
  switch (levelIndex) {
    case 1: return TutorialType::IntroBack;
    case 2: return TutorialType::IntroKey;
    case 4: return TutorialType::IntroHidden;
    default: return std::nullopt;
  }
}

// The lesson whose gift was given now (the level then shows the Key or Hidden lesson), or
// nothing. Saves when it gives.
std::optional<TutorialType> GiveBoosterTutorialGift(int32_t levelIndex);
