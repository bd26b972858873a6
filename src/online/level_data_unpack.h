#pragma once
// Installing a downloaded level-data archive into the data folder. The archive comes from the
// network, so all of it is checked before anything is written, and one bad entry refuses it
// whole: a link, a device or a folder where a level file belongs, a path that is both a
// file and a folder, an entry inflating past the caps (so a small archive cannot fill the
// disk), a level file the game could not play (the level file check of --level-file and the
// tools). Names that must not be written (unsafe, or outside the level folder "datagame/",
// where the level lookup reads) are skipped with a log line, and the rest is installed.
//
// The new level folder is built beside the installed one, from the installed files and the
// archive's, and swapped in only when complete (level_folder_swap.h): a refused archive or a
// run killed mid-install leaves the installed levels as they were. Folders are made as
// needed, whether the archive lists them or not; a level file is written whole under a
// temporary name and then renamed, in chunks for the files that are not levels.
#include <cstdint>
#include <filesystem>
#include <string>

struct UnpackLimits {
  uint64_t maxEntryBytes = uint64_t(4) << 20;     // one level file is a few kilobytes
  uint64_t maxArchiveBytes = uint64_t(64) << 20;  // every entry together, inflated
  uint64_t maxEntries = 20000;
};

struct UnpackReport {
  bool ok = false;      // the archive was installed whole (its unsafe names skipped)
  std::string error;    // why it was refused or could not be installed, naming the entry; empty when ok
  int files = 0;        // files replaced or created
  int folders = 0;      // folder entries (created or already there)
  int skipped = 0;      // entries refused for their names
};

// The folder every unpacked entry must lie in, relative to the data folder.
inline constexpr const char* kLevelFolderName = "datagame";
// Copies are made with a buffer of this size.
inline constexpr size_t kUnpackChunkBytes = 4096;

// Checks `archiveBytes` whole and installs it under `dataFolder`, or changes nothing there.
// Skipped entries and the reason for a refusal are written to the log.
UnpackReport UnpackLevelArchive(std::string archiveBytes, const std::filesystem::path& dataFolder,
                                const UnpackLimits& limits = {});
