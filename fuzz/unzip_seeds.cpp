// Writes the seeds of fuzz_unzip with the game's own zip writer: small level archives as a
// download brings them, and hostile ones whose names point outside the level folder.
//   build-fuzz/fuzz/fuzz_unzip_seeds fuzz/seeds/unzip
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/zip.h"

namespace {

// A level the level check takes: the download installs only those.
const std::string kLevel =
    R"({"levelNumber":2,"tubes":[{"tubeType":0,"maxBallCapacity":3,"layers":[{"ballIds":[1,1,2]}]},)"
    R"({"tubeType":0,"maxBallCapacity":3,"layers":[{"ballIds":[2,2,1]}]},)"
    R"({"tubeType":0,"maxBallCapacity":3,"layers":[{"ballIds":[]}]}]})";

// One archive to write. The order of the items is part of the case: file_before_folder.zip lists a
// level ahead of the folders that hold it.
struct Seed {
  const char* file;
  // Each item is an entry name and its content; a name ending in a slash stands for a folder and
  // has empty content. Only link.zip gives a third value, the Unix mode of a symbolic link, which
  // makes the content the link's target.
  std::vector<engine::ZipItem> items;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  // Missing parents are created too, and a folder that already exists is fine, so the seeds can be
  // written again in place.
  std::filesystem::create_directories(out);
  // Names are meant relative to the data folder: "datagame/../../escape.json" goes down one and up
  // two, ending beside that folder, while "datagame/../prefs.json" ends inside it, on the
  // preference file.
  const std::vector<Seed> seeds = {
      {"levels.zip", {{"datagame/", ""}, {"datagame/Levels/", ""}, {"datagame/Levels/Level_2.json", kLevel}}},
      {"file_before_folder.zip", {{"datagame/Levels/Level_1.json", kLevel}, {"datagame/", ""}, {"datagame/Levels/", ""}}},
      {"dot_dot.zip",
       {{"datagame/", ""}, {"../outside.json", "x"}, {"datagame/../../escape.json", "x"}, {"datagame/../prefs.json", "{}"}}},
      {"absolute.zip", {{"/tmp/tindle-absolute.json", "x"}, {"C:/x.json", "x"}, {"datagame/", ""}, {"/datagame/a.json", "x"}}},
      {"odd_names.zip",
       {{"datagame/", ""},
        {"datagame\\Levels\\Level_2.json", "x"},
        {"datagame/./a.json", "x"},
        {"datagame//b.json", "x"},
        {"userdata.dat", "x"},
        {"datagame", "a file where the folder goes"}}},
      {"file_over_folder.zip", {{"datagame/", ""}, {"datagame/Levels/", ""}, {"datagame/Levels", "x"}}},
      {"no_folders.zip", {{"datagame/Levels/Level_2.json", kLevel}, {"datagame/Levels/Level_3.json", kLevel}}},
      {"link.zip", {{"datagame/Levels/Level_2.json", kLevel}, {"datagame/Levels/Level_3.json", "../../prefs.json", 0120777}}},
      {"folder_at_level.zip", {{"datagame/Levels/Level_2.json", kLevel}, {"datagame/Levels/Level_3.json/", ""}}},
  };
  // The first failure ends the run with 1, leaving the archives before it on disk; 2 is kept for
  // wrong usage.
  for (const Seed& s : seeds) {
    std::string why;
    if (!engine::WriteZipFile(out / s.file, s.items, &why)) {
      std::fprintf(stderr, "%s: %s\n", s.file, why.c_str());
      return 1;
    }
  }
  return 0;
}
