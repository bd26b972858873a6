/*
 * Turns a level's file data into the fixed facts the move rules read. Build checks each stack
 * against the board's limits, packs its layers, then works backwards over them for what lies after
 * each one. Facts that depend on other stacks come from passes around the main loop: the Normal
 * capacity before it, the leaf targets after it. SetupFromLayout supplies the row heights those
 * targets need.
 */
#include "board/model/board_info.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "board/model/packed_layer.h"
#include "board/model/tube_layout_choice.h"

namespace board {
namespace {

// Kinds that read allowedData strictly by layer: a single entry then serves layer 0 alone instead
// of every layer.
bool PerLayerOnly(TubeType kind) {
  return kind == TubeType::SpecialColorToSpawner || kind == TubeType::SpecialColorToStorage;
}

// The stacks whose leaves fall when stack i finishes a layer: the neighbour of an end
// stack whatever its height, either neighbour of a middle stack within one unit of height.
std::vector<int> LeafTargets(int i, const std::vector<bool>& leaves, const std::vector<float>& heights) {
  const int n = int(leaves.size());
  std::vector<int> out;
  if (n < 2) return out;
  auto take = [&](int j) {
    if (leaves[size_t(j)]) out.push_back(j);
  };
  if (i == 0) {
    take(1);
  } else if (i == n - 1) {
    take(n - 2);
  } else {
    // With heights 0, 1 and 2.5, stack 1 reaches stack 0 (exactly 1 apart) but not stack 2 (1.5
    // apart).
    for (int j : {i - 1, i + 1})
      if (std::fabs(heights[size_t(j)] - heights[size_t(i)]) <= 1.f) take(j);
  }
  return out;
}

// Every later layer cleared as it stands, per layer.
void FillClearedAfter(StackInfo& s) {
  // Nothing follows the last layer, so it starts true and the loop carries the answer down. Layers
  // cleared yes, no, yes give false, true, true.
  s.clearedAfter.assign(size_t(s.LayerCount()), true);
  for (int L = s.LayerCount() - 2; L >= 0; --L)
    s.clearedAfter[size_t(L)] = s.clearedAfter[size_t(L + 1)] && s.layers[size_t(L + 1)].cleared;
}

// The covers a Hidden stack's layer starts with: every block but the top block and the
// blocks of its colour.
uint16_t StartCovers(const LayerInfo& layer) {
  // Colours 5, 2, 5 from the bottom give 0b010: only the middle block differs from the top one.
  if (layer.count == 0) return 0;
  const int top = packed::Top(layer.slots, layer.count);
  uint16_t covered = 0;
  for (int k = 0; k < layer.count; ++k)
    if (packed::At(layer.slots, k) != top) covered = uint16_t(covered | (1u << k));
  return covered;
}

}  // namespace

// Fills in the heights only; what an earlier stage left behind keeps its defaults until the caller
// sets it.
BoardSetup SetupFromLayout(const LevelData& level, int32_t mLevel) {
  std::vector<int32_t> capacities;
  for (const TubeData& t : level.tubes) capacities.push_back(t.maxBallCapacity);
  BoardSetup setup;
  setup.stackHeights = StackHeightsOf(ChooseTubeLayout(capacities, mLevel), level.tubes.size());
  return setup;
}

bool LayoutMatters(const LevelData& level) {
  for (const TubeData& t : level.tubes)
    if (t.mappleData == 1) return true;
  return false;
}

int RequiredColor(TubeType kind, const std::optional<std::string>& allowedData, int layer, bool keepFileColors) {
  if (!allowedData || allowedData->empty()) return kNoColor;
  std::vector<std::string> entries;
  std::stringstream in(*allowedData);
  std::string entry;
  while (std::getline(in, entry, ',')) entries.push_back(entry);
  // getline yields no empty field after a final comma. Adding it makes "3," two entries, so the 3
  // belongs to layer 0 and is not spread over every layer.
  if (allowedData->back() == ',') entries.emplace_back();
  size_t pick = 0;
  if (!PerLayerOnly(kind) && entries.size() == 1)
    pick = 0;
  else if (layer >= 0 && size_t(layer) < entries.size())
    pick = size_t(layer);
  else
    return kNoColor;
  // stoi throws on an empty or non-numeric entry, so in "3,,5" layer 1 has no required colour.
  try {
    return ConvertFileColorId(std::stoi(entries[pick]), keepFileColors);
  } catch (const std::exception&) {
    return kNoColor;
  }
}

int CountRuns(uint64_t slots, int count) { return packed::Runs(slots, count); }


// Stops at the first fault found; `error` may be null when the caller does not want the reason.
std::optional<BoardInfo> BoardInfo::Build(const LevelData& level, const BoardSetup& setup, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<BoardInfo> {
    if (error) *error = why;
    return std::nullopt;
  };
  const size_t n = level.tubes.size();
  if (n == 0) return fail("the level has no stacks");
  if (n > size_t(kMaxStacks)) return fail("the level has " + std::to_string(n) + " stacks; the board takes at most 64");
  if (!setup.stackHeights.empty() && setup.stackHeights.size() != n)
    return fail("the layout gives " + std::to_string(setup.stackHeights.size()) + " heights for " +
                std::to_string(n) + " stacks");
  const std::vector<float> heights = setup.stackHeights.empty() ? std::vector<float>(n, 0.f) : setup.stackHeights;
  auto color = [&](int32_t fileId) { return ConvertFileColorId(fileId, setup.keepFileColors); };

  // The first Normal stack overrides the earlier stage's value. It is looked up ahead of the main
  // loop because a Locker may stand before it in the level.
  int32_t normalCapacity = setup.tubeNormalCapacity;
  for (const TubeData& t : level.tubes)
    if (t.Type() == TubeType::Normal) {
      normalCapacity = t.maxBallCapacity;
      break;
    }

  BoardInfo board;
  std::vector<bool> leaves(n);
  bool specialColorSoFar = setup.specialColorBefore;
  for (size_t i = 0; i < n; ++i) {
    const TubeData& t = level.tubes[i];
    const std::string where = "stack " + std::to_string(i) + ": ";
    if (t.tubeType < 0 || t.tubeType >= kTubeTypeCount) return fail(where + "unknown tubeType " + std::to_string(t.tubeType));
    if (t.maxBallCapacity < 1 || t.maxBallCapacity > kMaxCapacity)
      return fail(where + "maxBallCapacity " + std::to_string(t.maxBallCapacity) + " is outside 1..16");
    if (t.layers.size() > size_t(kMaxLayers))
      return fail(where + "has " + std::to_string(t.layers.size()) + " layers; a stack takes at most 32");
    StackInfo s;
    s.kind = t.Type();
    s.capacity = t.maxBallCapacity;
    s.curtainColor = color(t.allowedBallId);
    s.leaves = t.mappleData == 1;
    leaves[i] = s.leaves;
    if (s.IsLocker()) {
      // With no Normal capacity to compare with, a SpecialColor stack decides, but only one
      // earlier in the level or in an earlier stage.
      s.lockerFrame = normalCapacity > 0 ? s.capacity < normalCapacity : specialColorSoFar;
      board.hasLockers = true;
    }
    for (size_t L = 0; L < t.layers.size(); ++L) {
      const auto& ids = t.layers[L].ballIds;
      if (int(ids.size()) > s.capacity)
        return fail(where + "layer " + std::to_string(L) + " holds more blocks than its capacity");
      LayerInfo layer;
      for (int32_t fileId : ids) {
        // The file's id is checked before conversion, since the converted colour indexes
        // colorTotals and must fit a four-bit slot.
        if (fileId < 0 || fileId >= kColorCount) return fail(where + "colour id " + std::to_string(fileId) + " is outside 0..13");
        const int c = color(fileId);
        layer.slots = packed::Push(layer.slots, layer.count, c, 1);
        ++layer.count;
        ++board.colorTotals[c];
      }
      layer.required = int8_t(RequiredColor(s.kind, t.allowedData, int(L), setup.keepFileColors));
      // At capacity 4, four blocks of one colour are cleared and three are not; a lone block
      // filling a one-slot stack is not cleared either.
      layer.cleared = layer.count == 0 ||
                      (layer.count != 1 && layer.count == s.capacity && packed::OneColor(layer.slots, layer.count));
      if (s.kind == TubeType::Hidden) layer.covered = StartCovers(layer);
      s.layers.push_back(layer);
    }
    // One empty layer stands in, so code may read layers[0] of every stack; `layerless` tells it
    // from a layer the file left empty.
    if (s.layers.empty()) {
      s.layerless = true;
      s.layers.emplace_back();
      s.layers.back().cleared = true;
      s.layers.back().required = int8_t(RequiredColor(s.kind, t.allowedData, 0, setup.keepFileColors));
    }
    // Goes from the end so that bit L + 1 is settled before bit L reads it. Block counts 4, 0, 3
    // give 0b011; the last layer's bit stays 0.
    for (int L = s.LayerCount() - 2; L >= 0; --L)
      if (s.BlocksAfter(L + 1) || s.layers[size_t(L + 1)].count > 0) s.blocksAfter |= 1u << L;
    FillClearedAfter(s);
    if (s.LayerCount() > 1) board.singleLayers = false;
    if (s.kind == TubeType::Curtain) board.hasCurtains = true;
    if (s.kind == TubeType::Hidden) board.hasHidden = true;
    board.minCapacity = std::min(board.minCapacity, s.capacity);
    board.maxCapacity = std::max(board.maxCapacity, s.capacity);
    s.plain = (s.kind == TubeType::Normal || s.kind == TubeType::Hidden) && !s.leaves && s.LayerCount() == 1 &&
              !s.layerless;
    board.allPlain = board.allPlain && s.plain;
    board.stacks.push_back(std::move(s));
    // `s` has been moved from by now, so the kind is read from `t`.
    if (t.Type() == TubeType::SpecialColor) specialColorSoFar = true;
  }
  // Needs the finished `leaves` list, as a stack's right neighbour is read after it.
  for (size_t i = 0; i < n; ++i) board.stacks[i].leafTargets = LeafTargets(int(i), leaves, heights);
  return board;
}

}  // namespace board
