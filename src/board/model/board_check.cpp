#include "board/model/board_check.h"

namespace board {
namespace {

// The first layer before `layer` that a player can leave empty while `layer` waits, or -1.
// Normal, Hidden and Storage stacks come up to a later layer only by sorting the one
// before it, which can as well be emptied (a Storage never comes up at all); Spawners and
// SpecialColorToSpawner stacks bring up their next layer when the current one is emptied,
// so only a layer that is empty from the start stops them.
int EmptiedBefore(const TubeData& t, size_t layer) {
  switch (t.Type()) {
    case TubeType::Normal:
    case TubeType::Hidden:
    case TubeType::Storage: return 0;
    case TubeType::Spawner:
    case TubeType::SpecialColorToSpawner:
      for (size_t L = 0; L < layer; ++L)
        if (t.layers[L].ballIds.empty()) return int(L);
      return -1;
    default: return -1;
  }
}

}  // namespace

bool CheckLayersPlayable(const LevelData& level, std::vector<std::string>* problems) {
  const size_t before = problems->size();
  for (size_t i = 0; i < level.tubes.size(); ++i) {
    const TubeData& t = level.tubes[i];
    for (size_t L = 1; L < t.layers.size(); ++L) {
      if (t.layers[L].ballIds.empty()) continue;
      const int empty = EmptiedBefore(t, L);
      if (empty < 0) continue;
      problems->push_back("stack " + std::to_string(i) + ": layer " + std::to_string(L) + " of a " +
                          TubeTypeName(t.Type()) + " stack holds blocks a player can leave behind (layer " +
                          std::to_string(empty) + " can be empty while they wait)");
      break;
    }
  }
  return problems->size() == before;
}

}  // namespace board
