// The studio's proof: the verdict of a board, agreeing with the solver the tools use, and
// the worker that runs it, stopped by the next edit and never outliving its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "board/level/level_file.h"
#include "screens/studio/studio_proof.h"
#include "tools/solver/position_settle.h"

namespace {

using studio::ProofVerdict;

// The path climbs two directories from TINDLE_FIXTURES, a macro the build has to define, so moving
// either directory breaks every test that calls Read.
const std::filesystem::path kLevels = std::filesystem::path(TINDLE_FIXTURES) / ".." / ".." / "assets" / "datagame" / "Levels";

// A failed read is a non-fatal failure and gives back an empty level, so the calling test carries
// on and may fail again further down.
LevelData Read(const std::string& name) {
  std::string error;
  auto level = ReadLevelFile(kLevels / name, &error);
  EXPECT_TRUE(level) << error;
  return level.value_or(LevelData{});
}

// The ids become the tube's single layer. An empty list still adds that layer, so an empty tube
// has one layer with nothing in it rather than no layers.
TubeData Normal(std::vector<int32_t> ids, int32_t capacity = 2) {
  TubeData t;
  t.maxBallCapacity = capacity;
  t.layers.push_back({std::move(ids)});
  return t;
}

// A big mixed board: tens of thousands of states, far more work than a small one.
LevelData Busy() {
  std::vector<int32_t> blocks;
  // Twelve colours of ten blocks fill twelve tubes of ten exactly, so each colour has just enough
  // blocks for one full tube.
  for (int c = 0; c < 12; ++c) blocks.insert(blocks.end(), 10, c);
  // The fixed seed keeps the board the same from run to run.
  std::mt19937 rng(7);
  std::shuffle(blocks.begin(), blocks.end(), rng);
  LevelData level{200, {}};
  // The inner braces hold two iterators and build a vector from that range: tube 3 takes blocks 30
  // to 39.
  for (size_t i = 0; i < 12; ++i) level.tubes.push_back(Normal({blocks.begin() + 10 * i, blocks.begin() + 10 * (i + 1)}, 10));
  level.tubes.push_back(Normal({}, 10));
  level.tubes.push_back(Normal({}, 10));
  return level;
}

TEST(StudioProof, BuiltInBoardsGetTheSolversShortestAndAClass) {
  for (const char* name : {"Level_5.json", "Level_40.json", "Level_120.json"}) {
    const LevelData level = Read(name);
    std::string why;
    const auto board = solver::BoardOfLevel(level, level.levelNumber, &why);
    ASSERT_TRUE(board) << why;
    solver::SolveOptions options;
    // Without this the solver could return a longer solution, and the move counts below could not
    // be compared.
    options.shortest = true;
    const solver::SolveResult solved = solver::Solve(*board, options);
    ASSERT_EQ(solved.status, solver::SolveStatus::Solved) << name;

    const ProofVerdict v = studio::ProveLevel(level, nullptr);
    ASSERT_EQ(v.kind, ProofVerdict::Kind::Solvable) << name << ": " << v.reason;
    // Only the lengths are compared, because a board can have several different shortest
    // solutions.
    EXPECT_EQ(v.moves, int32_t(solved.moves.size())) << name;
    EXPECT_EQ(v.solution.size(), size_t(v.moves)) << name;
    EXPECT_TRUE(v.shortest) << name;
    EXPECT_GT(v.states, 0u) << name;
    EXPECT_TRUE(v.difficulty == "easy" || v.difficulty == "normal" || v.difficulty == "hard") << v.difficulty;
    EXPECT_NE(studio::VerdictText(v).find(std::to_string(v.moves) + " moves"), std::string::npos);
  }
}

TEST(StudioProof, TheVerdictsABoardCanGet) {
  LevelData stuck{1, {Normal({0, 1}), Normal({1, 0})}};  // full stacks, no room to move
  const ProofVerdict none = studio::ProveLevel(stuck, nullptr);
  EXPECT_EQ(none.kind, ProofVerdict::Kind::NoSolution);
  EXPECT_STREQ(studio::VerdictKindName(none.kind), "no solution");

  // A ball in a tube of capacity 0 is refused before any search, and the reason has to name the
  // field with its value.
  LevelData badCapacity{1, {Normal({0}, 0), Normal({})}};
  const ProofVerdict invalid = studio::ProveLevel(badCapacity, nullptr);
  EXPECT_EQ(invalid.kind, ProofVerdict::Kind::Invalid);
  EXPECT_NE(invalid.reason.find("maxBallCapacity 0"), std::string::npos) << invalid.reason;

  // One full tube of a single colour and one empty tube leave nothing to solve; that counts as
  // Invalid, not as Solvable in 0 moves.
  LevelData sorted{1, {Normal({0, 0}), Normal({})}};
  EXPECT_EQ(studio::ProveLevel(sorted, nullptr).kind, ProofVerdict::Kind::Invalid);

  // The flag is up before the proof starts. A stopped search has proved nothing, so the verdict
  // must be Unknown and not NoSolution.
  std::atomic<bool> stop{true};
  const ProofVerdict stopped = studio::ProveLevel(Busy(), &stop);
  EXPECT_EQ(stopped.kind, ProofVerdict::Kind::Unknown);
  EXPECT_EQ(stopped.reason, "stopped");
}

TEST(StudioProof, TheLastProofStartedIsTheOneWhoseVerdictComesLast) {
  std::mutex lock;
  std::vector<uint64_t> delivered;
  // The callback may run on the worker's thread, so the list it shares with the test is guarded by
  // the mutex.
  auto done = [&](uint64_t revision, ProofVerdict v) {
    std::lock_guard guard(lock);
    delivered.push_back(revision);
    EXPECT_NE(v.kind, ProofVerdict::Kind::Pending);
  };
  // Declared after the mutex, the list and the callback, the runner is destroyed before them, so a
  // late verdict never touches dead locals.
  studio::ProofRunner runner;
  // Odd revisions are the big board and even ones a small level, so quick proofs follow slow ones.
  // Revisions 1 to 4 may be delivered or dropped; the checks below only ask that the order holds
  // and that 5 comes once, at the end.
  for (uint64_t revision = 1; revision <= 5; ++revision) runner.Start(revision % 2 ? Busy() : Read("Level_5.json"), revision, done);
  runner.WaitIdle();
  std::lock_guard guard(lock);
  ASSERT_FALSE(delivered.empty());
  EXPECT_EQ(delivered.back(), 5u);
  EXPECT_EQ(std::count(delivered.begin(), delivered.end(), 5u), 1);
  EXPECT_TRUE(std::is_sorted(delivered.begin(), delivered.end()));
}

TEST(StudioProof, NothingRunsOnAfterTheRunnerIsGone) {
  // The counter lives outside the runner's scope, so a callback that came too late would still be
  // counted.
  std::atomic<int> calls{0};
  {
    studio::ProofRunner runner;
    runner.Start(Busy(), 1, [&](uint64_t, ProofVerdict) { ++calls; });
  }  // stopped and joined here
  const int atEnd = calls.load();
  // Either result is right: the stop can cut the proof off before its verdict, or the verdict may
  // already have been delivered.
  EXPECT_LE(atEnd, 1);
  // The pause gives a worker that had outlived the runner time to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(calls.load(), atEnd);
}

}  // namespace
