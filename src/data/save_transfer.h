#pragma once
// Save export and import: the player's data of one data folder — the save file, the
// preference store (settings, lessons seen, markers) and the level stats — in one JSON file,
// to back it up or carry it to another machine.
//
//   {"format": "tindle-save-export", "version": 1, "game": "0.1.0",
//    "save": "<the save text, byte for byte>",
//    "prefs": {...the preference store...} or null,
//    "stats": {...the level stats file...} or null}
//
// An import checks the whole file before it touches anything, copies the current files into
// "backups/import-<UTC time>/" of the data folder, and then replaces all three or none: a
// failure part-way puts back what was already replaced.
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "data/backup_folder.h"

namespace engine {
class AtomicFileWriter;
}

namespace save_transfer {

constexpr std::string_view kFormat = "tindle-save-export";
constexpr int kVersion = 1;
constexpr std::string_view kBackupFolder = backup_folder::kFolder;

// The three files' texts; nothing where the file is not there.
struct Bundle {
  std::string save;
  std::optional<std::string> prefs;
  std::optional<std::string> stats;
};

// The data folder's files. False (and `error`) when the save is missing or a file is there
// but cannot be read, or holds no save.
bool ReadFolder(const std::filesystem::path& folder, Bundle* bundle, std::string* error);

std::string ToJson(const Bundle& bundle);
// The bundle of an export file's text, every part checked as the game reads it; nothing and
// `error` when the text is damaged, foreign or of a later version.
std::optional<Bundle> FromJson(std::string_view text, std::string* error);

// Finishes one staged file of an import; tests put a failing one in to see an import stopped
// part-way undone.
using CommitStep = std::function<bool(engine::AtomicFileWriter& writer, std::string* error)>;

enum class ImportResult { Imported, Refused, Failed };
struct ImportOutcome {
  ImportResult result = ImportResult::Refused;
  std::string message;
  std::filesystem::path backup;  // where the data before the import was copied
};

// The export writes only a new file, or over a regular file (not a link, a device, a FIFO or
// a folder), and never inside the data folder it exports: false and `error` for any other
// target, which is then left as it is.
bool ExportTargetAllowed(const std::filesystem::path& folder, const std::filesystem::path& file, std::string* error);
bool Export(const std::filesystem::path& folder, const std::filesystem::path& file, std::string* error);
ImportOutcome Import(const std::filesystem::path& folder, const std::filesystem::path& file,
                     const CommitStep& commit = {});

// The command line's --export-save / --import-save: 0 done, 1 could not be done (nothing
// changed), 2 the file (or, for the export, its target) was refused (nothing changed).
int RunExport(const std::filesystem::path& folder, const std::filesystem::path& file, std::ostream& out,
              std::ostream& err);
int RunImport(const std::filesystem::path& folder, const std::filesystem::path& file, std::ostream& out,
              std::ostream& err);

}  // namespace save_transfer
