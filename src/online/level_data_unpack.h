#pragma once
// Unpacking a downloaded level-data archive into the data folder. The archive comes from the
// network, so every entry is checked before anything is written: names must stay inside the
// level folder ("datagame/" of the data folder, where the level lookup reads), and the
// inflated sizes must stay under caps, so that a small archive cannot fill the disk.
//
// Entries are unpacked in archive order. A folder entry creates its folder; a file entry is
// written whole under a temporary name beside its target and then renamed over it, so a
// level file is always either the old one or the complete new one. A file whose folder does
// not exist yet (its folder entry comes later, or is missing) stops the unpacking there.
#include <cstdint>
#include <filesystem>
#include <string>

struct UnpackLimits {
  uint64_t maxEntryBytes = uint64_t(4) << 20;     // one level file is a few kilobytes
  uint64_t maxArchiveBytes = uint64_t(64) << 20;  // every entry together, inflated
  uint64_t maxEntries = 20000;
};

struct UnpackReport {
  bool ok = false;      // every entry was unpacked or skipped as unsafe
  std::string error;    // why it stopped, naming the entry; empty when ok
  int files = 0;        // files replaced or created
  int folders = 0;      // folder entries (created or already there)
  int skipped = 0;      // entries refused for their names
};

// The folder every unpacked entry must lie in, relative to the data folder.
inline constexpr const char* kLevelFolderName = "datagame";
// Copies are made with a buffer of this size.
inline constexpr size_t kUnpackChunkBytes = 4096;

// Unpacks `archiveBytes` under `dataFolder`. Skipped entries and the reason unpacking
// stopped are written to the log.
UnpackReport UnpackLevelArchive(std::string archiveBytes, const std::filesystem::path& dataFolder,
                                const UnpackLimits& limits = {});
