/*
 * Moves what an earlier player left in a data folder without a save into a fresh backup folder. It
 * first lists the names that are present, then makes the folder, then moves them one by one, so
 * the result can hold both moved names and errors.
 */
#include "data/former_player.h"

#include <optional>
#include <system_error>

#include "data/backup_folder.h"
#include "data/daily_results.h"
#include "data/level_stats.h"
#include "data/save_config.h"
#include "engine/log.h"

namespace former_player {
namespace {

namespace fs = std::filesystem;

// Three names a, b and c become "a and b and c".
std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : " and ") + n;
  return text;
}

}  // namespace

SetAsideResult SetAsideLeftovers(const fs::path& dataFolder, std::string_view stamp) {
  SetAsideResult out;
  // A save there (or one that cannot even be looked at) is a player's: their stats are theirs.
  if (backup_folder::Present(dataFolder / SaveConfig::nameFile)) return out;

  std::vector<std::string> names;
  for (const char* name : {LevelStats::kFileName.data(), DailyResults::kFileName.data(), kReplaysFolder})
    if (backup_folder::Present(dataFolder / name)) names.push_back(name);
  // Returning here avoids making a backup folder with nothing to put in it.
  if (names.empty()) return out;

  std::string why;
  const std::optional<fs::path> dir = backup_folder::Make(dataFolder, "new-player", stamp, &why);
  if (!dir) {
    out.error = why;
    engine::Log::Error("New player: " + Join(names) + " of an earlier player stay in " + dataFolder.string() +
                       " (" + why + ")");
    return out;
  }
  for (const std::string& name : names) {
    // An empty reason means the move worked; no value means there was nothing to move any more,
    // which is reported as an error too.
    const std::string why = backup_folder::MoveInto(dataFolder, name, *dir).value_or("it is gone");
    if (!why.empty()) {
      out.error += (out.error.empty() ? "" : "; ") + ("cannot move " + name + ": " + why);
      // One failed move does not stop the others.
      continue;
    }
    out.moved.push_back(name);
  }
  if (!out.moved.empty()) {
    out.backup = *dir;
    engine::Log::Info("New player: no save in " + dataFolder.string() + "; the " + Join(out.moved) +
                      " of an earlier player were moved to " + dir->string());
  } else {
    std::error_code ignored;
    // Plain remove, unlike remove_all, fails on a folder that is not empty, so it cannot delete
    // files.
    fs::remove(*dir, ignored);  // empty: nothing went in
  }
  if (!out.error.empty()) engine::Log::Error("New player: " + out.error);
  return out;
}

}  // namespace former_player
