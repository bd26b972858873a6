// Moves and best: the game screen counts the moves made (Back takes none back), the victory
// says "Moves N · Best M" with its stars, and the result is kept in the stats file.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/level/best_moves.h"
#include "data/level_stats.h"
#include "framework/ui_kit.h"
#include "screens/game/popup_victory.h"
#include "screens/game/replay_files.h"
#include "screens/game_fixture.h"
#include "screens/play_support.h"

namespace game_test {
namespace {

class MovesBest : public GameTest {
 protected:
  // A shortest solution of the board on screen.
  std::vector<solver::SolverMove> Shortest() {
    for (int i = 0; i < 600 && !Gm().AcceptsTaps(); ++i) h->Frames(1);
    EXPECT_TRUE(Gm().AcceptsTaps());
    solver::BoardSetup setup;
    for (Tube* t : Gm().tubes) setup.stackHeights.push_back(t->WorldPosition().y);
    auto board = solver::SolverBoard::Build(Gm().levelData, setup, nullptr);
    EXPECT_TRUE(board);
    if (!board) return {};
    solver::SolveOptions options;
    options.shortest = true;
    const solver::SolveResult r = solver::Solve(*board, options);
    EXPECT_TRUE(r.shortest);
    return r.moves;
  }
  void PlayAll(const std::vector<solver::SolverMove>& moves) {
    for (const solver::SolverMove& m : moves) play_support::Play(*h, m.from, m.to);
  }
  PopupVictory* AwaitVictory() {
    for (int i = 0; i < 300 && !Shown<PopupVictory>(); ++i) h->Frames(1);
    return Shown<PopupVictory>();
  }
  int GoldStars(const PopupVictory& p) {
    int n = 0;
    for (int i = 1; i <= 3; ++i) {
      auto* star = dynamic_cast<engine::Image*>(p.frame->Find("Star" + std::to_string(i)));
      n += star && star->art && star->art->parts[0].fill == ui_kit::palette::kGold ? 1 : 0;
    }
    return n;
  }
  static constexpr int32_t kLevel = 13;  // level 14: a plain board, no lesson or banner
};

TEST_F(MovesBest, ShortestPlayEarnsThreeStarsAndIsKept) {
  StartAt(kLevel);
  EXPECT_EQ(Scr().txtMoves->text, "Moves 0");
  const std::vector<solver::SolverMove> moves = Shortest();
  ASSERT_FALSE(moves.empty());
  const auto best = best_moves::Shipped().at("Level_14").moves;
  ASSERT_EQ(int32_t(moves.size()), best) << "the shipped best is the solver's shortest";

  PlayAll(moves);
  EXPECT_EQ(Gm().movesMade, best);
  PopupVictory* victory = AwaitVictory();
  ASSERT_TRUE(victory);
  const std::string n = std::to_string(best);
  EXPECT_EQ(victory->txtResult->text, "Moves " + n + " · Best " + n);
  EXPECT_EQ(GoldStars(*victory), 3);
  ASSERT_TRUE(Gm().wonLevel);
  EXPECT_TRUE(Gm().wonLevel->newRecord);

  // Kept in a file of its own; the save file's text is untouched by it.
  LevelStats kept(h->DataDir() / "level_stats.json");
  ASSERT_TRUE(kept.Result(kLevel + 1));
  EXPECT_EQ(kept.Result(kLevel + 1)->moves, best);
  EXPECT_EQ(kept.Result(kLevel + 1)->stars, 3);
  EXPECT_EQ(store->BuildSaveText().find("moves"), std::string::npos);
}

TEST_F(MovesBest, BackTakesNoMoveBackAndAnExtraMoveCostsAStar) {
  StartAt(kLevel);
  const std::vector<solver::SolverMove> moves = Shortest();
  ASSERT_GE(moves.size(), 4u) << "one extra move stays within a quarter more";
  // A pour, undone: two moves' worth of play, one move counted, none taken back.
  play_support::Play(*h, moves[0].from, moves[0].to);
  EXPECT_EQ(Scr().txtMoves->text, "Moves 1");
  ASSERT_TRUE(Gm().UndoLastMove());
  play_support::Settle(*h);
  EXPECT_EQ(Gm().movesMade, 1);
  EXPECT_EQ(Scr().txtMoves->text, "Moves 1");

  PlayAll(moves);
  PopupVictory* victory = AwaitVictory();
  ASSERT_TRUE(victory);
  const int32_t n = int32_t(moves.size()) + 1;
  EXPECT_EQ(victory->txtResult->text, "Moves " + std::to_string(n) + " · Best " + std::to_string(moves.size()));
  EXPECT_EQ(GoldStars(*victory), 2);
  EXPECT_EQ(LevelStats::Get().Result(kLevel + 1)->stars, 2);
}

TEST_F(MovesBest, AKeyUseCountsAsAMoveAndAFailedOneDoesNot) {
  StartAt(44);  // level 45: a Locker, after the Key lesson
  for (int i = 0; i < 600 && !Gm().AcceptsTaps(); ++i) h->Frames(1);
  const int32_t locks = [&] {
    int32_t n = 0;
    while (Gm().FindLockerAndOpen()) ++n;
    return n;
  }();
  ASSERT_GT(locks, 0);
  EXPECT_EQ(Gm().movesMade, locks) << "one move per lock opened, none for the try that found no lock";
  EXPECT_EQ(Scr().txtMoves->text, "Moves " + std::to_string(locks));
}

TEST_F(MovesBest, AMultiStageLevelCountsOnOverItsBoardsAgainstTheSumOfTheirBests) {
  StartAt(25);  // level 26: three boards
  const BestMovesTable& table = best_moves::Shipped();
  const int32_t sum = table.at("Level_26").moves + table.at("Level_26a").moves + table.at("Level_26b").moves;
  const std::vector<solver::SolverMove> first = Shortest();
  ASSERT_FALSE(first.empty());
  play_support::Play(*h, first[0].from, first[0].to);
  WinBoard(0.6);  // the rest of the first board, and the second, as the T key wins them
  h->RunFor(1.2);
  EXPECT_EQ(Gm().mStage, 1);
  EXPECT_EQ(Gm().movesMade, 1) << "the count runs on into the next board";
  WinBoard(0.6);
  h->RunFor(1.2);
  WinBoard();
  ASSERT_TRUE(Gm().wonLevel);
  EXPECT_EQ(Gm().wonLevel->best, sum);
  EXPECT_EQ(Gm().wonLevel->moves, 1);
  // Two boards the key won: one move says nothing of how the level plays.
  EXPECT_FALSE(Gm().wonLevel->earned);
  EXPECT_EQ(Gm().wonLevel->stars, 0);
  EXPECT_FALSE(LevelStats::Get().Result(26)) << "a designer's win was kept as the player's best";
}

TEST_F(MovesBest, TheDesignersKeyWinKeepsNothingAndShowsNoStars) {
  StartAt(kLevel);
  WorldMessenger::Instance()->developmentBuild = true;
  const std::vector<solver::SolverMove> moves = Shortest();
  ASSERT_FALSE(moves.empty());
  play_support::Play(*h, moves[0].from, moves[0].to);
  const int32_t gold = User().mGold;
  h->PressKey(engine::KeyShift | 't');
  PopupVictory* victory = AwaitVictory();
  ASSERT_TRUE(victory);
  ASSERT_TRUE(Gm().wonLevel);
  EXPECT_FALSE(Gm().wonLevel->earned);
  EXPECT_FALSE(victory->frame->Find("Stars")->ActiveSelf()) << "stars shown that were not earned";
  EXPECT_EQ(victory->txtResult->text, "Won with the designers' key: nothing kept");
  EXPECT_FALSE(LevelStats::Get().Result(kLevel + 1));
  EXPECT_FALSE(std::filesystem::exists(h->DataDir() / "level_stats.json"));
  EXPECT_FALSE(std::filesystem::exists(replay_files::PathOf("Level_14")));
  // The designers' way through the levels still pays and goes on, as before.
  EXPECT_EQ(User().mGold, gold + PopupVictory::kVictoryGold);
  EXPECT_EQ(User().mLevel, kLevel + 1);
}

TEST_F(MovesBest, WithOnlyTheLastStagePlayedTheBestIsThatBoardsAlone) {
  StartAt(25, R"({"play_stack":1})");
  WinBoard();
  ASSERT_TRUE(Gm().wonLevel);
  EXPECT_EQ(Gm().wonLevel->best, best_moves::Shipped().at("Level_26b").moves);
}

}  // namespace
}  // namespace game_test
