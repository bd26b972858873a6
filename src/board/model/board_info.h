#pragma once
// What never changes while a board is played: every stack's kind, capacity, its layers as
// the file gives them (game colours), the required colour of each layer, the curtain
// colour, the leaves and whose finished layer drops them, the lock frame, and the covers a
// Hidden stack's layers start with. The changing part of a board is `Board` (board_state.h).
//
// Only the current layer of a stack ever changes: past layers are finished and later ones
// are still as the file has them. So the facts about later layers are worked out here once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/level/game_defs.h"
#include "board/level/level_data.h"

namespace board {

// A stack's current layer packs into one 64-bit word, four bits a slot.
constexpr int kMaxCapacity = 16;
// Stack sets are bit masks of one word.
constexpr int kMaxStacks = 64;
// The current layer's index is a byte and the layers with blocks after it a 32-bit mask.
constexpr int kMaxLayers = 32;
constexpr int kNoColor = -1;

struct LayerInfo {
  uint64_t slots = 0;  // four bits a slot, bottom slot lowest; colour + 1, 0 = empty
  uint8_t count = 0;
  int8_t required = kNoColor;  // the layer's required colour (game id), -1 for none
  bool cleared = false;        // as the file has it: empty, or full of one colour (not a lone block)
  uint16_t covered = 0;        // Hidden stacks: slots that start under a cover (bit k = slot k)
};

struct StackInfo {
  TubeType kind = TubeType::Normal;
  int capacity = 4;
  std::vector<LayerInfo> layers;  // at least one; a stack the file gives no layer has one empty
  bool layerless = false;         // the file gives no layer: the stack takes and gives nothing
  int curtainColor = kNoColor;    // game colour whose finished layer opens the curtain
  bool leaves = false;            // starts covered by maple leaves
  bool lockerFrame = false;       // a Locker drawn as a locked storage: it never finishes a layer
  // Stacks whose leaves fall when this stack finishes a layer (only stacks that have leaves).
  std::vector<int> leafTargets;
  // Bit L: some layer after layer L holds blocks (they are still to be played).
  uint32_t blocksAfter = 0;
  // A Normal (or Hidden) stack of one layer without leaves: the common case, with a fast
  // path through the rules.
  bool plain = false;
  std::vector<bool> clearedAfter;  // per layer L: every later layer is cleared as it stands

  // Worked out by the solver for its search (solver_board.cpp); the rules never read them.
  // Stacks of one class are interchangeable: same rules, same later layers, and nothing
  // that depends on where they stand. A class of its own otherwise.
  int symmetryClass = 0;
  // Per layer index L, about the layers after L (what the lower bound needs):
  std::vector<int> laterRunMoves;    // runs of later layers that must move at least once
  std::vector<bool> laterBlocked;    // a later layer can never be cleared (Ice keeps what it has)
  std::vector<std::vector<uint8_t>> laterColors;  // blocks of each colour in later layers

  bool IsLocker() const { return kind == TubeType::Locker; }
  int LayerCount() const { return int(layers.size()); }
  bool BlocksAfter(int layer) const { return (blocksAfter >> layer) & 1u; }
};

// What the board around a level decides: which stacks stand in one row (the leaves of a
// middle stack fall only for neighbours standing within one unit of height, as the layout
// places them) and what an earlier stage of the same level left behind for the lock frames.
struct BoardSetup {
  std::vector<float> stackHeights;  // y per stack as the layout places it; empty = all level
  int32_t tubeNormalCapacity = -1;  // from an earlier stage, used when this one has no Normal stack
  bool specialColorBefore = false;  // an earlier stage had a SpecialColor stack
  bool keepFileColors = false;      // a video-capture build: colour ids are used as the file has them
};

// The setup of a level's board from the layout it gets (`mLevel`, the zero-based level
// index, picks some shapes). Stacks the layout leaves in the creation row stand at height 0.
BoardSetup SetupFromLayout(const LevelData& level, int32_t mLevel);
// Whether the layout changes anything for the rules: only when some stack has leaves.
bool LayoutMatters(const LevelData& level);

struct BoardInfo {
  std::vector<StackInfo> stacks;
  int colorTotals[kColorCount] = {};  // blocks of each colour over every layer
  bool hasLockers = false;
  bool hasHidden = false;
  // No stack has a second layer: blocks only ever trade stacks, so every colour keeps all
  // of its blocks in play.
  bool singleLayers = true;
  bool hasCurtains = false;
  // Every stack plain: no leaves, curtains, lockers or later layers anywhere, so a move only
  // ever changes its two stacks (the standard boards, and most built-in ones).
  bool allPlain = true;
  int minCapacity = kMaxCapacity, maxCapacity = 1;

  int StackCount() const { return int(stacks.size()); }

  // Builds the board of a level; nothing (and the reason) when the rules cannot take it:
  // no stack, more than 64 stacks, an unknown kind, a capacity outside 1..16, more than 32
  // layers, a colour outside 0..13, or a layer over capacity. A stack without layers is
  // taken (it takes and gives nothing).
  static std::optional<BoardInfo> Build(const LevelData& level, const BoardSetup& setup, std::string* error);
};

// The required colour of layer `layer` from a stack's `allowedData`, read exactly as the
// board reads it (game colour, -1 for none).
int RequiredColor(TubeType kind, const std::optional<std::string>& allowedData, int layer,
                  bool keepFileColors = false);

// Runs of one colour in a packed layer of `count` blocks.
int CountRuns(uint64_t slots, int count);

}  // namespace board
