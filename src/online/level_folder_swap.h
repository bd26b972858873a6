#pragma once
// Replacing the level folder ("datagame/" of the data folder) as one step. A new set of
// levels is built in a staging folder beside it ("datagame.incoming/"): the installed files
// first (hard links where the disk allows, copies otherwise), then what an archive carries.
// Only a complete staging folder is swapped in, by two renames; the folder it replaces is
// kept as "datagame.previous/" until the second rename is done. Whatever moment the game is
// killed at, RecoverLevelFolder finds either the old level folder or the new one whole.
#include <filesystem>
#include <string>

inline constexpr const char* kStagingFolderName = "datagame.incoming";
inline constexpr const char* kPreviousFolderName = "datagame.previous";

// Puts the data folder's level folder back in order after a run that died mid-install: a
// level folder missing beside a previous one gets the previous one back; staging and
// previous folders left over are removed. Says in the log what it did. Cheap when there is
// nothing to do.
void RecoverLevelFolder(const std::filesystem::path& dataFolder);

// A fresh staging folder holding the regular files and folders of `levelFolder` (which may
// not exist yet). False with `why` when it cannot be made; nothing is left behind then.
bool StageLevelFolder(const std::filesystem::path& levelFolder, const std::filesystem::path& staging,
                      std::string* why);

// Swaps the complete `staging` folder in as `levelFolder` and removes the folder it
// replaced. False with `why` (and the old level folder in place) when it cannot.
bool SwapInLevelFolder(const std::filesystem::path& staging, const std::filesystem::path& levelFolder,
                       std::string* why);
