// A share code through both programs: the tool writes a level's code and its shortest
// solution, and the game plays that solution on the board of the code to a win.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/harness.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(TINDLE_BINARY_DIR);
const fs::path kLevel = fs::path(TINDLE_SOURCE_DIR) / "assets" / "datagame" / "Levels" / "Level_40.json";

TEST(CodeCli, TheGamePlaysTheBoardOfACodeTheToolWrote) {
  testing_support::TempDir dir;
  const std::string tools = (kBin / "tindle-tools").string(), game = (kBin / "tindle").string();
  const auto encoded = testing_support::RunProgram(dir.Path(), {tools, "code", "encode", kLevel.string()});
  ASSERT_EQ(encoded.code, 0) << encoded.err;
  const std::string code = encoded.out.substr(0, encoded.out.find('\n'));
  const std::string best = (dir.Path() / "best.txt").string();
  const auto solved = testing_support::RunProgram(dir.Path(), {tools, "solve", kLevel.string(), "--shortest", "--replay-out", best});
  ASSERT_EQ(solved.code, 0) << solved.err;

  fs::create_directories(dir.Path() / "data");
  std::ofstream(dir.Path() / "data" / "desktop_adverts.json") << R"({"available": false})";
  const auto played = testing_support::RunProgram(
      dir.Path(), {game, "--headless", "--data-dir", (dir.Path() / "data").string(), "--level-code", code, "--replay", best});
  EXPECT_EQ(played.code, 0) << played.err;
  EXPECT_NE(played.out.find("moves played; the board is won"), std::string::npos) << played.out;
}

}  // namespace
