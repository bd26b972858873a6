// The best-moves table shipped with the levels: its text form, the sum over a level's boards,
// a level text changed since the table was made, and the shipped table against the solver
// for a sample of levels (validate checks every level; this keeps the test run short).
#include <gtest/gtest.h>

#include <sstream>

#include "board/level/best_moves.h"
#include "board/level/config_list.h"
#include "engine/files.h"
#include "engine/log.h"
#include "hub/world_messenger.h"
#include "support/harness.h"
#include "tools/validate/best_moves_check.h"
#include "tools/validate_command.h"

namespace {

// Sends a three-board table through its text form and then asks for sums. A level's best is the
// total over the boards passed in, and it exists only if each of them is in the table under the
// digest of the same text; an empty list has no best either.
TEST(BestMoves, TheTableReadsBackAndSumsALevelsBoardsOfTheSameText) {
  const BestMovesTable table = {{"Level_26", {10, true, best_moves::Digest("main")}},
                                {"Level_26a", {12, true, best_moves::Digest("stage a")}},
                                {"Level_26b", {9, false, best_moves::Digest("stage b")}}};
  std::string why;
  auto back = best_moves::Parse(best_moves::Write(table), &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->size(), 3u);
  EXPECT_EQ(back->at("Level_26b").moves, 9);
  EXPECT_FALSE(back->at("Level_26b").shortest);
  EXPECT_EQ(back->at("Level_26a").digest, best_moves::Digest("stage a"));

  // 10 + 12 + 9 = 31. The entry not marked as shortest counts like the others.
  EXPECT_EQ(best_moves::BestOf(*back, {{"Level_26", "main"}, {"Level_26a", "stage a"}, {"Level_26b", "stage b"}}), 31);
  EXPECT_EQ(best_moves::BestOf(*back, {{"Level_26b", "stage b"}}), 9) << "only the last stage played";
  EXPECT_FALSE(best_moves::BestOf(*back, {{"Level_26", "a downloaded board"}})) << "another text has no known best";
  EXPECT_FALSE(best_moves::BestOf(*back, {{"Level_27", "main"}}));
  EXPECT_FALSE(best_moves::BestOf(*back, {}));

  // Each text breaks a different rule: the top level is an array, the moves are 0, the digest is
  // malformed, or the format name is another one.
  for (const char* bad : {"[]", R"({"format":"tindle-best-moves","version":1,"boards":{"L":{"moves":0,"digest":"0000000000000000"}}})",
                          R"({"format":"tindle-best-moves","version":1,"boards":{"L":{"moves":3,"digest":"xyz"}}})",
                          R"({"format":"other","version":1,"boards":{}})"})
    EXPECT_FALSE(best_moves::Parse(bad, &why)) << bad;
}

// The comparison runs from the proven table to the other one, so equal tables give no message and
// each differing board gives one.
TEST(BestMoves, AStaleTableIsToldApartBoardByBoard) {
  const BestMovesTable proven = {{"Level_1", {5, true, 1}}, {"Level_2", {7, true, 2}}, {"Level_3", {9, true, 3}}};
  BestMovesTable table = proven;
  EXPECT_TRUE(StaleBestMoves(proven, table).empty());
  // Three ways to be stale, one per board: a wrong move count, a digest of another text, and a
  // missing entry. The indexes used below rely on the messages coming in the order of the board
  // names.
  table["Level_1"].moves = 6;
  table["Level_2"].digest = 99;
  table.erase("Level_3");
  table["Level_4"] = {4, true, 4};  // a level the run did not check is not its business
  const std::vector<std::string> stale = StaleBestMoves(proven, table);
  ASSERT_EQ(stale.size(), 3u);
  EXPECT_NE(stale[0].find("says 6 moves, the solver finds 5"), std::string::npos) << stale[0];
  EXPECT_NE(stale[1].find("Level_2 changed"), std::string::npos) << stale[1];
  EXPECT_NE(stale[2].find("Level_3 is not in"), std::string::npos) << stale[2];
}

// Solves the sampled levels afresh, turns the report into a table and compares that with the
// shipped one. Each difference becomes a failure of its own, so one run names all the stale boards
// in the sample.
TEST(BestMoves, TheShippedTableIsWhatTheSolverProvesForASampleOfLevels) {
  engine::LogCapture quiet;  // the layout's choices
  const std::vector<int32_t> kinds = ParseConfigList(WorldMessenger::kDefaultConfigLevels);
  ValidationReport report;
  // Lessons, a multi-stage level, every mechanic's first level, hard levels, the last one.
  for (int32_t index : {0, 2, 4, 11, 25, 31, 77, 163, 209, 212, 251, 349}) {
    // Indexes count from 0, so 349 is reported as level 350. An index past the end of the kinds
    // list is treated as a normal level.
    const int32_t kind = index < int32_t(kinds.size()) ? kinds[size_t(index)] : WorldMessenger::CFG_LEVEL_NORMAL;
    report.levels.push_back(CheckLevel(index, kind, false, BuiltInLevelText, JudgeBoard));
    // Stops here because an unsolved board has no proven count to compare.
    ASSERT_TRUE(report.levels.back().AllSolved()) << "level " << index + 1;
  }
  const BestMovesTable proven = TableFromReport(report, BuiltInLevelText);
  // Twelve levels are sampled but the table is keyed by board, so a level with stages adds more
  // than one entry.
  EXPECT_GE(proven.size(), 14u) << "stages are in the table too";
  ASSERT_FALSE(best_moves::Shipped().empty()) << "the table is built into the game";
  for (const std::string& s : StaleBestMoves(proven, best_moves::Shipped())) ADD_FAILURE() << s;
}

// Runs the command twice on a table file of its own: first with the shipped table unchanged, which
// must pass with code 0, then with one count raised by a single move, which must give code 1 and a
// message that tells the user how to rebuild the table.
TEST(BestMoves, ValidateFailsOnAStaleTable) {
  testing_support::TempDir dir;
  const auto file = dir.Path() / "best_moves.json";
  auto validate = [&](std::string* output) {
    std::ostringstream out, err;
    const int code = RunValidateCommand({"--levels", "4", "--jobs", "1", "--best-moves", file.string()}, out, err);
    *output = out.str() + err.str();
    return code;
  };
  std::string output;
  BestMovesTable table = best_moves::Shipped();
  ASSERT_TRUE(engine::WriteFileAtomic(file, best_moves::Write(table), nullptr));
  EXPECT_EQ(validate(&output), 0) << output;
  // Uses at() so that a missing Level_3 throws; operator[] would quietly add an entry and change
  // what is being tested.
  table.at("Level_3").moves += 1;
  ASSERT_TRUE(engine::WriteFileAtomic(file, best_moves::Write(table), nullptr));
  EXPECT_EQ(validate(&output), 1);
  EXPECT_NE(output.find("Level_3: the best-moves table says"), std::string::npos) << output;
  EXPECT_NE(output.find("run tindle-tools best-moves"), std::string::npos) << output;
}

}  // namespace
