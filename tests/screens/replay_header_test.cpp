// A kept replay's first line says the board was won in as many moves as the game counted:
// an undo and the Hidden booster are in the file but are not moves.
#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/platform.h"
#include "screens/game/replay_files.h"
#include "support/harness.h"

namespace {

TEST(ReplayHeader, CountsMovesAsTheGameDoes) {
  testing_support::TempDir dir;
  engine::Platform::SetDataFolder(dir.Path());
  using board::Move;
  const std::vector<Move> moves = {Move::Hidden(), Move::Pour(0, 1), Move::Pour(1, 2), Move::Undo(),
                                   Move::Pour(0, 2), Move::Key(),    Move::Pour(3, 0)};
  EXPECT_EQ(replay_files::CountedMoves(moves), 5);
  ASSERT_TRUE(replay_files::SaveWon("Level_9", moves));
  const std::string text = engine::ReadFile(replay_files::PathOf("Level_9")).value_or("");
  EXPECT_EQ(text.substr(0, text.find('\n')), "# Level_9 won in 5 moves") << text;
  EXPECT_NE(text.find("undo"), std::string::npos) << "the undo is still in the file";
  engine::Platform::SetDataFolder({});
}

}  // namespace
