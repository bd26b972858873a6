// --export-save and --import-save through the real game: an export onto anything but a new
// file or a regular file outside the data folder is refused with exit code 2 and the target
// left as it was; an import holding values the game cannot play is refused the same way,
// with nothing in the data folder changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Taken from the build tree, so a build without the game leaves this path empty; SetUp turns that
// into a skip, not a failure.
const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";

// `userFields` is spliced in as raw text, so it must hold at least one JSON member and no trailing
// comma. Numbers reach the game exactly as written: 1e9 stays 1e9, and a value past 64 bits is not
// rounded on the way.
std::string SaveWith(const std::string& userFields) {
  return "{\n\"DataUser\":{" + userFields +
         ",\"mTimeLogin\":1732579200},\n\"DataTutorial\":{\"mTutorialProgress\":\"0=1=0=0=0=0=0=0=0=0=0\"}}";
}

// Every file under `folder` (links as their target text), to compare before and after; the
// lock a run takes names only its process.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // Sorted by relative name, so two snapshots compare equal whatever order the folder is walked
  // in.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = e.path().lexically_relative(folder).string();
    if (name == "tindle.lock") continue;
    // The link test must come first: is_regular_file follows links, so a link replaced by a file
    // of the same content would otherwise look unchanged. A FIFO falls through to "<special>"
    // without being opened, since reading one with no writer would block.
    if (e.is_symlink()) files[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file()) files[name] = engine::ReadFile(e.path()).value_or("<unreadable>");
    else files[name] = e.is_directory() ? "<folder>" : "<special>";
  }
  return files;
}

class SaveTransferCli : public ::testing::Test {
 protected:
  // `data` and `place` are siblings in a fresh scratch folder, so a target in `place` counts as
  // outside the data folder. The starting save is playable: it gives an export something to write
  // and a refused import something it could have damaged.
  void SetUp() override {
    if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
    data = dir.Path() / "data";
    place = dir.Path() / "place";  // the targets, away from the runner's own files
    fs::create_directory(data);
    fs::create_directory(place);
    ASSERT_TRUE(engine::WriteFileAtomic(data / "userdata.dat", SaveWith("\"mGold\":140,\"mLevel\":23"), nullptr));
  }
  testing_support::ProgramRun Game(const std::string& flag, const fs::path& file) {
    return testing_support::RunProgram(dir.Path(), {kGame.string(), "--data-dir", data.string(), flag, file.string()},
                                       {"", "", 20, false});
  }
  testing_support::TempDir dir;
  fs::path data, place;
};

}  // namespace

// The targets pile up in one `place` folder, so each case uses names of its own. A target is made
// just before its run and before the first snapshot, which keeps the setup out of the comparison.
TEST_F(SaveTransferCli, AnExportOntoAnythingButAPlainFileOutsideTheFolderIsRefused) {
  struct Case {
    const char* name;
    std::function<fs::path()> make;  // the target
  } cases[] = {
      {"a FIFO", [&] {
         ::mkfifo((place / "pipe").c_str(), 0600);
         // Opening a FIFO for writing waits for a reader and none exists here, so a program that
         // opened the target before checking its kind would hang.
         return place / "pipe";
       }},
      {"a link to a file", [&] {
         // The snapshot holds both the link's text and the victim's content, so writing through
         // the link and replacing the link would each show.
         EXPECT_TRUE(engine::WriteFileAtomic(place / "victim", "the player's notes", nullptr));
         fs::create_symlink(place / "victim", place / "link");
         return place / "link";
       }},
      {"a dangling link", [&] {
         // "nowhere" is never created; a write that followed the link would make it appear in the
         // second snapshot.
         fs::create_symlink(place / "nowhere", place / "dangling");
         return place / "dangling";
       }},
      {"a folder", [&] {
         fs::create_directory(place / "folder");
         return place / "folder";
       }},
      {"the folder's own save", [&] { return data / "userdata.dat"; }},
      {"the save through a link to the folder", [&] {
         // The last part of this path is an ordinary file; only resolving its parent shows that it
         // lies in the data folder.
         fs::create_directory_symlink(data, place / "data-link");
         return place / "data-link" / "userdata.dat";
       }},
      {"a new file inside the data folder", [&] { return data / "export.json"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = c.make();
    // Both folders are compared, because some targets lie in `place` and others in `data`.
    const auto before = std::pair(Snapshot(place), Snapshot(data));
    const auto r = Game("--export-save", target);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("export refused"), std::string::npos) << r.err;
    EXPECT_EQ(std::pair(Snapshot(place), Snapshot(data)), before);
  }
  // A character device (the null device's numbers) can be made only as root.
  const fs::path device = place / "device";
  // Without the right to make device nodes the call fails and this part is passed over. The check
  // looks at the node's kind, since a null device keeps no content to compare: a rename over it
  // would leave a regular file.
  if (::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0) {
    const auto r = Game("--export-save", device);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
  }
}

TEST_F(SaveTransferCli, AnExportWritesANewFileOrReplacesAPlainOne) {
  const fs::path fresh = place / "backup.json", old = place / "old.json";
  ASSERT_TRUE(engine::WriteFileAtomic(old, "last week's backup", nullptr));
  // The first target does not exist yet and the second holds other text, so finding the format
  // name in both proves a write and a replacement.
  for (const fs::path& target : {fresh, old}) {
    const auto r = Game("--export-save", target);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << target;
    EXPECT_NE(engine::ReadFile(target).value_or("").find("tindle-save-export"), std::string::npos) << target;
  }
}

TEST_F(SaveTransferCli, AnImportOfValuesTheGameCannotPlayIsRefusedWithNothingChanged) {
  // The highest playable level is 349, so 350 is the first one refused. 2^63 is one more than a
  // signed 64-bit integer holds (9223372036854775807), and it is reported as not a whole number
  // instead of as out of range.
  struct Case {
    const char* name;
    std::string fields;
    const char* why;
  } cases[] = {
      {"a level of 1e9", "\"mGold\":5,\"mLevel\":1e9", "\"mLevel\" 1000000000 is outside 0..349"},
      {"a level at the 32-bit end", "\"mGold\":5,\"mLevel\":2147483647", "\"mLevel\" 2147483647 is outside"},
      {"a level past the last", "\"mLevel\":350", "\"mLevel\" 350 is outside"},
      {"negative gold", "\"mGold\":-1,\"mLevel\":3", "\"mGold\" -1 is outside"},
      {"gold of 2^63", "\"mGold\":9223372036854775808,\"mLevel\":3", "\"mGold\" 9223372036854775808 is not a whole"},
      {"a negative booster count", "\"mNumBoosterKey\":-2", "\"mNumBoosterKey\" -2 is outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept beside the data folder, not in it, so rewriting it for each case cannot disturb the
    // snapshots.
    const fs::path file = dir.Path() / "import.json";
    // The save goes in as a JSON string, not as a nested object, so its odd numbers stay text
    // until the game parses them.
    const nlohmann::json bundle = {{"format", "tindle-save-export"}, {"version", 1}, {"save", SaveWith(c.fields)}};
    ASSERT_TRUE(engine::WriteFileAtomic(file, bundle.dump(), nullptr));
    const auto before = Snapshot(data);
    const auto r = Game("--import-save", file);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("import refused"), std::string::npos) << r.err;
    // The reason must name the field and its value, so a refusal for some other cause does not
    // pass the case.
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(data), before);
  }
}
