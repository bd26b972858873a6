// The two programs as a hostile user drives them: every file and command line ends in a clear
// message and exit code 2 (or the sound result) within seconds, under a 4 GB address-space
// limit. Each case runs the real binary; a case that hangs is cut off by `timeout`.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(TINDLE_BINARY_DIR);
// A level known to be sound, reached from the fixtures folder by going up two levels to the
// repository's assets.
const fs::path kLevel1 = fs::path(TINDLE_FIXTURES) / ".." / ".." / "assets" / "datagame" / "Levels" / "Level_1.json";

using Result = testing_support::ProgramRun;

// Under the limits a hostile input must keep a program within: 20 s and 4 GiB.
Result RunProgram(const fs::path& scratch, const std::vector<std::string>& args, const std::string& env = "",
                  const std::string& cwd = "") {
  // The qualified name calls the shared helper; without it this wrapper would be a candidate for
  // its own call.
  return testing_support::RunProgram(scratch, args, {env, cwd, 20, true});
}

std::string Tools() { return (kBin / "tindle-tools").string(); }
std::string Game() { return (kBin / "tindle").string(); }

// Binary mode keeps NUL bytes and line ends as given. The temporary stream closes at the end of
// the statement, so the text is on disk before the program starts.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The argument replaces all the fields of the stack object. The default is one layer with a single
// block of colour 0.
std::string Stack(const std::string& fields = "\"layers\":[{\"ballIds\":[0]}]") { return "{" + fields + "}"; }

// Repeats one stack the given number of times. The extra text goes in front of the "tubes" key, so
// it has to bring its own trailing comma, as in "\"levelNumber\":4294967296,".
std::string Level(int stacks, const std::string& stack = Stack(), const std::string& extra = "") {
  std::string tubes;
  for (int i = 0; i < stacks; ++i) tubes += (i ? "," : "") + stack;
  return "{" + extra + "\"tubes\":[" + tubes + "]}";
}

// One command line with its expected outcome. The setup is a function because the paths it needs
// exist only once the case has its scratch folder.
struct Case {
  const char* name;
  // Prepares the scratch folder and returns the command line.
  std::function<std::vector<std::string>(const fs::path& dir)> setup;
  int code;
  const char* errHas;  // in stderr (or stdout when the code is 0)
  // Words for the environment of the run, such as "-u HOME" to remove a variable or "NAME=value"
  // to set one.
  std::string env = "";
};

class HostileCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kBin / "tindle-tools") || !fs::exists(kBin / "tindle")) GTEST_SKIP() << "programs not built";
  }
  void RunCases(const std::vector<Case>& cases) {
    // A fresh folder for each case, so no file or save of one can influence the next. The checks
    // are EXPECTs, so a failing case does not hide those after it.
    for (const Case& c : cases) {
      testing_support::TempDir dir;
      const std::vector<std::string> args = c.setup(dir.Path());
      const Result r = RunProgram(dir.Path(), args, c.env);
      EXPECT_EQ(r.code, c.code) << c.name << "\nstderr: " << r.err.substr(0, 2000);
      // Looking only in the stream that fits the exit code also proves that refusals are reported
      // on stderr.
      const std::string& where = c.code == 0 ? r.out : r.err;
      EXPECT_NE(where.find(c.errHas), std::string::npos) << c.name << ": wanted \"" << c.errHas << "\" in\n"
                                                         << where.substr(0, 2000);
    }
  }
};

// Nothing ever writes to this pipe, so a program that opens it with an ordinary blocking read
// would wait until the time limit. To pass, it has to look at the file type first.
fs::path Fifo(const fs::path& dir, const char* name) {
  ::mkfifo((dir / name).c_str(), 0600);
  return dir / name;
}

TEST_F(HostileCommandLine, ToolsRefuseLevelFilesBeyondTheFormat) {
  auto file = [](const fs::path& dir, const std::string& text) {
    Write(dir / "Level_7.json", text);
    return (dir / "Level_7.json").string();
  };
  // The text is captured by value because the setup runs later, inside RunCases. The file helper
  // is captured by reference, so these setups must not outlive the test body.
  auto solve = [&](std::string text) {
    return [text, &file](const fs::path& d) { return std::vector<std::string>{Tools(), "solve", file(d, text)}; };
  };
  // Each empty layer takes about 3 bytes, so the two stacks built from this come to some 600,000
  // bytes. That is below the file limit of 1,048,576, so the refusal has to come from the layer
  // limit.
  std::string manyLayers = "\"layers\":[";
  for (int i = 0; i < 100000; ++i) manyLayers += (i ? ",{}" : "{}");
  manyLayers += "]";
  // Only a little over the 32 allowed, where the case above is far over: both must give the same
  // message.
  std::string fortyLayers = "\"layers\":[";
  for (int i = 0; i < 40; ++i) fortyLayers += (i ? ",{}" : "{}");
  fortyLayers += "]";
  // A default stack is 28 bytes and a comma, so 100,000 of them make about 2.9 MB and are stopped
  // by file size, while 27 stacks and 17 blocks are each just one over their own limit. The
  // numbers around 2^32 matter because cutting them to 32 bits would give ordinary values:
  // 4294967296 becomes 0, 4294967297 becomes 1 and 4294967300 becomes 4. The messages must
  // therefore quote the number as written.
  RunCases({
      {"100,000 stacks", solve(Level(100000)), 2, "limit of 1048576 bytes"},
      {"1,000,000 stacks", solve(Level(1000000)), 2, "limit of 1048576 bytes"},
      {"27 stacks", solve(Level(27)), 2, "more than the limit of stacks in a level of 26"},
      {"100,000 layers", solve(Level(2, Stack(manyLayers))), 2, "limit of layers in a stack of 32"},
      {"40 layers", solve(Level(2, Stack(fortyLayers))), 2, "limit of layers in a stack of 32"},
      {"17 blocks in a layer", solve(Level(2, Stack("\"layers\":[{\"ballIds\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}]"))),
       2, "limit of blocks in a layer of 16"},
      {"colour id 2^32", solve(Level(2, Stack("\"layers\":[{\"ballIds\":[4294967296]}]"))), 2,
       "a block id 4294967296 does not fit 32 bits"},
      {"colour id 2^32 + 1", solve(Level(2, Stack("\"layers\":[{\"ballIds\":[4294967297]}]"))), 2, "4294967297"},
      {"capacity 2^32 + 4", solve(Level(2, Stack("\"maxBallCapacity\":4294967300"))), 2,
       "\"maxBallCapacity\" 4294967300 does not fit 32 bits"},
      {"tubeType 2^32", solve(Level(2, Stack("\"tubeType\":4294967296"))), 2, "\"tubeType\" 4294967296"},
      {"levelNumber 2^32", solve(Level(2, Stack(), "\"levelNumber\":4294967296,")), 2, "\"levelNumber\" 4294967296"},
      {"levelNumber -2^31", solve(Level(2, Stack(), "\"levelNumber\":-2147483648,")), 2,
       "levelNumber -2147483648 is negative"},
      {"no stacks", solve("{\"tubes\":[]}"), 2, "the level has no stacks"},
      {"no tubes key", solve("{\"levelNumber\":3}"), 2, "the level has no stacks"},
      {"FIFO to solve", [](const fs::path& d) { return std::vector<std::string>{Tools(), "solve", Fifo(d, "f.json")}; },
       2, "not a regular file"},
      {"device to solve", [](const fs::path&) { return std::vector<std::string>{Tools(), "solve", "/dev/zero"}; }, 2,
       "not a regular file"},
      {"FIFO to recreate",
       [](const fs::path& d) {
         // The target and data folder are supplied so that the input file is the only thing left
         // to refuse.
         return std::vector<std::string>{Tools(), "recreate", Fifo(d, "f.json"), "--target", "3", "--data-dir",
                                         d.string()};
       },
       2, "not a regular file"},
      {"recreate checks the level",
       [&](const fs::path& d) {
         // The file is well formed and within the size limits; only the colour id is out of range,
         // so this shows that recreate checks values too.
         return std::vector<std::string>{Tools(), "recreate", file(d, Level(2, Stack("\"layers\":[{\"ballIds\":[99]}]"))),
                                         "--target", "3", "--data-dir", d.string()};
       },
       2, "has colour id 99"},
  });
}

TEST_F(HostileCommandLine, SolveReadsAFileNumberPast32Bits) {
  RunCases({
      {"Level_99999999999.json",
       [](const fs::path& d) {
         // The contents are those of a sound level, so only the number in the name, far above
         // 2^32, could cause trouble.
         fs::copy_file(kLevel1, d / "Level_99999999999.json");
         return std::vector<std::string>{Tools(), "solve", (d / "Level_99999999999.json").string()};
       },
       0, "solved in"},
  });
}

TEST_F(HostileCommandLine, GenerateKeepsToTheLimitsAndToWhatTotalSays) {
  // The first of the words is the total and the second the storage stacks. The fixed seed makes
  // the runs repeatable, and the scratch data folder keeps them out of the user's own.
  auto generate = [](std::vector<std::string> words) {
    return [words](const fs::path& d) {
      std::vector<std::string> args{Tools(), "generate", "special"};
      args.insert(args.end(), words.begin(), words.end());
      args.insert(args.end(), {"--level", "5", "--data-dir", d.string(), "--seed", "1"});
      return args;
    };
  };
  // The locker takes a place of its own beside the storage stacks. Total 1 with storage 5
  // therefore writes 5 + 1 = 6 stacks, and total 3 with storage 2 writes 2 + 1 = 3, leaving no
  // normal stack. Storage 26 would need 27 places, one over the limit. The two billion must be
  // refused before anything of that size is allocated.
  RunCases({
      {"2,000,000,000 storage stacks", generate({"2000000001", "2000000000", "4", "4", "4"}), 2,
       "more than the limit of 26 stacks"},
      // No room for a normal stack: the storage stacks and the locker are written (with a warning).
      {"STORAGE beyond TOTAL", generate({"1", "5", "4", "4", "4"}), 0, "(6 stacks)"},
      {"no normal stack", generate({"3", "2", "4", "4", "4"}), 0, "(3 stacks)"},
      {"storage beyond the limit", generate({"3", "26", "4", "4", "4"}), 2, "more than the limit of 26 stacks"},
      {"a sound level", generate({"10", "2", "4", "4", "4"}), 0, "(10 stacks)"},
      {"empty --data-dir", [](const fs::path&) {
         return std::vector<std::string>{Tools(), "generate", "legacy", "--level", "5", "--data-dir", ""};
       }, 2, "must not be empty"},
      {"no usable HOME", [](const fs::path&) {
         // No --data-dir here, and the case removes both variables that a default folder could be
         // derived from.
         return std::vector<std::string>{Tools(), "generate", "legacy", "--level", "5"};
       }, 2, "no data folder", "-u HOME -u XDG_DATA_HOME"},
  });
}

TEST_F(HostileCommandLine, FindReportsSuccessWithoutErrorLines) {
  testing_support::TempDir dir;
  // The exit code alone would not reveal a successful run that logs its notes as errors, so stderr
  // is searched as well, first without and then with --verbose.
  const Result r = RunProgram(dir.Path(), {Tools(), "find", "--levels", "40", "--data-dir", dir.Path().string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(","), std::string::npos) << r.out;
  const Result verbose =
      RunProgram(dir.Path(), {Tools(), "find", "--levels", "40", "--verbose", "--data-dir", dir.Path().string()});
  EXPECT_EQ(verbose.code, 0);
  EXPECT_EQ(verbose.err.find("ERROR"), std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find("Level "), std::string::npos) << "the notes are shown as plain lines";
}

TEST_F(HostileCommandLine, GameRefusesWhatItCannotReadOrWrite) {
  // The data folder is a subfolder of the scratch folder that does not exist yet, so these runs
  // begin as on a first launch.
  auto game = [](std::vector<std::string> words) {
    return [words](const fs::path& d) {
      std::vector<std::string> args{Game(), "--headless", "--now", "1732579200", "--data-dir", (d / "data").string()};
      args.insert(args.end(), words.begin(), words.end());
      return args;
    };
  };
  // The word "FILE" stands for the path of the written file, which is known only when the setup
  // runs. Everything is captured by value because the lambda outlives this call; the name may stay
  // a pointer, as it is a string literal.
  auto withFile = [](const char* name, std::string text, std::vector<std::string> words) {
    return [=](const fs::path& d) {
      Write(d / name, text);
      std::vector<std::string> args{Game(), "--headless", "--now", "1732579200", "--data-dir", (d / "data").string()};
      for (const std::string& w : words) args.push_back(w == "FILE" ? (d / name).string() : w);
      return args;
    };
  };
  // The NUL script is built with an explicit length, since a std::string made from the literal
  // alone would stop after "screen". In the code of another alphabet the '+' is the 13th character
  // counted from one. /dev/full can be opened but every write to it fails, which tests the write
  // itself; the same failure ends with code 1 for the --screenshot option and with 2 for a script
  // command.
  RunCases({
      {"FIFO as --script", [](const fs::path& d) {
         return std::vector<std::string>{Game(), "--headless", "--data-dir", d.string(), "--script",
                                         Fifo(d, "s.txt")};
       }, 2, "not a regular file"},
      {"FIFO as --level-file", [](const fs::path& d) {
         return std::vector<std::string>{Game(), "--headless", "--data-dir", d.string(), "--level-file",
                                         Fifo(d, "l.json")};
       }, 2, "not a regular file"},
      {"/dev/zero as --script", game({"--script", "/dev/zero"}), 2, "not a regular file"},
      {"a level file without stacks", withFile("l.json", "{\"tubes\":[]}", {"--level-file", "FILE"}), 2,
       "no stacks"},
      {"a share code with a character changed", game({"--level-code", "BGjAYKM26hhwAAQAgBgoOiwGCgsOgYIAYIAYIANezCiI"}),
       2, "its checksum does not match"},
      {"a share code of another alphabet", game({"--level-code", "BGjAYKM26hgw+AQAgBgo"}), 2, "character 13 ('+')"},
      {"a NUL byte in a script", withFile("s.txt", std::string("dump\nscreen\0shot x.png\n", 24), {"--script", "FILE"}),
       2, "\\x00"},
      {"--screenshot onto a full device", game({"--screenshot", "/dev/full"}), 1, "screenshot /dev/full failed"},
      {"a script's screenshot onto a full device", withFile("s.txt", "screenshot /dev/full\n", {"--script", "FILE"}),
       2, "screenshot /dev/full failed"},
      {"empty --data-dir", [](const fs::path&) {
         return std::vector<std::string>{Game(), "--headless", "--data-dir", ""};
       }, 2, "must not be empty"},
      {"no usable HOME", [](const fs::path&) { return std::vector<std::string>{Game(), "--headless"}; }, 2,
       "no data folder", "-u HOME -u XDG_DATA_HOME"},
      {"a save file that cannot be read", [](const fs::path& d) {
         // The pipe takes the save's place before the game starts. It exists but cannot be read as
         // a file, which must not be mistaken for a player without a save.
         fs::create_directory(d / "data");
         Fifo(d / "data", "userdata.dat");
         return std::vector<std::string>{Game(), "--headless", "--data-dir", (d / "data").string()};
       }, 2, "the save file cannot be read"},
  });
}

// With XDG_DATA_HOME set but empty the save goes under $HOME/.local/share, never to the
// filesystem root.
TEST_F(HostileCommandLine, EmptyXdgDataHomeMeansTheHomeFolder) {
  testing_support::TempDir dir;
  // No --data-dir, so the default lookup is what runs. The scratch path is quoted because the
  // environment words pass through a shell.
  const Result r = RunProgram(dir.Path(), {Game(), "--headless", "--now", "1732579200"},
                       "XDG_DATA_HOME= HOME=" + testing_support::ShellQuote(dir.Path().string()));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.Path() / ".local/share/Tindle/TindleSort/userdata.dat")) << r.err;
}

TEST_F(HostileCommandLine, AnUnreadableSaveIsLeftAsItIs) {
  testing_support::TempDir dir;
  fs::create_directory(dir.Path() / "data");
  Fifo(dir.Path() / "data", "userdata.dat");
  const Result r = RunProgram(dir.Path(), {Game(), "--headless", "--data-dir", (dir.Path() / "data").string()});
  EXPECT_EQ(r.code, 2);
  // The exit code is covered by the table above; here the point is what is left behind. The pipe
  // must still be in place, neither replaced by a new save nor renamed as a corrupt one.
  EXPECT_TRUE(fs::is_fifo(dir.Path() / "data" / "userdata.dat"));
  EXPECT_FALSE(fs::exists(dir.Path() / "data" / "userdata.dat.corrupt-1"));
}

// A data folder no file can be created in: every save fails, the player is told on screen,
// and the run fails. (As root permissions do not stop a write, so a folder of /proc stands
// in for a read-only one.)
TEST_F(HostileCommandLine, ARunWhoseEverySaveFailedIsNoSuccess) {
  testing_support::TempDir dir;
  fs::path data = dir.Path() / "data";
  if (::geteuid() == 0) {
    data = "/proc/self/fdinfo";
  } else {
    fs::create_directory(data);
    // Read and execute let the folder be listed and entered, but without write permission no file
    // can be created in it.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  }
  // The dump after a second's wait records the screen during play, which is where the warning has
  // to appear.
  Write(dir.Path() / "look.txt", "wait 1\ndump\n");
  const Result r = RunProgram(dir.Path(), {Game(), "--headless", "--now", "1732579200", "--data-dir", data.string(),
                                           "--script", (dir.Path() / "look.txt").string()});
  // Code 1 and not 2: the game did start and play, and it is the result of the run that failed.
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("no save of this run reached the disk"), std::string::npos) << r.err;
  // The player was told on screen while playing, not only at the end (the toasts wrap their
  // lines, which the dump writes as "\n").
  std::string shown = r.out;
  // Replaces the two characters backslash and n by one space, so a wrapped "saved\nin" is found as
  // "saved in". Each pass removes one occurrence, so the loop ends.
  for (size_t at; (at = shown.find("\\n")) != std::string::npos;) shown.replace(at, 2, " ");
  EXPECT_NE(shown.find("Your progress cannot be saved in"), std::string::npos) << shown.substr(0, 3000);
  EXPECT_NE(shown.find("cannot be locked"), std::string::npos) << shown.substr(0, 3000);
  // Gives the folder its permissions back before the scratch folder is cleaned up. As root the
  // path is in /proc, whose permissions were never changed.
  if (::geteuid() != 0) fs::permissions(data, fs::perms::owner_all);
}

// build-levels finds its inputs from its own place, run from anywhere, and removes only
// its own outputs.
TEST_F(HostileCommandLine, BuildLevelsRemovesOnlyItsOwnFiles) {
  testing_support::TempDir dir;
  const fs::path out = dir.Path() / "out";
  fs::create_directory(out);
  Write(out / "Level_1a.json", "{}");   // a stage file of a level built with one board
  Write(out / "Level_999.json", "{}");  // not a level this run writes
  Write(out / "notes.txt", "mine");
  // Started in the root folder, so inputs looked up relative to the working directory would not be
  // found.
  const Result r = RunProgram(dir.Path(), {Tools(), "build-levels", "--levels", "2", "--jobs", "2", "--out", out.string()},
                       "", "/");
  EXPECT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_TRUE(fs::exists(out / "Level_1.json"));
  EXPECT_TRUE(fs::exists(out / "Level_2.json"));
  // Level 1 is rebuilt by this run, so a leftover stage file of it has to go even though the run
  // writes none. Level 999 lies beyond --levels 2 and stays, like the file that is no level at
  // all.
  EXPECT_FALSE(fs::exists(out / "Level_1a.json"));
  EXPECT_TRUE(fs::exists(out / "Level_999.json"));
  EXPECT_TRUE(fs::exists(out / "notes.txt"));
}

}  // namespace
