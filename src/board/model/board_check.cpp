#include "board/model/board_check.h"

#include "board/model/rules.h"

namespace board {

// Asked of the rules themselves: layer K of a stack can be left empty when it starts empty
// or when a move can empty it without the next layer coming up; if the stack then reads
// complete, the blocks of a later layer would be left behind.
bool CheckLayersPlayable(const LevelData& level, std::vector<std::string>* problems) {
  const size_t before = problems->size();
  const std::optional<BoardInfo> info = BoardInfo::Build(level, {}, nullptr);
  if (!info) return true;  // the level check names what keeps the board from being built
  const Rules rules(*info);
  Board s = Board::Initial(*info);
  for (int i = 0; i < info->StackCount(); ++i) {
    const StackInfo& stack = info->stacks[size_t(i)];
    StackCell& cell = s.cells[size_t(i)];
    const StackCell start = cell;
    for (int K = 0; K + 1 < stack.LayerCount() && stack.BlocksAfter(K); ++K) {
      if (stack.layers[size_t(K)].count > 0 && EmptiesToNextLayer(stack.kind)) continue;
      cell.layer = uint8_t(K);
      cell.slots = 0;
      cell.count = 0;
      cell.covered = 0;
      if (!rules.StackComplete(s, i)) continue;
      int L = K + 1;
      while (stack.layers[size_t(L)].count == 0) ++L;
      problems->push_back("stack " + std::to_string(i) + ": layer " + std::to_string(L) + " of a " +
                          TubeTypeName(stack.kind) + " stack holds blocks a player can leave behind (layer " +
                          std::to_string(K) + " can be empty while they wait)");
      break;
    }
    cell = start;
  }
  return problems->size() == before;
}

}  // namespace board
