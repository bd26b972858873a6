#pragma once
// The kinds of board the built-in levels are made of.
//
// Standard boards: every colour has as many blocks as a stack holds, the blocks are dealt
// over full stacks, and free stacks give the room to sort them; mechanics are added as
// stacks of their own (a reloader's second layer, a spawner's feed, an ice stack that must
// be filled with its colour, a stack that asks for one colour, a curtain, leaves).
//
// Tall boards: the hand-made shapes with stacks of 8 to 16 blocks, each with its own mix of
// tall stacks to sort into and short ones to sort with.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelbuild/board_recipe.h"
#include "tools/levelbuild/level_rng.h"

struct StandardParams {
  int32_t colours = 4;
  int32_t capacity = 4;
  int32_t empties = 2;
  int32_t hidden = 0;           // full stacks that hide their blocks
  int32_t storage = 0;          // empty storage stacks
  int32_t storageCapacity = 0;  // 0: the board's capacity
  int32_t reloaders = 0;        // stacks of two full layers
  int32_t lockers = 0;          // empty locked stacks (only keys open them)
  int32_t spawnerLayers = 0;    // 0: no spawner
  int32_t special = 0;          // empty stacks that each ask for one colour
  int32_t specialLayers = 1;
  int32_t curtains = 0;
  bool curtainsFull = true;     // a curtain hides blocks, or only room
  int32_t ice = 0;              // ice stacks holding one block of the colour they must be filled with
  int32_t mapple = 0;           // full stacks under leaves
  // Free room spread over the full stacks instead of whole empty stacks (early levels).
  bool looseFill = false;
};

BoardRecipe StandardRecipe(const StandardParams& p, LevelRng& rng);

// The tall shapes. `variant` picks among the mixes a shape has.
enum class TallShape { Lv97, Type1, Lv54, Lv69, Lv237, Type11, Lv79, Lv68, Edt1 };
BoardRecipe TallRecipe(TallShape shape, int32_t variant, bool withStorage, LevelRng& rng);
const char* TallShapeName(TallShape shape);
