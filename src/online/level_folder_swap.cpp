/*
 * Replaces the installed levels by renaming folders inside one parent, so that after a kill the
 * folders found on the disk tell how far the install got. The calls go in order:
 * RecoverLevelFolder clears what an earlier run left, StageLevelFolder builds a new tree from the
 * installed one, the caller adds its files to it, and SwapInLevelFolder puts it in place. Nothing
 * is kept in memory between them.
 */
#include "online/level_folder_swap.h"

#include <system_error>

#include "engine/files.h"
#include "engine/log.h"
#include "online/level_data_unpack.h"

namespace {

namespace fs = std::filesystem;

// Extends the name rather than adding a path level: "datagame" and ".previous" give
// "datagame.previous" in the same parent. For the level folder this must equal
// kPreviousFolderName, where RecoverLevelFolder looks.
fs::path Beside(const fs::path& levelFolder, const char* suffix) {
  return levelFolder.parent_path() / (levelFolder.filename().string() + suffix);
}
fs::path PreviousOf(const fs::path& levelFolder) { return Beside(levelFolder, ".previous"); }

// symlink_status does not follow links, so a link to a folder is not a folder here.
bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(path, ec));
}
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

void RemoveLeftover(const fs::path& path, const char* what) {
  if (!Exists(path)) return;
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) engine::Log::Warning("Level data: cannot remove the " + std::string(what) + " " + path.string() + ": " + ec.message());
  else engine::Log::Info("Level data: removed the " + std::string(what) + " " + path.string() + " of an earlier run");
}

// A file is shared with the installed folder where the disk allows: nothing writes into an
// installed file, a new one is renamed over it.
bool StageFile(const fs::path& from, const fs::path& to, std::string* why) {
  std::error_code ec;
  // Any link failure falls through to a real copy, and copy_file resets ec.
  fs::create_hard_link(from, to, ec);
  if (!ec) return true;
  fs::copy_file(from, to, ec);
  if (!ec) return true;
  *why = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
  return false;
}

bool StageTree(const fs::path& levelFolder, const fs::path& staging, std::string* why) {
  std::error_code ec;
  // create_directory returns false without an error when the folder is already there; that is
  // refused too, so files of an earlier staging cannot mix with these.
  if (!fs::create_directory(staging, ec) || ec) {
    *why = "cannot create " + staging.string() + (ec ? ": " + ec.message() : ": it is there");
    return false;
  }
  if (!Exists(levelFolder)) return true;
  if (!IsFolder(levelFolder)) {
    *why = levelFolder.string() + " is not a folder";
    return false;
  }
  // A folder is visited before its contents, so the parent of each target exists by the time a
  // file is linked into it.
  fs::recursive_directory_iterator it(levelFolder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path to = staging / it->path().lexically_relative(levelFolder);
    const fs::file_status status = it->symlink_status(ec);
    // Leaving at once keeps the error for the test after the loop; increment would overwrite ec.
    if (ec) break;
    if (fs::is_directory(status)) {
      fs::create_directory(to, ec);
      if (ec) break;
    } else if (fs::is_regular_file(status)) {
      if (!StageFile(it->path(), to, why)) return false;
    } else {
      // The level lookup reads regular files only; a link or device there was never a level.
      engine::Log::Warning("Level data: left out " + it->path().string() + ", which is not a regular file");
    }
  }
  if (ec) {
    *why = "cannot copy the installed levels of " + levelFolder.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

void RecoverLevelFolder(const fs::path& dataFolder) {
  const fs::path levelFolder = dataFolder / kLevelFolderName;
  const fs::path previous = dataFolder / kPreviousFolderName;
  if (!Exists(levelFolder) && IsFolder(previous)) {
    // The run died between the two renames of a swap: the old levels come back, and the
    // version keys, recorded only after a swap, still describe them.
    std::error_code ec;
    fs::rename(previous, levelFolder, ec);
    if (ec) engine::Log::Warning("Level data: cannot put " + previous.string() + " back: " + ec.message());
    else engine::Log::Info("Level data: an install was cut short; the levels installed before it are back");
    engine::SyncFolder(dataFolder);
  }
  RemoveLeftover(previous, "replaced level folder");
  RemoveLeftover(dataFolder / kStagingFolderName, "unfinished level install");
}

bool StageLevelFolder(const fs::path& levelFolder, const fs::path& staging, std::string* why) {
  if (StageTree(levelFolder, staging, why)) return true;
  std::error_code ec;
  fs::remove_all(staging, ec);
  return false;
}

bool SwapInLevelFolder(const fs::path& staging, const fs::path& levelFolder, std::string* why) {
  const fs::path previous = PreviousOf(levelFolder);
  const bool hadLevels = Exists(levelFolder);
  std::error_code ec;
  if (hadLevels) {
    // Fails when a previous folder with files in it is still there, so RecoverLevelFolder has to
    // run first.
    fs::rename(levelFolder, previous, ec);
    if (ec) {
      *why = "cannot move " + levelFolder.string() + " aside: " + ec.message();
      return false;
    }
  }
  fs::rename(staging, levelFolder, ec);
  if (ec) {
    *why = "cannot move " + staging.string() + " in: " + ec.message();
    std::error_code back;
    if (hadLevels) fs::rename(previous, levelFolder, back);
    engine::SyncFolder(levelFolder.parent_path());
    return false;
  }
  // The renames are flushed before the old folder is deleted.
  engine::SyncFolder(levelFolder.parent_path());
  if (hadLevels) {
    // The new levels are already in place, so a failure here is only logged; the next
    // RecoverLevelFolder tries the removal again.
    fs::remove_all(previous, ec);
    if (ec) engine::Log::Warning("Level data: cannot remove " + previous.string() + ": " + ec.message());
  }
  return true;
}
