#pragma once
// What the player must be told about their data (a damaged save, a save that did not reach
// the disk, a folder without its lock), waiting for the screen to show it. The data layer
// posts; the toast layer shows each one in the game's language, in the order posted. Main
// thread only.
#include <string>
#include <vector>

namespace player_notices {

// One sentence of the text table: its key, the English to fall back on, and its "{0}" ...
// When `items` is not empty, its pieces (each one of the table too), joined by ", ", are
// the last argument: a list put together in the player's language.
struct Line {
  std::string key;
  std::string fallback;
  std::vector<std::string> args;
  std::vector<Line> items;
};

struct Notice {
  std::string kind;  // a notice of the same kind still waiting is replaced, not doubled
  std::vector<Line> lines;
};

inline constexpr const char* kDamagedSave = "damaged-save";
inline constexpr const char* kSaveFailed = "save-failed";
inline constexpr const char* kFolderUnlocked = "folder-unlocked";

void Post(Notice notice);
// The notices not yet shown, oldest first.
const std::vector<Notice>& Waiting();
// Takes the oldest one off, once it is on screen.
void PopOldest();
void Clear();

}  // namespace player_notices
