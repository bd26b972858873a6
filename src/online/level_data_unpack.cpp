/*
 * Unpacks a level archive held in memory into the data folder. UnpackLevelArchive opens it, checks
 * the declared sizes with WithinCaps, then walks the entries in order, resolving each name to a
 * path before UnpackFolder or UnpackFile touches the disk. A refused name skips that entry, while
 * a failed write or folder ends the run through Stop. Files replaced before a stop stay in place,
 * and their folders are flushed on the way out.
 */
#include "online/level_data_unpack.h"

#include <set>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/zip.h"

namespace {

namespace fs = std::filesystem;

// Works on a copy of the report, so the counts gathered before the stop reach the caller.
UnpackReport Stop(UnpackReport report, std::string why) {
  report.ok = false;
  report.error = std::move(why);
  engine::Log::Warning("Unzip Data: stopped: " + report.error);
  return report;
}

// The caps are checked on the sizes the archive declares before anything is written; the
// reader then refuses any entry that inflates past its declared size.
bool WithinCaps(const engine::ZipArchive& archive, const UnpackLimits& limits, std::string* why) {
  const auto& entries = archive.Entries();
  if (entries.size() > limits.maxEntries) {
    *why = "refused the archive: " + std::to_string(entries.size()) + " entries, over the limit of " +
           std::to_string(limits.maxEntries);
    return false;
  }
  uint64_t total = 0;
  for (const engine::ZipEntry& e : entries) {
    if (e.size > limits.maxEntryBytes) {
      *why = "refused the archive: entry \"" + e.name + "\" inflates to " + std::to_string(e.size) +
             " bytes, over the limit of " + std::to_string(limits.maxEntryBytes) + " per entry";
      return false;
    }
    // Sizes equal to a limit pass: with the defaults, 16 entries of 4 MiB make exactly 64 MiB and
    // are accepted, and one more byte is refused.
    total += e.size;
    if (total > limits.maxArchiveBytes) {
      *why = "refused the archive: its entries inflate to more than " + std::to_string(limits.maxArchiveBytes) +
             " bytes (the limit), reached at \"" + e.name + "\"";
      return false;
    }
  }
  return true;
}

// Only the level folder takes downloaded files: the save and the settings beside it are not
// the archive's to replace.
bool InLevelFolder(const fs::path& resolved, const fs::path& root) {
  // Compares the whole first path component, not a text prefix, so "datagame2/x" is refused. The
  // comparison is purely lexical and does not look at the disk.
  auto rel = resolved.lexically_relative(root);
  return !rel.empty() && *rel.begin() == kLevelFolderName;
}

bool UnpackFolder(const fs::path& path, std::string* why) {
  std::error_code ec;
  // The return value is ignored because it is also false when the folder already exists; ec and
  // is_directory decide instead.
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path, ec)) {
    *why = "cannot create the folder " + path.string() + (ec ? ": " + ec.message() : ": a file is in the way");
    return false;
  }
  return true;
}

bool UnpackFile(const engine::ZipArchive& archive, size_t index, const fs::path& path, std::string* why) {
  std::error_code ec;
  if (!fs::is_directory(path.parent_path(), ec)) {
    *why = "the folder of " + path.string() + " does not exist (its folder entry must come first)";
    return false;
  }
  if (fs::is_directory(path, ec)) {
    *why = path.string() + " is a folder";
    return false;
  }
  engine::AtomicFileWriter out;
  if (!out.Open(path, why)) return false;
  std::string writeError;
  bool read = archive.ReadChunks(
      index, kUnpackChunkBytes, [&](std::string_view piece) { return out.Write(piece, &writeError); }, why);
  if (!read) {
    // An error from the writer takes precedence over the reader's message in why.
    if (!writeError.empty()) *why = writeError;
    return false;  // the writer removes its temporary file
  }
  // The folder flush is left out here because SyncFolders does it once per folder at the end.
  return out.Commit(why, /*syncFolder=*/false);
}

// The renames of the files unpacked so far reach the disk: their folders are flushed once
// each, not once per file.
void SyncFolders(const std::set<fs::path>& folders) {
  // A failed flush is only logged and does not change the report.
  for (const fs::path& folder : folders)
    if (!engine::SyncFolder(folder)) engine::Log::Warning("Unzip Data: cannot flush the folder " + folder.string());
}

}  // namespace

UnpackReport UnpackLevelArchive(std::string archiveBytes, const fs::path& dataFolder, const UnpackLimits& limits) {
  UnpackReport report;
  std::string why;
  auto archive = engine::ZipArchive::Open(std::move(archiveBytes), &why);
  if (!archive) return Stop(report, "the download is not a readable archive: " + why);
  archive->SetMaxEntryBytes(limits.maxEntryBytes);
  if (!WithinCaps(*archive, limits, &why)) return Stop(report, why);

  const auto& entries = archive->Entries();
  std::set<fs::path> written;  // folders that received files
  // The destructor runs on every return below, including those through Stop, so files already
  // renamed are flushed then too. It must be declared after written, which it refers to, so that
  // it is destroyed first.
  struct FlushOnExit {
    std::set<fs::path>& folders;
    ~FlushOnExit() { SyncFolders(folders); }
  } flush{written};
  for (size_t i = 0; i < entries.size(); ++i) {
    const engine::ZipEntry& entry = entries[i];
    // Nameless entries are passed over without a log line and are not counted in skipped.
    if (entry.name.empty()) continue;
    auto path = engine::ResolveEntryPath(dataFolder, entry.name, &why);
    if (path && !InLevelFolder(*path, dataFolder)) {
      // Clearing the path sends the entry through the same skip branch as a name that failed to
      // resolve.
      path.reset();
      why = std::string("outside the level folder \"") + kLevelFolderName + "/\"";
    }
    if (!path) {
      ++report.skipped;
      engine::Log::Warning("Unzip Data: skipped the entry \"" + entry.name + "\": " + why);
      continue;
    }
    if (entry.isDirectory) {
      if (!UnpackFolder(*path, &why)) return Stop(report, "entry \"" + entry.name + "\": " + why);
      ++report.folders;
    } else {
      if (!UnpackFile(*archive, i, *path, &why)) return Stop(report, "entry \"" + entry.name + "\": " + why);
      written.insert(path->parent_path());
      ++report.files;
    }
  }
  // Skipped entries do not prevent success, so a caller that cares must look at report.skipped as
  // well.
  report.ok = true;
  return report;
}
