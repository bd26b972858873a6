#pragma once
// The moves worth trying from a board: every pair of taps that carries blocks, and a key
// use while keys and locks are left. Of empty stacks that are interchangeable and alike
// only the first is tried as a destination: the others lead to the same board up to the
// order of stacks.
#include <vector>

#include "tools/solver/solver_state.h"

namespace solver {

struct MoveGenerator {
  const Rules& rules;
  int keysAllowed = 0;
  int locksAtStart = 0;

  MoveGenerator(const Rules& r, int keys);

  void Generate(const SolverState& s, std::vector<SolverMove>* out) const;
  // How many moves Generate gives (`scratch` may be used on the way).
  int Count(const SolverState& s, std::vector<SolverMove>* scratch) const;
  int KeysUsed(const SolverState& s) const { return locksAtStart - rules.LocksLeft(s); }

 private:
  void GeneratePlain(const SolverState& s, std::vector<SolverMove>* out) const;
  // Per stack, for the plain path: capacity and symmetry class, read without the stack's
  // whole description.
  int8_t capacity_[kMaxStacks] = {};
  uint8_t class_[kMaxStacks] = {};
};

// The moves of boards one move away from a board of plain stacks, counted from that
// board's figures and the stacks the move changed, without reading the other stacks again:
// per colour, the stacks whose top run can be picked up and the stacks with room on it,
// and the kinds of empty stack there are.
class PlainMoveCounter {
 public:
  void Reset(const SolverBoard& board, const SolverState& s);
  int Count() const;
  // The count for `child`, which differs from the board of the last Reset in `changed`.
  int CountAfter(const SolverBoard& board, const SolverState& parent, const SolverState& child, uint64_t changed);

 private:
  struct Figures {
    int pick[kColorCount] = {};  // stacks whose top run of the colour can be picked up
    int take[kColorCount] = {};  // stacks with room on a top of the colour
    int pickers = 0;
    int pickersWithRoom = 0;     // they would take their own run: no move
    int emptyKinds = 0;          // classes with an empty stack
  };
  void Add(const SolverBoard& board, const StackCell& c, int i, int sign, Figures& f);
  static int CountOf(const Figures& f);

  Figures figures_;
  int emptyOfClass_[kMaxStacks] = {};
};

// Plays one move (taps or a key) on `s`. A move that says how many blocks it carries is
// taken as the generator found it, on the state it was found for.
MoveOutcome PlayMove(const Rules& rules, SolverState& s, SolverMove& move);

}  // namespace solver
