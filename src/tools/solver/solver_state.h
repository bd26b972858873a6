#pragma once
// The solver plays by the board model's rules (board/model/rules.h) on its position value.
// Hidden covers are kept in the position but not in the solver's state key (state_key.h):
// without the Hidden booster, which the solver never uses, a covered block never lies right
// under an uncovered block of its own colour (covers come off from the top down, a whole
// run at a time), so covers never change what a pick-up takes and two positions that
// differ only by covers play alike. A player who taps again before an uncovered block's
// cover has faded (a quarter of a second) gets less.
#include <cstdint>
#include <vector>

#include "board/model/rules.h"
#include "tools/solver/solver_board.h"

namespace solver {

using StackCell = board::StackCell;
using SolverState = board::Board;
using Acceptance = board::Acceptance;
using MoveOutcome = board::MoveOutcome;

// One step of a solution. `from` < 0 is a key use.
struct SolverMove {
  int8_t from = -1;
  int8_t to = -1;
  uint8_t blocks = 0;  // how many blocks the move carries (filled in by ApplyMove)
  int8_t color = -1;   // their colour (game id)

  bool IsKey() const { return from < 0; }
  bool operator==(const SolverMove&) const = default;
};

// The model's rules on the solver's board.
class Rules : public board::Rules {
 public:
  explicit Rules(const SolverBoard& board) : board::Rules(board), board_(board) {}

  const SolverBoard& Board() const { return board_; }

 private:
  const SolverBoard& board_;
};

}  // namespace solver
