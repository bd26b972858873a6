#pragma once
// A board before its blocks are dealt: which stacks it has, of which kind and capacity,
// which blocks are placed on purpose (the first block of an ice stack, the colours a
// special-colour stack asks for) and how many slots of each layer are dealt at random from
// the colour pool. Dealing a recipe with different random draws gives different boards of
// the same shape and the same mechanics; the builder keeps the ones the solver approves.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/level/level_data.h"
#include "tools/levelbuild/level_rng.h"

struct LayerPlan {
  std::vector<int32_t> fixed;  // colour indexes placed bottom first, before the dealt ones
  int32_t dealt = 0;           // slots dealt at random on top of them
};

struct StackPlan {
  TubeType type = TubeType::Normal;
  int32_t capacity = 4;
  std::vector<LayerPlan> layers{LayerPlan{}};
  bool mapple = false;
  int32_t curtainColour = -1;             // colour index whose sorting opens the curtain
  std::vector<int32_t> requiredColours;  // per layer, colour index or -1 (special-colour kinds)
};

struct BoardRecipe {
  std::string family;  // what the board is, for the builder's report
  std::vector<StackPlan> stacks;
  std::vector<int32_t> colourCounts;  // blocks of each colour index on the whole board

  int32_t ColourCount() const { return int32_t(colourCounts.size()); }
  int32_t DealtSlots() const;
  int32_t FixedBlocks() const;
  // The pool the dealt slots draw from must be exactly as large as those slots.
  bool Balanced() const;
};

// Which file colour id each colour index of a recipe gets on this board.
std::vector<int32_t> DrawPalette(int32_t colours, LevelRng& rng);

// Deals the pool into the recipe's slots. Nothing when the recipe does not balance, or when
// every draw within `tries` leaves a stack already finished at the start (a board should
// not begin with work done).
std::optional<LevelData> DealBoard(const BoardRecipe& recipe, const std::vector<int32_t>& palette, LevelRng& rng,
                                   int32_t levelNumber, int32_t tries = 20);
