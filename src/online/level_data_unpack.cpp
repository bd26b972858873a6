#include "online/level_data_unpack.h"

#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "board/level/level_file.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/zip.h"
#include "online/level_folder_swap.h"

namespace {

namespace fs = std::filesystem;

// Works on a copy of the report, so the counts gathered before the stop reach the caller.
UnpackReport Stop(UnpackReport report, std::string why) {
  report.ok = false;
  report.error = std::move(why);
  engine::Log::Warning("Unzip Data: stopped: " + report.error);
  return report;
}

// The caps are checked on the sizes the archive declares before anything is read; the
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

// One entry that will be installed: where it goes inside the level folder, and for a level
// file the text that passed the level check.
struct Planned {
  size_t index = 0;
  fs::path path;  // relative to the level folder
  bool folder = false;
  std::optional<std::string> text;
};

struct Plan {
  std::vector<Planned> entries;
  int skipped = 0;
};

bool IsJsonName(const std::string& name) {
  if (name.size() < 5) return false;
  std::string tail = name.substr(name.size() - 5);
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".json";
}

// Where the level lookup reads: "Levels/<name>.json" inside the level folder. Any such name
// is checked as a level, whatever the rest of it, so that no spelling slips past the check.
bool IsLevelPath(const fs::path& rel) {
  auto part = rel.begin();
  if (part == rel.end() || *part != "Levels") return false;
  if (++part == rel.end() || !IsJsonName(part->string())) return false;
  return ++part == rel.end();
}

// The entry's path inside the level folder, or nothing (with `why`) for a name that must
// not be written: unsafe, or outside the level folder (the save beside it is not the
// archive's to replace).
std::optional<fs::path> InsideLevelFolder(const std::string& name, std::string* why) {
  const fs::path root = "/";
  auto resolved = engine::ResolveEntryPath(root, name, why);
  if (!resolved) return std::nullopt;
  const fs::path rel = resolved->lexically_relative(root);
  if (rel.empty() || *rel.begin() != kLevelFolderName) {
    *why = std::string("outside the level folder \"") + kLevelFolderName + "/\"";
    return std::nullopt;
  }
  if (rel == kLevelFolderName) return fs::path();
  return rel.lexically_relative(kLevelFolderName);
}

// What each path of the archive is, named or implied by a deeper entry, so that no path is
// both a file and a folder and no folder stands where a level file belongs.
class Shapes {
 public:
  bool Add(const fs::path& path, bool folder, std::string* why) {
    fs::path parent;
    for (auto part = path.begin(); part != path.end(); ++part) {
      parent /= *part;
      const bool last = std::next(part) == path.end();
      if (!Claim(parent, !last || folder, last, why)) return false;
    }
    return true;
  }

 private:
  bool Claim(const fs::path& path, bool folder, bool named, std::string* why) {
    if (folder && IsLevelPath(path)) {
      *why = "a folder where the level file " + path.generic_string() + " belongs";
      return false;
    }
    auto [it, fresh] = folders_.emplace(path, folder);
    if (fresh) return true;
    if (it->second != folder) {
      *why = path.generic_string() + " is both a file and a folder in the archive";
      return false;
    }
    if (!folder && named) {
      *why = path.generic_string() + " is in the archive twice";
      return false;
    }
    return true;
  }
  std::map<fs::path, bool> folders_;  // path -> is a folder
};

// Everything about one entry that can be known without writing: its name, its kind, where
// it goes, and for a level file whether the game can play it. False refuses the archive.
bool PlanEntry(const engine::ZipArchive& archive, size_t index, Shapes* shapes, Plan* plan, std::string* why) {
  const engine::ZipEntry& entry = archive.Entries()[index];
  if (entry.name.empty()) return true;
  std::string reason;
  const std::optional<fs::path> path = InsideLevelFolder(entry.name, &reason);
  if (!path) {
    ++plan->skipped;
    engine::Log::Warning("Unzip Data: skipped the entry \"" + entry.name + "\": " + reason);
    return true;
  }
  auto refuse = [&](const std::string& what) {
    *why = "refused the archive: entry \"" + entry.name + "\": " + what;
    return false;
  };
  if (entry.kind == engine::ZipEntryKind::Link || entry.kind == engine::ZipEntryKind::Special)
    return refuse(std::string("a ") + engine::ZipEntryKindName(entry.kind) + "; only files and folders are installed");
  Planned planned{index, *path, entry.isDirectory || entry.kind == engine::ZipEntryKind::Folder, std::nullopt};
  if (path->empty()) {
    if (!planned.folder) return refuse("a file in place of the level folder");
  } else if (!shapes->Add(*path, planned.folder, &reason)) {
    return refuse(reason);
  }
  if (!planned.folder && IsLevelPath(*path)) {
    planned.text = archive.Read(index, &reason);
    if (!planned.text) return refuse(reason);
    if (!LevelFromFileText(*planned.text, &reason)) return refuse("the level " + reason);
  }
  plan->entries.push_back(std::move(planned));
  return true;
}

bool WriteEntry(const engine::ZipArchive& archive, const Planned& entry, const fs::path& target, std::string* why) {
  std::error_code ec;
  fs::create_directories(entry.folder ? target : target.parent_path(), ec);
  if (ec || !fs::is_directory(entry.folder ? target : target.parent_path(), ec)) {
    *why = "cannot create the folder " + (entry.folder ? target : target.parent_path()).string() +
           (ec ? ": " + ec.message() : ": a file is in the way");
    return false;
  }
  if (entry.folder) return true;
  if (fs::is_directory(fs::symlink_status(target, ec))) {
    *why = target.string() + " is a folder";
    return false;
  }
  engine::AtomicFileWriter out;
  if (!out.Open(target, why)) return false;
  if (entry.text) {
    if (!out.Write(*entry.text, why)) return false;
  } else {
    std::string writeError;
    const bool read = archive.ReadChunks(
        entry.index, kUnpackChunkBytes, [&](std::string_view piece) { return out.Write(piece, &writeError); }, why);
    if (!read) {
      if (!writeError.empty()) *why = writeError;
      return false;  // the writer removes its temporary file
    }
  }
  return out.Commit(why, /*syncFolder=*/false);
}

// Writes the plan into the staging folder; every folder that received a file is flushed,
// so that the swap that follows never brings in a folder whose files are not on the disk.
bool WriteStaging(const engine::ZipArchive& archive, const Plan& plan, const fs::path& staging, UnpackReport* report,
                  std::string* why) {
  std::set<fs::path> written;
  for (const Planned& entry : plan.entries) {
    const fs::path target = entry.path.empty() ? staging : staging / entry.path;
    if (!WriteEntry(archive, entry, target, why)) {
      *why = "entry \"" + archive.Entries()[entry.index].name + "\": " + *why;
      return false;
    }
    if (entry.folder) {
      ++report->folders;
    } else {
      ++report->files;
      written.insert(target.parent_path());
    }
  }
  for (const fs::path& folder : written)
    if (!engine::SyncFolder(folder)) {
      *why = "cannot flush the folder " + folder.string();
      return false;
    }
  if (engine::SyncFolder(staging)) return true;
  *why = "cannot flush the folder " + staging.string();
  return false;
}

}  // namespace

UnpackReport UnpackLevelArchive(std::string archiveBytes, const fs::path& dataFolder, const UnpackLimits& limits) {
  UnpackReport report;
  std::string why;
  auto archive = engine::ZipArchive::Open(std::move(archiveBytes), &why);
  if (!archive) return Stop(report, "the download is not a readable archive: " + why);
  archive->SetMaxEntryBytes(limits.maxEntryBytes);
  if (!WithinCaps(*archive, limits, &why)) return Stop(report, why);

  Plan plan;
  Shapes shapes;
  for (size_t i = 0; i < archive->Entries().size(); ++i)
    if (!PlanEntry(*archive, i, &shapes, &plan, &why)) return Stop(report, why);
  report.skipped = plan.skipped;

  std::error_code ec;
  fs::create_directories(dataFolder, ec);
  if (ec) return Stop(report, "cannot create the data folder " + dataFolder.string() + ": " + ec.message());
  RecoverLevelFolder(dataFolder);
  const fs::path levelFolder = dataFolder / kLevelFolderName;
  const fs::path staging = dataFolder / kStagingFolderName;
  if (!StageLevelFolder(levelFolder, staging, &why)) return Stop(report, why);
  if (!WriteStaging(*archive, plan, staging, &report, &why) || !SwapInLevelFolder(staging, levelFolder, &why)) {
    fs::remove_all(staging, ec);
    report.files = report.folders = 0;
    return Stop(report, why);
  }
  report.ok = true;
  return report;
}
