#pragma once
// tindle-tools pack: turns a folder of level files into what a file host serves to the game:
// the remote config "TindleSort/ConfigGameAnd.dat" announcing the new data version, and the
// level archive "TindleSort/DataMap/<version>.zip" it points to (folder entries first, then
// the level files as "datagame/Levels/<name>.json"). Every level file is checked as the game
// will read it before anything is written; archives of earlier versions are left in place.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kPackCommandSummary = "Build the remote config and the level archive a file host serves";

struct PackRequest {
  std::filesystem::path levels;  // a folder of Level_N.json / Level_Na.json / Level_Nb.json
  std::filesystem::path out;     // the host's folder (what `serve` serves)
  int verData = 0;               // the data version the archive carries
  int minVerData = 0;            // the least game version that may use it
  int minVer = 0;                // the least game version that may read the config
  int numLevel = 0;              // the level count of the data
  std::string host;              // where `out` is served, ending in "/"
};

struct PackResult {
  std::filesystem::path config, archive;
  std::vector<std::string> entries;  // in archive order
};

// Checks the level files and writes the two files; false with `error` on the first problem.
bool PackLevels(const PackRequest& request, PackResult* result, std::string* error);

// `args` are the words after "pack". Exit codes: 0 written, 1 a level file or a write failed,
// 2 bad arguments.
int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
