// What the install puts where desktops look: the icon at every size a theme lists, drawn as
// the game's tile (opaque in the middle, clear at the rounded corners), and a launcher entry
// whose keys a desktop reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/files.h"
#include "support/picture.h"

namespace {

namespace fs = std::filesystem;

TEST(DesktopInstall, TheIconIsDrawnAtEverySizeAsAnOpaqueTileWithClearCorners) {
#ifndef TINDLE_ICONS_BUILT
  // The skip returns from the test, so the loop does not run in such a build.
  GTEST_SKIP() << "a build without the program draws no icon";
#endif
  for (int size : {16, 24, 32, 48, 64, 128, 192, 256, 512}) {
    SCOPED_TRACE(size);
    const std::string n = std::to_string(size);
    const fs::path file = fs::path(TINDLE_BINARY_DIR) / "icons/hicolor" / (n + "x" + n) / "apps/tindle-sort.png";
    // A missing or wrongly sized icon ends the whole test, since the pixel checks below would have
    // nothing valid to read.
    ASSERT_TRUE(fs::exists(file)) << file << " (built by tindle-icons)";
    const testing_support::Picture pic = testing_support::ReadPicture(file.string());
    ASSERT_EQ(pic.w, size);
    ASSERT_EQ(pic.h, size);
    EXPECT_EQ(pic.At(0, 0).a, 0) << "the corner is outside the rounded tile";
    EXPECT_EQ(pic.At(size - 1, size - 1).a, 0);
    // The sample point scales with the icon: (8, 2) at 16 pixels, (256, 64) at 512. It lies near
    // the top edge, midway across, away from the rounded corners.
    EXPECT_EQ(pic.At(size / 2, size / 8).a, 255) << "the tile itself is opaque";
    // Not one flat colour: the stacks and blocks show on the tile.
    int differing = 0;
    const SDL_Color ref = pic.At(size / 2, size / 8);
    for (const SDL_Color& c : pic.px) differing += (std::abs(c.r - ref.r) + std::abs(c.g - ref.g) + std::abs(c.b - ref.b)) > 60;
    // A pixel counts when its three channel differences add up to more than 60. More than a
    // twentieth must do so, which is at least 13 of the 256 pixels at size 16.
    EXPECT_GT(differing, size * size / 20);
  }
}

// Problems are collected instead of asserted, so the caller can report every bad line in one run.
std::map<std::string, std::string> DesktopKeys(const std::string& text, std::vector<std::string>* problems) {
  std::map<std::string, std::string> keys;
  std::istringstream in(text);
  std::string line;
  bool group = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Another group switches this off, so the keys under it are reported too and do not mix with
      // the entry's own.
      group = line == "[Desktop Entry]";
      if (!group) problems->push_back("unexpected group " + line);
      continue;
    }
    const size_t eq = line.find('=');
    if (!group || eq == std::string::npos || eq == 0) {
      problems->push_back("not a key line: " + line);
      continue;
    }
    // The split is at the first '=', so a value may contain more of them. A repeated key keeps its
    // first value and is reported.
    if (!keys.emplace(line.substr(0, eq), line.substr(eq + 1)).second) problems->push_back("twice: " + line);
  }
  return keys;
}

TEST(DesktopInstall, TheLauncherEntryStartsTheGameWithItsIcon) {
  const fs::path file = fs::path(TINDLE_SOURCE_DIR) / "packaging/linux/tindle-sort.desktop";
  const std::string text = engine::ReadFile(file).value_or("");
  // An unreadable file has become an empty string by now, so this one check covers both cases.
  ASSERT_FALSE(text.empty());
  std::vector<std::string> problems;
  const auto keys = DesktopKeys(text, &problems);
  for (const std::string& p : problems) ADD_FAILURE() << p;
  // `at` throws for a missing key, which fails the test instead of comparing against an empty
  // value.
  EXPECT_EQ(keys.at("Type"), "Application");
  EXPECT_EQ(keys.at("Name"), "Tindle Sort!");
  EXPECT_EQ(keys.at("Exec"), "tindle") << "the program the install puts in bin/";
  EXPECT_EQ(keys.at("Icon"), "tindle-sort") << "a theme name, matching the icon files";
  EXPECT_EQ(keys.at("Terminal"), "false");
  const std::string categories = keys.at("Categories");
  EXPECT_EQ(categories.find("Game;"), 0u);
  EXPECT_EQ(categories.back(), ';');
  // The desktop's own checker, where it is installed.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("desktop-file-validate " + file.string()).c_str()), 0);
  }
}

}  // namespace
