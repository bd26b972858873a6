// The level files' names as the tools read them from a folder or a path.
#include "board/level/level_file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelFileName, NamesTheGameGivesAreReadAndOthersAreNot) {
  struct Case {
    const char* name;
    bool withJson;
    int32_t number;  // 0: not a level file's name
    char stage;
  } cases[] = {
      {"Level_12.json", true, 12, 0},
      {"Level_12a.json", true, 12, 'a'},
      {"Level_3b.json", true, 3, 'b'},
      {"Level_12a", false, 12, 'a'},
      {"Level_0012.json", true, 12, 0},
      {"Level_12", true, 0, 0},          // ".json" wanted
      {"Level_12.json", false, 0, 0},    // ".json" not wanted
      {"Level_12c.json", true, 0, 0},
      {"Level_12ab.json", true, 0, 0},
      {"Level_.json", true, 0, 0},
      {"Level_a.json", true, 0, 0},
      {"Level_-3.json", true, 0, 0},
      {"Level_+3.json", true, 0, 0},
      {"level_3.json", true, 0, 0},
      {"Level_3.JSON", true, 0, 0},
      {"Level_99999999999.json", true, 0, 0},  // beyond 32 bits
      {"Level_2147483647", false, 2147483647, 0},
      {"", true, 0, 0},
  };
  for (const Case& c : cases) {
    const auto level = ParseLevelFileName(c.name, c.withJson);
    if (c.number == 0) {
      EXPECT_FALSE(level) << c.name;
      continue;
    }
    ASSERT_TRUE(level) << c.name;
    EXPECT_EQ(level->number, c.number) << c.name;
    EXPECT_EQ(level->stage, c.stage) << c.name;
  }
}

}  // namespace
