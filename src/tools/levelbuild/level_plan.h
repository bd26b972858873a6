#pragma once
// What each of the 350 built-in levels is meant to be before its blocks are dealt: its kind
// in the catalogue, whether it is one of the hard levels, its boards (three for a level
// with extra stages) and what they are made of.
//
// The plan follows the player: the first levels teach with three or four colours, a new
// mechanic arrives on the level that introduces it and not before, the number of colours
// grows with the level, and later levels combine the mechanics they have met. A hard level
// gets two colours more than its neighbours.
#include <cstdint>
#include <string>
#include <vector>

#include "board/level/game_defs.h"
#include "tools/levelbuild/recipe_families.h"

struct BoardIdea {
  bool tall = false;
  StandardParams standard;
  TallShape shape = TallShape::Type1;
  int32_t variant = 0;
  bool storage = false;
};

struct LevelPlan {
  int32_t index = 0;  // zero-based; the file is Level_{index + 1}
  int32_t kind = 0;   // the catalogue's kind code
  bool hard = false;
  std::string lesson;             // a hand-made board's file name, or empty
  std::vector<BoardIdea> boards;  // main board first, then the "a" and "b" stages
};

// Colours a board of this level index starts from, before the kind and the hard mark.
int32_t BaseColours(int32_t index);

// `kindList` and `hardList` are the catalogue's texts.
LevelPlan PlanLevel(int32_t index, const std::vector<int32_t>& kinds, const std::vector<int32_t>& hard, uint64_t seed);
