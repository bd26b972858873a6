#pragma once
// The data folder's "backups/": every time the game moves or copies a player's files out of
// the way (an import, a new player on a folder an earlier one used), they go into a fresh
// folder of their own there, named by what happened and when. Nothing in it is ever removed
// by the game.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace backup_folder {

inline constexpr std::string_view kFolder = "backups";

// "YYYYMMDD-HHMMSS" of a moment, in UTC.
std::string UtcStamp(std::time_t seconds);

// Makes "backups/<kind>-<stamp>" in `dataFolder` ("-2", "-3", ... added when that is taken)
// and returns it; nothing and `error` when it cannot be made.
std::optional<std::filesystem::path> Make(const std::filesystem::path& dataFolder, std::string_view kind,
                                          std::string_view stamp, std::string* error);

// True when something has that path, even something that cannot be looked at.
bool Present(const std::filesystem::path& path);

// Moves `name` of `dataFolder` (a file or a folder) into `dir`, a folder Make gave. Nothing
// when there is nothing by that name; else an empty text when it moved, or why it did not.
std::optional<std::string> MoveInto(const std::filesystem::path& dataFolder, const std::string& name,
                                    const std::filesystem::path& dir);

}  // namespace backup_folder
