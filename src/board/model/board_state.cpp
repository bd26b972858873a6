/*
 * Makes the starting position by copying each stack's first layer into its cell. It reads
 * layers[0] unchecked, relying on Build to give every stack one.
 */
#include "board/model/board_state.h"

namespace board {

Board Board::Initial(const BoardInfo& info) {
  Board s;
  s.cells.resize(info.stacks.size());
  for (size_t i = 0; i < info.stacks.size(); ++i) {
    const StackInfo& stackInfo = info.stacks[i];
    StackCell& c = s.cells[i];
    c.slots = stackInfo.layers[0].slots;
    c.count = stackInfo.layers[0].count;
    c.covered = stackInfo.layers[0].covered;
    // One lock per slot; a capacity of at most 16 fits the byte.
    c.locks = stackInfo.IsLocker() ? uint8_t(stackInfo.capacity) : 0;
    if (stackInfo.kind == TubeType::Curtain) c.flags |= StackCell::kCurtainShown;
    if (stackInfo.leaves) c.flags |= StackCell::kLeavesShown;
  }
  return s;
}

}  // namespace board
