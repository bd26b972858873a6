// Script lines and the command line: what a malformed input reports.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script.h"
#include "engine/input.h"

namespace {

TEST(ScriptParse, ReadsEveryCommand) {
  std::string error;
  auto s = ParseScript(
      "# warm-up\n"
      "tap 3\n"
      "tapxy 10.5 20\n"
      "button Play Button\n"
      "key B\n"
      "key escape\n"
      "\n"
      "wait 0.25\r\n"
      "frames 4\n"
      "dump\n"
      "screenshot out dir/shot.png\n"
      "pad Start\n",
      &error);
  ASSERT_TRUE(s) << error;
  // Twelve lines give ten commands: the comment and the blank line produce none.
  ASSERT_EQ(s->size(), 10u);
  EXPECT_EQ((*s)[0].op, ScriptOp::Tap);
  EXPECT_EQ((*s)[0].index, 3);
  EXPECT_EQ((*s)[0].line, 2);
  EXPECT_FLOAT_EQ((*s)[1].x, 10.5f);
  // The name runs to the end of the line, spaces included, as does the screenshot path below.
  EXPECT_EQ((*s)[2].text, "Play Button");
  // A single letter is folded to lower case, so "B" and "b" are the same key.
  EXPECT_EQ((*s)[3].key, 'b');
  EXPECT_EQ((*s)[4].key, engine::KeyEscape);
  // This line ends in "\r\n"; the carriage return must not make the number malformed.
  EXPECT_DOUBLE_EQ((*s)[5].seconds, 0.25);
  EXPECT_EQ((*s)[5].line, 8);
  EXPECT_EQ((*s)[6].frames, 4);
  EXPECT_EQ((*s)[8].text, "out dir/shot.png");
  EXPECT_EQ((*s)[9].op, ScriptOp::Pad);
  // A pad command has no field of its own: the button's number is kept in `key`.
  EXPECT_EQ((*s)[9].key, int(engine::PadButton::Start));
}

TEST(ScriptParse, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"tap\n", "line 1:"},          {"dump\ntap -1\n", "line 2:"},   {"tap x\n", "line 1:"},
      {"tapxy 1\n", "line 1:"},      {"key\n", "line 1:"},           {"key ctrl-alt\n", "line 1:"},
      {"wait -1\n", "line 1:"},      {"wait nan\n", "line 1:"},      {"frames 2.5\n", "line 1:"},
      {"\n\n\njump 2\n", "line 4:"}, {"dump now\n", "line 1:"},      {"screenshot\n", "line 1:"},
      {"pad\n", "line 1:"},          {"pad q\n", "line 1:"},         {"pad a b\n", "line 1:"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.text << " -> " << error;
  }
}

// The spellings of a stack-to-stack move are all reduced to "3>7", so code that reads the text has
// one form to handle. The word forms are case-sensitive: "key" is taken and "Key" refused.
TEST(ScriptParse, AMoveIsReadInEveryFormAndKeptInItsTextForm) {
  const std::pair<const char*, const char*> good[] = {
      {"move 3 7", "3>7"}, {"move 3>7", "3>7"}, {"move 3 > 7", "3>7"}, {"move key", "key"},
      {"move hidden", "hidden"}, {"move undo", "undo"},
  };
  for (const auto& [line, text] : good) {
    std::string error;
    auto s = ParseScript(std::string(line) + "\n", &error);
    ASSERT_TRUE(s) << line << ": " << error;
    ASSERT_EQ(s->size(), 1u);
    EXPECT_EQ((*s)[0].op, ScriptOp::Move) << line;
    EXPECT_EQ((*s)[0].text, text) << line;
  }
  for (const char* bad : {"move\n", "move 3\n", "move 3 7 9\n", "move -1 2\n", "move 3>\n", "move Key\n",
                          "move 256 1\n", "move back\n"}) {
    std::string error;
    EXPECT_FALSE(ParseScript(bad, &error)) << bad;
    // The prefix shows that the refusal comes from the move's own argument check and not from an
    // unknown command.
    EXPECT_EQ(error.rfind("line 1: move takes", 0), 0u) << bad << " -> " << error;
  }
}

// Takes the arguments by value because ParseOptions wants writable char pointers: they point into
// these strings, which live until the call returns. The program name fills argv[0].
ParsedOptions Parse(std::vector<std::string> args) {
  std::vector<char*> argv;
  static std::string prog = "tindle";
  argv.push_back(prog.data());
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(int(argv.size()), argv.data());
}

TEST(CommandLine, BadArgumentsExitWithTwo) {
  EXPECT_EQ(Parse({"--no-such-flag"}).exitCode, 2);
  EXPECT_EQ(Parse({"--level-file", "/no/such/file.json"}).exitCode, 2);
  EXPECT_EQ(Parse({"--now", "soon"}).exitCode, 2);
  EXPECT_EQ(Parse({"--now", "-5"}).exitCode, 2);
  auto help = Parse({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  EXPECT_EQ(Parse({"--version"}).exitCode, 0);
}

TEST(CommandLine, ReadsTheRunSettings) {
  auto p = Parse({"--headless", "--now", "1732579200", "--data-dir", "/tmp/x", "--screenshot", "a.png"});
  // -1 means the command line asks for no exit and the run may start; 0 is already used by --help
  // and --version.
  ASSERT_EQ(p.exitCode, -1) << p.output;
  EXPECT_TRUE(p.options.headless);
  ASSERT_TRUE(p.options.now);
  EXPECT_EQ(*p.options.now, 1732579200);
  EXPECT_EQ(p.options.dataDir, "/tmp/x");
  EXPECT_EQ(p.options.screenshot, "a.png");
}

}  // namespace

// Modifiers are bits combined with the key's own code. An unknown or missing key gives 0, never
// the modifier alone, so "ctrl+" cannot pass for a key.
TEST(ScriptParse, KeysTakeCtrlAndShiftInFront) {
  const std::pair<const char*, int> kKeys[] = {{"ctrl+z", engine::KeyCtrl | 'z'},
                                               {"Shift+T", engine::KeyShift | 't'},
                                               {"shift+tab", engine::KeyShift | engine::KeyTab},
                                               {"ctrl+shift+z", engine::KeyCtrl | engine::KeyShift | 'z'},
                                               {"f3", engine::KeyF3},
                                               {"ctrl+", 0},
                                               {"ctrl+nothing", 0}};
  for (auto [name, code] : kKeys) EXPECT_EQ(KeyCodeFromName(name), code) << name;
}
