// The level studio through the real program, driven by scripts as a designer's keys drive it:
// the verdict of a built-in level against the tool's, an edit that breaks it, saving, and the
// play-test's round trip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/level/level_file.h"
#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(TINDLE_BINARY_DIR);
// The game's own levels, reached from the fixtures folder; tests copy one to scratch before
// opening it in the studio.
const fs::path kLevels = fs::path(TINDLE_FIXTURES) / ".." / ".." / "assets" / "datagame" / "Levels";

using testing_support::RunProgram;

// Entry i of `editor` and entry i of `game` come from the same dump, so the two can be read side
// by side.
struct StudioRun {
  testing_support::ProgramRun run;
  std::vector<nlohmann::json> editor;  // the "editor" section of each dump
  std::vector<nlohmann::json> game;
};

// Runs the studio on `file` to the end of the script, then sorts its output into dumps. Tests
// index the result by the order of the "dump" lines in their script, so adding one there shifts
// every later index.
StudioRun RunStudio(const testing_support::TempDir& dir, const fs::path& file, const std::string& script) {
  const fs::path scriptFile = dir.Path() / "studio.txt";
  // The unnamed stream closes at the end of this statement, so the script is fully on disk before
  // the program starts.
  std::ofstream(scriptFile) << script;
  StudioRun out;
  out.run = RunProgram(dir.Path(), {(kBin / "tindle").string(), "--headless", "--data-dir", (dir.Path() / "data").string(),
                                    "--editor", file.string(), "--script", scriptFile.string()});
  std::istringstream lines(out.run.out);
  for (std::string line; std::getline(lines, line);) {
    // With exceptions off, a line that is not JSON comes back as discarded; log lines mixed into
    // the output are skipped this way.
    const nlohmann::json dump = nlohmann::json::parse(line, nullptr, false);
    if (dump.is_discarded() || !dump.is_object()) continue;
    // Both lists grow on every dump, with null for a section it lacks; skipping an absent one
    // would break their shared index.
    out.editor.push_back(dump.value("editor", nlohmann::json()));
    out.game.push_back(dump.value("game", nlohmann::json()));
  }
  return out;
}

// The number of moves the separate tool reports, used as an independent check on the studio. A
// failed run or missing marker gives -1, which callers must rule out before comparing.
int ToolShortest(const testing_support::TempDir& dir, const fs::path& file) {
  const auto solved = RunProgram(dir.Path(), {(kBin / "tindle-tools").string(), "solve", file.string(), "--shortest"});
  const std::string marker = "solved in ";
  const size_t at = solved.out.find(marker);
  if (solved.code != 0 || at == std::string::npos) return -1;
  // stoi reads the digits right after the marker and stops at the first other character, so
  // "solved in 23 moves" would give 23.
  return std::stoi(solved.out.substr(at + marker.size()));
}

TEST(StudioCli, ABuiltInLevelIsProvenAsTheToolSolvesItAndAnExtraBlockMakesItUnsolvable) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Level_40.json";
  fs::copy_file(kLevels / "Level_40.json", file);
  const int shortest = ToolShortest(dir, file);
  ASSERT_GT(shortest, 0);
  // Stack 3 of level 40 is the empty one: one more block of a colour leaves a colour that
  // can never fill a stack.
  const StudioRun r = RunStudio(dir, file,
                                "frames 2\ndump\nkey right\nkey right\nkey right\nkey space\nwait 1\ndump\n"
                                "key ctrl+z\nframes 2\ndump\n");
  ASSERT_EQ(r.run.code, 0) << r.run.err;
  // The dumps are the level as opened, after a block is added to stack 3, and after the undo. The
  // cursor starts on stack 0, so three steps right reach index 3.
  ASSERT_EQ(r.editor.size(), 3u) << r.run.out;
  EXPECT_EQ(r.editor[0]["verdict"], "solvable");
  EXPECT_EQ(r.editor[0]["shortest"], shortest);
  // The solution lists one entry per move, so its length must agree with the proven shortest
  // count.
  EXPECT_EQ(r.editor[0]["solution"].size(), size_t(shortest));
  EXPECT_EQ(r.editor[0]["layout"], "Row");
  EXPECT_TRUE(r.editor[0]["code"].is_string());
  EXPECT_EQ(r.editor[1]["verdict"], "no solution");
  EXPECT_EQ(r.editor[1]["stacks"][3]["layers"][0].size(), 1u);
  EXPECT_EQ(r.editor[2]["verdict"], "solvable");
  EXPECT_EQ(r.editor[2]["shortest"], shortest);
  // Undo must restore the board itself as well as the verdict, which another board could share.
  EXPECT_EQ(r.editor[2]["stacks"], r.editor[0]["stacks"]);
}

TEST(StudioCli, SavingAnUnsolvableBoardAsksFirstAndTheFileReadsBackAsTheBoard) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "mine.json";  // not there yet: a new board of empty stacks
  const StudioRun r = RunStudio(dir, file,
                                // Two blocks of a colour: no stack can fill, so Save asks; no.
                                "key space\nkey space\nframes 2\nkey ctrl+s\nframes 2\ndump\nkey n\nframes 2\ndump\n"
                                // Two more in the next stack: solved in one move, saved at once.
                                "key right\nkey space\nkey space\nframes 2\nkey ctrl+s\nframes 2\ndump\n"
                                // A fifth: unsolvable again, asked, and yes.
                                "key space\nframes 2\nkey ctrl+s\nkey y\nframes 2\ndump\n");
  ASSERT_EQ(r.run.code, 0) << r.run.err;
  // The dumps are taken while Save is asking, after "no", after the save of the solvable board,
  // and after "yes" on the unsolvable one.
  ASSERT_EQ(r.editor.size(), 4u) << r.run.out;
  EXPECT_EQ(r.editor[0]["verdict"], "no solution");
  EXPECT_TRUE(r.editor[0]["confirming"]);
  EXPECT_FALSE(r.editor[1]["confirming"]);
  EXPECT_EQ(r.editor[1]["message"], "Not saved");
  EXPECT_EQ(r.editor[2]["verdict"], "solvable");
  // Two blocks in each of two stacks: one move joins them into a full stack of four.
  EXPECT_EQ(r.editor[2]["shortest"], 1);
  EXPECT_FALSE(r.editor[2]["confirming"]);
  // Only the start is compared, because the message may go on after "Saved".
  EXPECT_EQ(r.editor[2]["message"].get<std::string>().rfind("Saved", 0), 0u) << r.editor[2]["message"];
  EXPECT_EQ(r.editor[3]["verdict"], "no solution");
  EXPECT_EQ(r.editor[3]["message"].get<std::string>().rfind("Saved", 0), 0u) << r.editor[3]["message"];

  std::string error;
  const auto back = ReadLevelFile(file, &error);
  ASSERT_TRUE(back) << error;
  // A new board has three stacks. The second holding three blocks proves that the file comes from
  // the last save, confirmed with "yes": the earlier save had two there.
  ASSERT_EQ(back->tubes.size(), 3u);
  EXPECT_EQ(back->tubes[0].layers[0].ballIds, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(back->tubes[1].layers[0].ballIds, (std::vector<int32_t>{0, 0, 0}));
  // Writing the parsed level again must give the same bytes, so the studio saves in the form
  // SerializeLevelData produces and loses nothing on reading.
  EXPECT_EQ(SerializeLevelData(*back), engine::ReadFile(file).value_or(""));
  for (const auto& entry : fs::directory_iterator(dir.Path()))  // the atomic write leaves nothing beside it
    EXPECT_TRUE(entry.path() == file || entry.path().filename() == "data" || entry.path().filename() == "studio.txt" ||
                entry.path().filename() == "stderr.txt")
        << entry.path();
}

TEST(StudioCli, APlayTestPlaysTheBoardInDesignerModeAndComesBackAtTheSameEdit) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Level_5.json";
  fs::copy_file(kLevels / "Level_5.json", file);
  const StudioRun r = RunStudio(dir, file, "key n\nframes 2\ndump\nkey p\nwait 1\ndump\nkey f5\nwait 1\ndump\nkey ctrl+z\nframes 2\ndump\n");
  ASSERT_EQ(r.run.code, 0) << r.run.err;
  ASSERT_EQ(r.editor.size(), 4u) << r.run.out;
  // Noted before the play-test starts; finding the same revision afterwards shows that the trip
  // through the game made no edit of its own.
  const auto revision = r.editor[0]["revision"];
  // The script's "n" raised the number from 5 to 6. That one edit is what the last undo takes
  // back.
  EXPECT_EQ(r.editor[0]["levelNumber"], 6);
  EXPECT_EQ(r.editor[1]["playTest"], true);
  EXPECT_EQ(r.game[1]["designer"], true) << r.game[1].dump();
  // The game counts levels from 0, so the studio's level 6 is played as `mLevel` 5.
  EXPECT_EQ(r.game[1]["mLevel"], 5);
  EXPECT_EQ(r.editor[2]["revision"], revision);
  EXPECT_EQ(r.editor[2]["levelNumber"], 6);
  EXPECT_EQ(r.editor[2]["canUndo"], true);
  EXPECT_EQ(r.editor[3]["levelNumber"], 5);  // the history came back with it
}

TEST(StudioCli, TheBoardsCodeIsTheToolsAndPastesBackAsOneUndoableStep) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Level_40.json";
  fs::copy_file(kLevels / "Level_40.json", file);
  const StudioRun r = RunStudio(dir, file, "frames 2\ndump\nkey ctrl+c\nkey d\nkey d\nframes 2\ndump\nkey ctrl+v\nframes 2\ndump\n"
                                           "key ctrl+z\nframes 2\ndump\n");
  ASSERT_EQ(r.run.code, 0) << r.run.err;
  ASSERT_EQ(r.editor.size(), 4u) << r.run.out;
  // The script never saves, so the file still holds the level as first dumped and the tool encodes
  // the same board.
  const auto encoded = RunProgram(dir.Path(), {(kBin / "tindle-tools").string(), "code", "encode", file.string()});
  ASSERT_EQ(encoded.code, 0) << encoded.err;
  // The tool ends its output with a newline, which the code in the dump does not have.
  EXPECT_EQ(r.editor[0]["code"].get<std::string>() + "\n", encoded.out);
  // Two presses of "d" leave two stacks, so the paste below has a visibly different board to
  // replace.
  EXPECT_EQ(r.editor[1]["stacks"].size(), 2u);
  EXPECT_EQ(r.editor[2]["stacks"], r.editor[0]["stacks"]);
  EXPECT_EQ(r.editor[2]["verdict"], "solvable");
  // A single undo after the paste returns to the two-stack board. Had the paste been recorded as
  // several edits, one undo would stop at a board in between.
  EXPECT_EQ(r.editor[3]["stacks"], r.editor[1]["stacks"]);
}

TEST(StudioCli, ADamagedFileIsRefusedWithItsReasonAndLeftAsItWas) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "bad.json";
  std::ofstream(file) << R"({"tubes": [{"maxBallCapacity": 40}]})";
  // No script is given: the program has to refuse the file and end by itself.
  const auto run = RunProgram(dir.Path(), {(kBin / "tindle").string(), "--headless", "--data-dir", (dir.Path() / "data").string(),
                                           "--editor", file.string()});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("bad.json"), std::string::npos) << run.err;
  // The message must name the field at fault as well as the file, so a designer can find what to
  // mend.
  EXPECT_NE(run.err.find("maxBallCapacity"), std::string::npos) << run.err;
  EXPECT_EQ(engine::ReadFile(file).value_or(""), R"({"tubes": [{"maxBallCapacity": 40}]})");
}

}  // namespace
