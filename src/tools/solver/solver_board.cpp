#include "tools/solver/solver_board.h"

#include <map>

#include "board/model/rules.h"
#include "tools/solver/packed_layer.h"

namespace solver {
namespace {

// What the lower bound needs to know of the layers after each layer.
void FillLaterLayerFacts(StackInfo& s) {
  const int layers = s.LayerCount();
  s.laterRunMoves.assign(size_t(layers), 0);
  s.laterBlocked.assign(size_t(layers), false);
  s.laterColors.assign(size_t(layers), std::vector<uint8_t>(kColorCount, 0));
  for (int L = layers - 2; L >= 0; --L) {
    const LayerInfo& next = s.layers[size_t(L + 1)];
    s.laterBlocked[size_t(L)] = s.laterBlocked[size_t(L + 1)] ||
                                (s.kind == TubeType::Ice && packed::Runs(next.slots, next.count) > 1);
    s.laterColors[size_t(L)] = s.laterColors[size_t(L + 1)];
    for (int k = 0; k < next.count; ++k) ++s.laterColors[size_t(L)][size_t(packed::At(next.slots, k))];
  }
  for (int L = 0; L < layers; ++L) {
    int moves = 0;
    for (int M = L + 1; M < layers; ++M) {
      const LayerInfo& layer = s.layers[size_t(M)];
      const int runs = packed::Runs(layer.slots, layer.count);
      if (s.kind == TubeType::Spawner || s.kind == TubeType::SpecialColorToSpawner) {
        // These come up one after another as each is emptied; an empty one ends the stack.
        if (layer.count == 0) break;
        const bool mustEmpty = s.kind == TubeType::Spawner || M == layers - 1;
        moves += mustEmpty ? runs : runs - 1;
      } else if (board::CompletionOf(s.kind) == board::Completion::EveryLayerCleared && s.kind != TubeType::Ice) {
        moves += runs > 1 ? runs - 1 : 0;
      }
    }
    s.laterRunMoves[size_t(L)] = moves;
  }
}

// Stacks that can trade places without changing anything: what can still happen to a
// stack is fixed by its rules and by the layers still to come, so two stacks of one class
// with equal cells (current blocks, layer, locks, curtain and leaves shown) play alike from
// there on. The blocks a stack starts with are not part of it: they live in the cell and
// are never read again once play starts. Position matters only for lock order (a key opens
// the first Locker with a lock left) and for leaves (they fall by neighbours); such stacks
// keep a class of their own.
void AssignClasses(std::vector<StackInfo>& stacks) {
  std::map<std::vector<int64_t>, int> classes;
  std::vector<int64_t> sig;
  for (size_t i = 0; i < stacks.size(); ++i) {
    StackInfo& s = stacks[i];
    const bool placed = s.IsLocker() || s.leaves || !s.leafTargets.empty();
    sig.clear();
    if (placed) {
      sig = {-1, int64_t(i)};
    } else {
      // Hidden covers never change which blocks can be picked up once the solver knows
      // every colour, so a Hidden stack plays exactly as a Normal one.
      const TubeType kind = s.kind == TubeType::Hidden ? TubeType::Normal : s.kind;
      sig = {int64_t(kind), s.capacity, s.curtainColor, s.lockerFrame, s.layerless, s.LayerCount()};
      for (size_t L = 0; L < s.layers.size(); ++L) {
        const LayerInfo& l = s.layers[L];
        sig.push_back(l.required);
        if (L > 0) sig.insert(sig.end(), {int64_t(l.slots), l.count});
      }
    }
    auto [it, fresh] = classes.emplace(sig, int(classes.size()));
    s.symmetryClass = it->second;
  }
}

// Stacks that may end holding blocks: full of one colour, so two slots at least.
bool CanEndFull(const StackInfo& s) {
  switch (s.kind) {
    case TubeType::Storage:
    case TubeType::Spawner:
    case TubeType::SpecialColorToSpawner:
    case TubeType::Locker: return false;
    default: return s.capacity >= 2;
  }
}

// Every way to make `total` from stacks of the capacities in `pool` (counts by capacity).
void ShareOut(const std::vector<int>& caps, const ColorEnds::Way& pool, size_t at, int total, ColorEnds::Way& way,
              ColorEnds& out, size_t limit) {
  if (out.ways.size() > limit) return;
  if (total == 0) {
    out.ways.push_back(way);
    return;
  }
  if (at == caps.size()) return;
  const int cap = caps[at];
  for (int k = 0; k <= pool[size_t(cap)] && k * cap <= total; ++k) {
    way[size_t(cap)] = uint8_t(k);
    ShareOut(caps, pool, at + 1, total - k * cap, way, out, limit);
  }
  way[size_t(cap)] = 0;
}

void FillColorEnds(SolverBoard& board) {
  if (!board.singleLayers || board.hasLockers) return;
  ColorEnds::Way pool{};
  for (const StackInfo& s : board.stacks)
    if (CanEndFull(s)) ++pool[size_t(s.capacity)];
  std::vector<int> caps;
  for (int cap = 2; cap <= kMaxCapacity; ++cap)
    if (pool[size_t(cap)]) caps.push_back(cap);
  constexpr size_t kMostWays = 256;  // beyond this the plain count serves
  for (int color = 0; color < kColorCount; ++color) {
    if (board.colorTotals[color] == 0) continue;
    ColorEnds ends;
    ColorEnds::Way way{};
    ShareOut(caps, pool, 0, board.colorTotals[color], way, ends, kMostWays);
    if (ends.ways.size() > kMostWays) continue;
    ends.known = true;
    if (ends.ways.empty()) board.impossible = true;
    board.colorEnds[color] = std::move(ends);
  }
}

}  // namespace

std::optional<SolverBoard> SolverBoard::Build(const LevelData& level, const BoardSetup& setup, std::string* error) {
  std::optional<board::BoardInfo> info = board::BoardInfo::Build(level, setup, error);
  if (!info) return std::nullopt;
  for (size_t i = 0; i < info->stacks.size(); ++i)
    if (info->stacks[i].layerless) {
      if (error) *error = "stack " + std::to_string(i) + ": has no layers";
      return std::nullopt;
    }
  SolverBoard board;
  static_cast<board::BoardInfo&>(board) = std::move(*info);
  for (StackInfo& s : board.stacks) FillLaterLayerFacts(s);
  AssignClasses(board.stacks);
  FillColorEnds(board);
  return board;
}

}  // namespace solver
