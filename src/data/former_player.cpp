#include "data/former_player.h"

#include <optional>
#include <system_error>

#include "data/backup_folder.h"
#include "data/level_stats.h"
#include "data/save_config.h"
#include "engine/log.h"

namespace former_player {
namespace {

namespace fs = std::filesystem;

// Not found is an error code too; anything else (even a file we cannot look at) is there.
bool Present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : " and ") + n;
  return text;
}

}  // namespace

SetAsideResult SetAsideLeftovers(const fs::path& dataFolder, std::string_view stamp) {
  SetAsideResult out;
  // A save there (or one that cannot even be looked at) is a player's: their stats are theirs.
  if (Present(dataFolder / SaveConfig::nameFile)) return out;

  std::vector<std::string> names;
  for (const char* name : {LevelStats::kFileName.data(), kReplaysFolder})
    if (Present(dataFolder / name)) names.push_back(name);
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
    std::error_code ec;
    fs::rename(dataFolder / name, *dir / name, ec);
    if (ec) {
      out.error += (out.error.empty() ? "" : "; ") + ("cannot move " + name + ": " + ec.message());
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
    fs::remove(*dir, ignored);  // empty: nothing went in
  }
  if (!out.error.empty()) engine::Log::Error("New player: " + out.error);
  return out;
}

}  // namespace former_player
