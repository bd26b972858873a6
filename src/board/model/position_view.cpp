/*
 * Picks the marker for one stack: the two full-stack cases are settled first, and for the rest
 * Movable decides, any block that would pour giving Can.
 */
#include "board/model/position_view.h"

#include "board/model/packed_layer.h"

namespace board {

DropMarker PositionView::Marker(const Selection& held, int i) const {
  const StackCell& cell = position_.cells[size_t(i)];
  const StackInfo& stack = rules_.Info().stacks[size_t(i)];
  const bool full = cell.count >= rules_.Capacity(cell, stack);
  // Capacity leaves out locked slots: a Locker of 4 with 2 locks is full at 2 blocks.
  if (full && stack.IsLocker()) return DropMarker::CannotKeepCan;
  if (full && cell.count > 0 && packed::Top(cell.slots, cell.count) == held.color) return DropMarker::Unchanged;
  const bool pours = rules_.Movable(position_, held.from, held.count, held.color, i) > 0;
  return pours ? DropMarker::Can : DropMarker::Cannot;
}

}  // namespace board
