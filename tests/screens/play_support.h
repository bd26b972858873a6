#pragma once
// Playing the board on screen as a player does, for the tests of whole runs: taps stack by
// stack, waiting for every move to come to rest, and the solver's moves for a level's board.
#include <gtest/gtest.h>

#include "board/ball.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "support/harness.h"
#include "tools/solver/solver.h"

namespace play_support {

inline bool BoardBusy(const GameManager& gm) {
  if (gm.isMoving) return true;
  for (const Tube* t : gm.tubes) {
    if (t->isTransitionLayering || t->isBackingLayer) return true;
    for (const auto& layer : t->ballLayers)
      for (const Ball* b : layer.ballsInTube)
        if (b && b->IsFlying()) return true;
  }
  return false;
}

inline void Settle(testing_support::Harness& h) {
  for (int i = 0; i < 600 && BoardBusy(*GameManager::Instance); ++i) h.Frames(1);
  EXPECT_FALSE(BoardBusy(*GameManager::Instance)) << "the board never came to rest";
}

// Taps stack `from`, then stack `to`, and lets the move play out.
inline void Play(testing_support::Harness& h, int from, int to) {
  ASSERT_TRUE(h.TapTube(from));
  h.Frames(1);
  ASSERT_TRUE(h.TapTube(to));
  h.Frames(1);
  Settle(h);
}

// Waits until the board takes taps (banners and introductions gone), then plays the
// solver's moves for the board as the level file has it.
inline void SolveAndTap(testing_support::Harness& h) {
  GameManager& gm = *GameManager::Instance;
  for (int i = 0; i < 600 && !gm.AcceptsTaps(); ++i) h.Frames(1);
  ASSERT_TRUE(gm.AcceptsTaps());
  solver::BoardSetup setup;
  for (Tube* t : gm.tubes) setup.stackHeights.push_back(t->WorldPosition().y);
  std::string why;
  auto board = solver::SolverBoard::Build(gm.levelData, setup, &why);
  ASSERT_TRUE(board) << why;
  const solver::SolveResult r = solver::Solve(*board, {});
  ASSERT_EQ(r.status, solver::SolveStatus::Solved);
  for (const solver::SolverMove& m : r.moves) {
    ASSERT_FALSE(m.IsKey());
    Play(h, m.from, m.to);
  }
}

}  // namespace play_support
