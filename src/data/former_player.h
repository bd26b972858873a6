#pragma once
// A new player on a data folder an earlier player used: with no save in the folder, the level
// stats ("level_stats.json": bests and stars), the daily results ("daily_results.json") and
// the kept replays ("replays/") are someone
// else's. They are moved into "backups/new-player-<stamp>/" before the game opens them, so the
// new player starts with no stars and no bests and nothing is lost; the move is logged.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace former_player {

struct SetAsideResult {
  std::vector<std::string> moved;  // the names moved, in the folder's order
  std::filesystem::path backup;    // where they went; empty when nothing was moved
  std::string error;               // what could not be moved, and why
};

// Does nothing while the folder holds a save. `stamp` names the backup folder (a UTC time).
SetAsideResult SetAsideLeftovers(const std::filesystem::path& dataFolder, std::string_view stamp);

}  // namespace former_player
