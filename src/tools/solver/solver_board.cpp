#include "tools/solver/solver_board.h"

namespace solver {
namespace {

// Stacks that may end holding blocks: full of one colour, so two slots at least.
bool CanEndFull(const StackSpec& s) {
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
  for (const StackSpec& s : board.stacks)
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
  std::optional<board::BoardSpec> spec = board::BoardSpec::Build(level, setup, error);
  if (!spec) return std::nullopt;
  for (size_t i = 0; i < spec->stacks.size(); ++i)
    if (spec->stacks[i].layerless) {
      if (error) *error = "stack " + std::to_string(i) + ": has no layers";
      return std::nullopt;
    }
  SolverBoard board;
  static_cast<board::BoardSpec&>(board) = std::move(*spec);
  FillColorEnds(board);
  return board;
}

}  // namespace solver
