#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
  bool headless = false;
  std::string script;      // --script FILE
  std::string dataDir;     // --data-dir DIR
  std::string levelFile;   // --level-file FILE
  std::string levelCode;   // --level-code CODE: a share code, played like a level file
  bool editor = false;     // --editor [FILE]: the level studio
  std::string editorFile;  // the file it opens and saves (none: the --level-code board or the built-in one)
  std::string replay;      // --replay FILE: plays that replay on the --level-file or --level-code board
  std::optional<int64_t> now;  // --now SECONDS: local seconds at start
  std::string screenshot;  // --screenshot FILE, written when the run ends
  bool demo = false;       // --demo: the interface showcase in place of the board
  std::optional<int32_t> intro;  // --intro LEVEL: that level's mechanic introduction over its board
  bool buildVideo = false;     // --build-video: the filming mode (no adverts, vibration or reports)
  bool buildVideoEdt = false;  // --build-video-edt: the video editor mode
  std::string configUrl;   // --config-url URL: the remote config file
  std::string archiveUrl;  // --archive-url URL: the folder of level archives
  int width = 540, height = 960;
  bool sizeGiven = false;   // --width or --height was given
  bool fullscreen = false;  // --fullscreen
  std::string renderer = "auto";  // --renderer: auto, software or gpu
  bool profileStartup = false;  // --profile-startup: print how long each start-up phase took
  std::string exportSave;  // --export-save FILE: write the player's data to FILE and stop
  std::string importSave;  // --import-save FILE: replace the player's data with FILE's and stop
  double soakSeconds = 0;  // --soak SECONDS: a random session through the whole game, checked at each step
  uint64_t soakSeed = 1;   // --seed S: the soak's session
};

// One designer's board (--level-file or --level-code) instead of the player's game.
inline bool PlaysOneLevel(const AppOptions& o) { return !o.levelFile.empty() || !o.levelCode.empty(); }

struct ParsedOptions {
  AppOptions options;
  int exitCode = -1;   // >= 0: stop now with this code (help, version or a bad command line)
  std::string output;  // what to print before stopping (to stdout for 0, stderr otherwise)
};

ParsedOptions ParseOptions(int argc, char** argv);
