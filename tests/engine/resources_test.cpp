// Built-in resources: lookup with or without the extension, listing by folder.
#include <gtest/gtest.h>

#include "engine/resources.h"

using namespace engine;

TEST(Resources, FindsByPathWithOrWithoutExtension) {
  // The entries are out of path order and several share a prefix: Level_1, Level_12 and Level_1a.
  // A lookup that took the first path starting with the given text would return the wrong level
  // for "Level_1".
  ResourceIndex index({
      {"localization.json", "{}"},
      {"datagame/Levels/Level_12.json", "L12"},
      {"datagame/Levels/Level_1.json", "L1"},
      {"datagame/Levels/Level_1a.json", "L1a"},
      {"sounds.v2/click", "no extension"},
      {"x.txt", "txt"},
      {"x.json", "json"},
  });
  struct Case {
    const char* path;
    const char* data;  // nullptr: not found
  };
  const Case cases[] = {
      {"datagame/Levels/Level_1.json", "L1"},
      {"datagame/Levels/Level_1", "L1"},
      {"datagame/Levels/Level_1a", "L1a"},
      {"/datagame/Levels/Level_12", "L12"},
      {"localization", "{}"},
      {"sounds.v2/click", "no extension"},
      {"sounds", nullptr},
      {"x", "json"},  // equal stems: the first in path order
      {"x.txt", "txt"},
      {"datagame/Levels/Level_2", nullptr},
      {"datagame/Levels", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ResourceFile* f = index.Find(c.path);
    if (!c.data) {
      EXPECT_EQ(f, nullptr);
      continue;
    }
    // The pointer is read on the next line, so a miss has to leave the test here instead of going
    // on to a null dereference.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->data, c.data);
  }
}

TEST(Resources, ListsByPrefixInPathOrder) {
  ResourceIndex index({{"datagame/Levels/Level_2.json", ""},
                       {"datagame/Levels/Level_10.json", ""},
                       {"datagame/Other/a.json", ""},
                       {"localization.json", ""}});
  // Path order compares characters, not numbers: '1' sorts before '2', so Level_10 comes ahead of
  // Level_2.
  EXPECT_EQ(index.List("datagame/Levels/"),
            (std::vector<std::string>{"datagame/Levels/Level_10.json", "datagame/Levels/Level_2.json"}));
  EXPECT_EQ(index.List("datagame/").size(), 3u);
  // An empty prefix matches every path, while the full prefix keeps its slash, so it selects one
  // folder's contents.
  EXPECT_EQ(index.List("").size(), 4u);
  EXPECT_TRUE(index.List("nothing/").empty());
}

TEST(Resources, EmbeddedFilesLoadByEitherName) {
  for (const std::string& path : Resources::List()) {
    SCOPED_TRACE(path);
    auto full = Resources::Load(path);
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, Resources::Index().Find(path)->data);
    size_t dot = path.rfind('.'), slash = path.rfind('/');
    // The dot must belong to the file name for the short name to make sense. In "sounds.v2/click"
    // the dot is at 6 and the slash at 9, so there is no extension to cut. In "a/.b" the dot
    // directly follows the slash, and cutting there would leave no file name.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
      EXPECT_TRUE(Resources::Exists(path.substr(0, dot)));
    }
  }
  EXPECT_FALSE(Resources::Load("datagame/Levels/Level_0_no_such_file"));
}
