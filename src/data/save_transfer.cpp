#include "data/save_transfer.h"

#include <ctime>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/backup_folder.h"
#include "data/data_tutorial.h"
#include "data/data_user.h"
#include "data/level_stats.h"
#include "data/save_config.h"
#include "data/save_text.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/prefs.h"

namespace save_transfer {

namespace {

namespace fs = std::filesystem;

// A save is well under a kilobyte and the stats a few tens; an export near this is not one.
constexpr size_t kMaxExportBytes = size_t(4) << 20;
constexpr size_t kMaxPartBytes = size_t(1) << 20;

struct Part {
  const char* name;  // in the export file
  fs::path file;     // in the data folder
};

std::vector<Part> Parts(const fs::path& folder) {
  return {{"save", folder / SaveConfig::nameFile},
          {"prefs", folder / std::string(engine::Prefs::kFileName)},
          {"stats", folder / std::string(LevelStats::kFileName)}};
}

// The file's text, nothing when it is not there; false when it is there but cannot be read.
bool ReadOptional(const fs::path& file, std::optional<std::string>* text, std::string* error) {
  std::error_code ec;
  if (!fs::exists(file, ec) && !ec) {
    text->reset();
    return true;
  }
  std::string why;
  auto read = engine::ReadFile(file, &why, kMaxPartBytes);
  if (!read) {
    *error = file.string() + " cannot be read: " + why;
    return false;
  }
  *text = std::move(*read);
  return true;
}

bool CheckSave(std::string_view text, std::string* error) {
  std::string why;
  auto root = ParseSaveText(text, &why);
  if (!root) {
    *error = "the save is damaged: " + why;
    return false;
  }
  if (!(*root)["DataUser"].IsObject()) {
    *error = "the save holds no player (\"DataUser\")";
    return false;
  }
  return true;
}

// An import puts in only what the game can play: every field the game reads is of its kind
// and within its range, as the save store would read it with nothing to recover.
bool CheckSavePlayable(std::string_view text, std::string* error) {
  if (!CheckSave(text, error)) return false;
  const engine::JsonNode root = *ParseSaveText(text, nullptr);
  std::vector<std::string> problems;
  DataUser user;
  user.ParseFromText(root[user.ContainerName()]);
  problems = user.ReadProblems();
  DataTutorial tutorial;
  const engine::JsonNode steps = root[tutorial.ContainerName()];
  if (steps.IsObject()) {
    tutorial.ParseFromText(steps);
    problems.insert(problems.end(), tutorial.ReadProblems().begin(), tutorial.ReadProblems().end());
  } else if (steps.Exists()) {
    problems.push_back("\"DataTutorial\" is not an object");
  }
  if (problems.empty()) return true;
  *error = "the save holds values the game cannot play: " + problems.front();
  for (size_t i = 1; i < problems.size(); ++i) *error += "; " + problems[i];
  return false;
}

// `inner` is `outer` or lies under it, component by component.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// The values the preference store keeps: whole numbers within an int, numbers, texts.
bool CheckPrefs(const nlohmann::json& prefs, std::string* error) {
  if (!prefs.is_object()) {
    *error = "the settings are not a JSON object";
    return false;
  }
  for (const auto& [key, v] : prefs.items()) {
    const bool ok = (v.is_number_integer() && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ||
                    v.is_number_float() || v.is_string();
    if (!ok) {
      *error = "the setting \"" + key + "\" is not a number or a text";
      return false;
    }
  }
  return true;
}

std::string PrefsText(const nlohmann::json& prefs) {
  return nlohmann::ordered_json(prefs).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Copies the current files into a fresh folder under backups/; false when any copy failed.
bool BackUp(const fs::path& folder, const std::vector<std::optional<std::string>>& current, fs::path* where,
            std::string* error) {
  const std::optional<fs::path> dir = backup_folder::Make(folder, "import", backup_folder::UtcStamp(std::time(nullptr)), error);
  if (!dir) return false;
  const std::vector<Part> parts = Parts(folder);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!current[i]) continue;
    std::string why;
    if (!engine::WriteFileAtomic(*dir / parts[i].file.filename(), *current[i], &why)) {
      *error = "cannot back up " + parts[i].file.filename().string() + ": " + why;
      return false;
    }
  }
  *where = *dir;
  return true;
}

// The kept replays were the games of the player before the import: they go into the backup,
// so the imported bests never sit beside someone else's games. Says what became of them, for
// the import's message ("" when there were none).
std::string MoveReplaysInto(const fs::path& folder, const fs::path& backup) {
  const std::optional<std::string> why = backup_folder::MoveInto(folder, kReplaysFolder, backup);
  if (!why) return "";
  if (!why->empty()) return "; the replays stayed in " + (folder / kReplaysFolder).string() + " (" + *why + ")";
  return ", its replays moved there";
}

// Puts a file back as it was before the import: its old text, or no file.
bool Restore(const fs::path& file, const std::optional<std::string>& old) {
  std::error_code ec;
  if (!old) return fs::remove(file, ec) || !fs::exists(file, ec);
  return engine::WriteFileAtomic(file, *old, nullptr);
}

}  // namespace

bool ReadFolder(const fs::path& folder, Bundle* bundle, std::string* error) {
  const std::vector<Part> parts = Parts(folder);
  std::optional<std::string> save;
  if (!ReadOptional(parts[0].file, &save, error) || !ReadOptional(parts[1].file, &bundle->prefs, error) ||
      !ReadOptional(parts[2].file, &bundle->stats, error))
    return false;
  if (!save) {
    *error = "there is no save in " + folder.string();
    return false;
  }
  bundle->save = std::move(*save);
  return true;
}

std::string ToJson(const Bundle& bundle) {
  // What cannot be read as JSON (a damaged settings or stats file the game would set aside)
  // goes as null: the export carries what the game would use.
  auto parsed = [](const std::optional<std::string>& text) -> nlohmann::ordered_json {
    if (!text) return nullptr;
    auto j = engine::ParseJsonStrict(*text);
    return j ? nlohmann::ordered_json::parse(j->dump()) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json root = {{"format", kFormat}, {"version", kVersion}, {"game", TINDLE_VERSION},
                                 {"save", bundle.save}, {"prefs", parsed(bundle.prefs)}, {"stats", parsed(bundle.stats)}};
  return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict) + "\n";
}

std::optional<Bundle> FromJson(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Bundle> {
    *error = why;
    return std::nullopt;
  };
  std::string why;
  auto root = engine::ParseJsonStrict(text, &why);
  if (!root) return fail("not a JSON file (" + why + ")");
  if (!root->is_object() || !root->contains("format") || (*root)["format"] != kFormat)
    return fail("not a Tindle Sort! save export");
  const nlohmann::json& version = (*root)["version"];
  if (!version.is_number_integer()) return fail("the export has no version");
  if (version != kVersion)
    return fail("the export is of version " + version.dump() + "; this game reads version " + std::to_string(kVersion));
  Bundle b;
  const nlohmann::json& save = (*root)["save"];
  if (!save.is_string()) return fail("the export holds no save");
  b.save = save.get<std::string>();
  if (b.save.size() > kMaxPartBytes || !CheckSavePlayable(b.save, &why))
    return fail(why.empty() ? "the save is too large" : why);
  if (root->contains("prefs") && !(*root)["prefs"].is_null()) {
    if (!CheckPrefs((*root)["prefs"], &why)) return fail(why);
    b.prefs = PrefsText((*root)["prefs"]);
  }
  if (root->contains("stats") && !(*root)["stats"].is_null()) {
    auto stats = LevelStats::FromJson((*root)["stats"], &why);
    if (!stats) return fail("the level stats are damaged: " + why);
    b.stats = LevelStats::ToJson(*stats, LevelStats::CountsFromJson((*root)["stats"])).dump(1) + "\n";
  }
  return b;
}

bool ExportTargetAllowed(const fs::path& folder, const fs::path& file, std::string* error) {
  auto refuse = [&](const std::string& why) {
    *error = file.string() + " " + why + "; it was left as it is";
    return false;
  };
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(file, ec);
  if (ec && st.type() != fs::file_type::not_found) return refuse("cannot be looked at (" + ec.message() + ")");
  switch (st.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular: break;
    case fs::file_type::symlink: return refuse("is a link; give the file it points to, or a new file");
    case fs::file_type::directory: return refuse("is a folder; give a file name");
    default: return refuse("is not a regular file (a device, a FIFO or a socket)");
  }
  // Links in the folders on the way are followed: what counts is where the file would land.
  const fs::path where = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec) / file.filename();
  const fs::path data = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (file.filename().empty() || file.filename() == "." || file.filename() == "..") return refuse("names no file");
  if (IsWithin(where, data))
    return refuse("is inside the data folder " + data.string() + ", whose files the export must not replace");
  return true;
}

bool Export(const fs::path& folder, const fs::path& file, std::string* error) {
  if (!ExportTargetAllowed(folder, file, error)) return false;
  Bundle bundle;
  if (!ReadFolder(folder, &bundle, error)) return false;
  if (!CheckSave(bundle.save, error)) return false;
  std::string why;
  if (!engine::WriteFileAtomic(file, ToJson(bundle), &why)) {
    *error = "cannot write " + file.string() + ": " + why;
    return false;
  }
  return true;
}

ImportOutcome Import(const fs::path& folder, const fs::path& file, const CommitStep& commit) {
  ImportOutcome out;
  auto refuse = [&](const std::string& why) {
    out.result = ImportResult::Refused;
    out.message = file.string() + ": " + why + "; nothing was changed";
    return out;
  };
  auto cannot = [&](const std::string& why) {
    out.result = ImportResult::Failed;
    out.message = why + "; nothing was changed";
    return out;
  };
  std::string why;
  auto text = engine::ReadFile(file, &why, kMaxExportBytes);
  if (!text) return refuse("cannot be read: " + why);
  std::optional<Bundle> in = FromJson(*text, &why);
  if (!in) return refuse(why);

  // What is there now: all of it must be readable, or it could not be put back.
  const std::vector<Part> parts = Parts(folder);
  std::vector<std::optional<std::string>> current(parts.size());
  for (size_t i = 0; i < parts.size(); ++i)
    if (!ReadOptional(parts[i].file, &current[i], &why)) return cannot(why);
  if (!BackUp(folder, current, &out.backup, &why)) return cannot(why);

  // Every new file is written in full beside its target before any target is replaced.
  const std::vector<std::optional<std::string>> next = {in->save, in->prefs, in->stats};
  std::vector<std::unique_ptr<engine::AtomicFileWriter>> staged(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!next[i]) continue;
    staged[i] = std::make_unique<engine::AtomicFileWriter>();
    if (!staged[i]->Open(parts[i].file, &why) || !staged[i]->Write(*next[i], &why)) return cannot(why);
  }
  const CommitStep finish = commit ? commit : [](engine::AtomicFileWriter& w, std::string* e) { return w.Commit(e); };
  for (size_t i = 0; i < parts.size(); ++i) {
    std::error_code ec;
    const bool done = staged[i] ? finish(*staged[i], &why) : (fs::remove(parts[i].file, ec), !ec);
    if (done) continue;
    if (!staged[i]) why = ec.message();
    // Undo what was replaced, newest first.
    bool restored = true;
    for (size_t j = i; j-- > 0;) restored = Restore(parts[j].file, current[j]) && restored;
    out.result = ImportResult::Failed;
    out.message = "cannot replace " + parts[i].file.string() + ": " + why +
                  (restored ? "; everything was put back as it was"
                            : "; some files could not be put back: copy them from " + out.backup.string());
    return out;
  }
  out.result = ImportResult::Imported;
  out.message = "imported " + file.string() + "; the data before it was copied to " + out.backup.string();
  out.message += MoveReplaysInto(folder, out.backup);
  return out;
}

int RunExport(const fs::path& folder, const fs::path& file, std::ostream& out, std::ostream& err) {
  std::string why;
  if (!ExportTargetAllowed(folder, file, &why)) {
    err << "tindle: export refused: " << why << "\n";
    return 2;
  }
  if (!Export(folder, file, &why)) {
    err << "tindle: cannot export the save: " << why << "\n";
    return 1;
  }
  out << "exported the save, settings and level stats of " << folder.string() << " to " << file.string() << "\n";
  return 0;
}

int RunImport(const fs::path& folder, const fs::path& file, std::ostream& out, std::ostream& err) {
  const ImportOutcome o = Import(folder, file);
  switch (o.result) {
    case ImportResult::Imported: out << "tindle: " << o.message << "\n"; return 0;
    case ImportResult::Refused: err << "tindle: import refused: " << o.message << "\n"; return 2;
    case ImportResult::Failed: err << "tindle: import failed: " << o.message << "\n"; return 1;
  }
  return 1;
}

}  // namespace save_transfer
