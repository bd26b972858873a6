// Reading level-data archives from memory: a real archive made here with libzip, and the
// damaged ones a network can deliver.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/zip.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Whether an item becomes a folder or a file hangs on the last character of its name, so the name
// must not be empty: MakeArchive calls back() on it.
struct Item {
  std::string name;
  std::string data;  // ignored for folders (names ending in "/")
};

// Builds the archive on disk with libzip itself, as the level tools would.
std::string MakeArchive(const std::vector<Item>& items) {
  fs::path path = fs::temp_directory_path() / ("tindle-zip-" + std::to_string(::getpid()) + ".zip");
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_NE(za, nullptr);
  if (!za) return "";
  for (const Item& it : items) {
    if (it.name.back() == '/') {
      // The trailing "/" is cut off because zip_dir_add puts one on the stored name itself.
      EXPECT_GE(zip_dir_add(za, it.name.substr(0, it.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8), 0);
      continue;
    }
    // With the last argument 0 libzip neither copies nor frees the buffer, and it reads it only in
    // zip_close. The strings in items must therefore stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(za, it.data.data(), it.data.size(), 0);
    EXPECT_GE(zip_file_add(za, it.name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
  }
  // libzip writes the archive on close, so the file can be read back only after this call.
  EXPECT_EQ(zip_close(za), 0);
  std::string bytes = ReadFile(path).value_or("");
  fs::remove(path);
  return bytes;
}

std::string LevelText(int n) {
  return "{\"levelNumber\":" + std::to_string(n) + ",\"tubes\":[]}";
}

// Comes to 348,890 bytes: enough to need many 4096-byte chunks and to exceed the 1000-byte cap set
// in a later test.
const std::string kLarge = [] {
  std::string s;
  for (int i = 0; i < 30000; ++i) s += "block " + std::to_string(i) + "\n";
  return s;
}();

// Tests address these entries by position: 2 is Level_1.json and 4 is big.txt. Putting an item
// before them shifts those numbers. Each call builds an equal list, so a second call can serve as
// the expected value.
std::vector<Item> LevelArchive() {
  return {{"datagame/", ""},
          {"datagame/Levels/", ""},
          {"datagame/Levels/Level_1.json", LevelText(1)},
          {"datagame/Levels/Level_12a.json", LevelText(12)},
          {"datagame/Levels/big.txt", kLarge},
          {"datagame/Levels/empty.json", ""}};
}

}  // namespace

TEST(Zip, ListsEntriesInArchiveOrderAndReadsThem) {
  std::string error;
  auto zip = ZipArchive::Open(MakeArchive(LevelArchive()), &error);
  ASSERT_TRUE(zip) << error;
  const auto& entries = zip->Entries();
  auto expected = LevelArchive();
  // Must stop the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].isDirectory, expected[i].name.back() == '/');
    if (entries[i].isDirectory) continue;
    EXPECT_EQ(entries[i].size, expected[i].data.size());
    auto data = zip->Read(i, &error);
    // Tests that a value came back, not that it has content: empty.json has to pass here with an
    // empty string.
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(*data, expected[i].data);
  }
}

TEST(Zip, ReadsInChunksOfTheAskedSize) {
  auto zip = ZipArchive::Open(MakeArchive(LevelArchive()));
  ASSERT_TRUE(zip);
  std::string joined;
  size_t pieces = 0;
  ASSERT_TRUE(zip->ReadChunks(4, 4096, [&](std::string_view piece) {
    EXPECT_LE(piece.size(), 4096u);
    joined.append(piece);
    ++pieces;
    return true;
  }));
  EXPECT_EQ(joined, kLarge);
  // 348,890 / 4096 rounds down to 85. Since no piece may exceed 4096 bytes, a complete read takes
  // at least 86, so the bound holds however the reader splits the data.
  EXPECT_GE(pieces, kLarge.size() / 4096);

  std::string error;
  // A callback returning false ends the read, and that counts as a failure with its own message,
  // not as a short success.
  EXPECT_FALSE(zip->ReadChunks(4, 4096, [](std::string_view) { return false; }, &error));
  EXPECT_NE(error.find("stopped"), std::string::npos) << error;
  EXPECT_FALSE(zip->Read(99, &error));
}

TEST(Zip, RefusesEntriesOverTheSizeCap) {
  auto zip = ZipArchive::Open(MakeArchive(LevelArchive()));
  ASSERT_TRUE(zip);
  // The cap falls between the two entries read below: big.txt has 348,890 bytes, Level_1.json only
  // 28.
  zip->SetMaxEntryBytes(1000);
  std::string error;
  EXPECT_FALSE(zip->Read(4, &error));
  EXPECT_NE(error.find("limit"), std::string::npos) << error;
  EXPECT_TRUE(zip->Read(2)) << "small entries still read";
}

TEST(Zip, DamagedArchivesFailWithAMessage) {
  std::string good = MakeArchive(LevelArchive());
  ASSERT_GT(good.size(), 200u);
  std::string flipped = good;
  // Inside the compressed data of the large entry, past its local header.
  size_t at = good.find("big.txt") + 40;
  // The search finds the name in the entry's local header, which precedes the directory at the
  // archive's end. XOR with a nonzero value is certain to change the byte.
  flipped[at] = char(flipped[at] ^ 0x5a);

  // The last two cases lose the end record a zip reader starts from. It takes at least 22 bytes at
  // the very end, so cutting 10 already breaks it.
  const std::pair<const char*, std::string> archives[] = {
      {"empty", ""},
      {"not a zip", "this is a level file, not an archive"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"tail cut", good.substr(0, good.size() - 10)},
  };
  for (const auto& [what, bytes] : archives) {
    SCOPED_TRACE(what);
    std::string error;
    EXPECT_FALSE(ZipArchive::Open(bytes, &error));
    EXPECT_FALSE(error.empty());
  }

  // A flipped byte leaves the directory intact: the archive opens, the entry does not read.
  std::string error;
  auto zip = ZipArchive::Open(flipped, &error);
  ASSERT_TRUE(zip) << error;
  EXPECT_FALSE(zip->Read(4, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(zip->Read(2)) << "other entries are unharmed";
}

TEST(ZipEntryPath, NamesThatWouldLeaveTheRootAreRefusedWithTheReason) {
  const fs::path root = "/data";
  struct Case {
    const char* name;
    const char* why;  // nullptr: accepted
  };
  // Names are judged by their parts, not by where they end up: "datagame/Levels/.." would still
  // lie under the root, yet it is refused. The reasons are matched as substrings of the message.
  const Case cases[] = {
      {"datagame/", nullptr},
      {"datagame/Levels/Level_1.json", nullptr},
      {"", "empty"},
      {"../x.json", "\"..\""},
      {"datagame/../../x.json", "\"..\""},
      {"datagame/Levels/..", "\"..\""},
      {"/etc/passwd", "absolute"},
      {"C:/x.json", "drive letter"},
      {"c:x.json", "drive letter"},
      {"datagame\\..\\x.json", "backslash"},
      {"datagame//x.json", "empty part"},
      {"datagame/./x.json", "\".\""},
      {"./x.json", "\".\""},
  };
  for (const Case& c : cases) {
    std::string why;
    auto path = ResolveEntryPath(root, c.name, &why);
    if (!c.why) {
      ASSERT_TRUE(path) << c.name << ": " << why;
      EXPECT_EQ(path->lexically_relative(root).begin()->string(), "datagame") << c.name;
    } else {
      EXPECT_FALSE(path) << c.name;
      EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
  }
  // The explicit length keeps the NUL and the "b"; built from the bare literal, the string would
  // be just "a", an ordinary name.
  EXPECT_FALSE(ResolveEntryPath(root, std::string("a\0b", 3))) << "a NUL would cut the name short";
  // The result carries no trailing separator. fs::path treats "Levels/" and "Levels" as different,
  // so this comparison would notice one.
  EXPECT_EQ(*ResolveEntryPath(root, "datagame/Levels/"), fs::path("/data/datagame/Levels"));
}

TEST(ZipWriter, WritesEntriesInTheGivenOrderAndReadsBack) {
  fs::path path = fs::temp_directory_path() / ("tindle-zipw-" + std::to_string(::getpid()) + ".zip");
  std::string error;
  // Neither the writer nor Open judges names: "../odd" comes back unchanged. Refusing such a name
  // is left to ResolveEntryPath.
  ASSERT_TRUE(WriteZipFile(path, {{"datagame/", ""}, {"datagame/a.json", "{}"}, {"../odd", "kept as given"}}, &error))
      << error;
  auto archive = ZipArchive::Open(ReadFile(path).value_or(""), &error);
  fs::remove(path);
  ASSERT_TRUE(archive) << error;
  ASSERT_EQ(archive->Entries().size(), 3u);
  EXPECT_TRUE(archive->Entries()[0].isDirectory);
  EXPECT_EQ(archive->Entries()[2].name, "../odd");
  EXPECT_EQ(archive->Read(1), "{}");
}

// The kind of an entry comes from the Unix mode a tool stored with it; without one (or
// with no type bits), from the name's trailing "/". A link or device must never read as a file.
TEST(ZipWriter, EntryKindsFollowTheStoredUnixModeAndElseTheName) {
  // The optional third field is the Unix mode. "modeless/" has permission bits but no type bits,
  // so its name decides; "dir-without-slash" is a folder by its mode alone.
  const std::vector<ZipItem> items = {
      {"plain", "x"},
      {"folder/", ""},
      {"regular", "x", S_IFREG | 0644},
      {"link", "target", S_IFLNK | 0777},
      {"device", "", S_IFCHR | 0600},
      {"pipe", "", S_IFIFO | 0600},
      {"modeless/", "", 0644},
      {"dir-without-slash", "", S_IFDIR | 0755},
  };
  // Matched to items by index, so a new item needs its kind at the same position here.
  const ZipEntryKind expected[] = {ZipEntryKind::File,    ZipEntryKind::Folder,  ZipEntryKind::File,
                                   ZipEntryKind::Link,    ZipEntryKind::Special, ZipEntryKind::Special,
                                   ZipEntryKind::Folder,  ZipEntryKind::Folder};
  fs::path path = fs::temp_directory_path() / ("tindle-zipk-" + std::to_string(::getpid()) + ".zip");
  std::string error;
  ASSERT_TRUE(WriteZipFile(path, items, &error)) << error;
  auto archive = ZipArchive::Open(ReadFile(path).value_or(""), &error);
  fs::remove(path);
  ASSERT_TRUE(archive) << error;
  ASSERT_EQ(archive->Entries().size(), items.size());
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(ZipEntryKindName(archive->Entries()[i].kind), std::string(ZipEntryKindName(expected[i]))) << items[i].name;
}
