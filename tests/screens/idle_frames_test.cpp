// A game nobody touches draws nothing: an idle minute on the board, on the map and under a
// popup presents no frame, in the game program itself (the headless run counts the frames a
// window would present).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "home_fixture.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(TINDLE_BINARY_DIR) / "tindle";
const std::filesystem::path kLevel = std::filesystem::path(TINDLE_SOURCE_DIR) / "assets/datagame/Levels/Level_325.json";

// Frames presented at each dump of the run.
std::vector<int64_t> Presented(const std::filesystem::path& dir, std::vector<std::string> args, const std::string& script) {
  const auto file = dir / "script.txt";
  EXPECT_TRUE(engine::WriteFileAtomic(file, script, nullptr));
  std::vector<std::string> command{kGame.string(), "--headless", "--now", std::to_string(home_testing::kDayStart + 100), "--script", file.string()};
  command.insert(command.end(), args.begin(), args.end());
  const testing_support::ProgramRun run = testing_support::RunProgram(dir, command);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<int64_t> counts;
  size_t start = 0;
  for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
    const auto dump = nlohmann::json::parse(run.out.substr(start, end - start), nullptr, false);
    if (dump.is_object() && dump.contains("frames")) counts.push_back(dump["frames"].value("presented", int64_t(-1)));
  }
  return counts;
}

TEST(IdleFrames, AnIdleMinuteOnTheBoardTheMapAndAPopupPresentsNothing) {
  if (!std::filesystem::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
  testing_support::TempDir dir;
  const auto data = dir.Path() / "data";
  std::filesystem::create_directory(data);
  ASSERT_TRUE(engine::WriteFileAtomic(data / "desktop_adverts.json", R"({"available": false})", nullptr));

  // The board of a level, once its banner has gone.
  std::vector<int64_t> board =
      Presented(dir.Path(), {"--data-dir", data.string(), "--level-file", kLevel.string()}, "wait 6\ndump\nwait 60\ndump\n");
  ASSERT_EQ(board.size(), 2u);
  EXPECT_GT(board[0], 10) << "the board coming up is drawn";
  EXPECT_EQ(board[1], board[0]) << "a still board";

  // A returning player's map, then the lives popup over it.
  const auto returning = dir.Path() / "returning";
  std::filesystem::create_directory(returning);
  ASSERT_TRUE(engine::WriteFileAtomic(returning / "desktop_adverts.json", R"({"available": false})", nullptr));
  ASSERT_TRUE(engine::WriteFileAtomic(returning / "userdata.dat", home_testing::SaveText({.level = 11, .lives = 2}), nullptr));
  std::vector<int64_t> map =
      Presented(dir.Path(), {"--data-dir", returning.string()},
                "wait 1\nbutton btnAccept\nwait 5\ndump\nwait 60\ndump\nbutton btnLives\nwait 3\ndump\nwait 60\ndump\n");
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map[1], map[0]) << "a still map";
  EXPECT_GT(map[2], map[1]) << "the popup opening is drawn";
  EXPECT_EQ(map[3], map[2]) << "a still popup";
}

}  // namespace
