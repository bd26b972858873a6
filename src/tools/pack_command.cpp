/*
 * Builds the tree a file host serves: a zip of level files and a JSON config that gives its
 * version and link. RunPackCommand fills a PackRequest from the arguments, and PackLevels lists,
 * checks and collects the levels before it writes anything. One bad level therefore stops the pack
 * with the output folder untouched. The archive is written first and the config, which points to
 * it, last.
 */
#include "tools/pack_command.h"

#include <algorithm>
#include <system_error>
#include <tuple>

#include <nlohmann/json.hpp>

#include "board/level/level_data.h"
#include "board/level/level_file_name.h"
#include "data/kest_user_data.h"
#include "engine/files.h"
#include "engine/zip.h"
#include "device/config.h"
#include "tools/designer_command.h"

namespace fs = std::filesystem;
using namespace designer_command;

namespace {

// These paths serve both as places under the output folder and as the tail of web addresses, so
// they use forward slashes and have no leading one.
constexpr const char* kConfigPath = "TindleSort/ConfigGameAnd.dat";
constexpr const char* kArchiveFolder = "TindleSort/DataMap";

// "Level_12", "Level_12a": the level number and the stage letter, for the archive's order.
struct LevelName {
  // An empty stage sorts before "a", giving Level_12, Level_12a, Level_12b, Level_13. The file
  // name takes no part in the comparison.
  int number = 0;
  std::string stage;
  std::string file;
  bool operator<(const LevelName& o) const { return std::tie(number, stage) < std::tie(o.number, o.stage); }
};

bool ListLevels(const fs::path& folder, std::vector<LevelName>* out, std::string* error) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const std::optional<LevelFileName> level = ParseLevelFileName(name, /*withJson=*/true);
    // Other files, and levels numbered above 9999, are left out without a message.
    if (!entry.is_regular_file() || !level || level->number > 9999) continue;
    out->push_back({level->number, level->stage ? std::string(1, level->stage) : std::string(), name});
  }
  // When the folder cannot be opened the loop has nothing to visit, so this must come before the
  // check for an empty list, which would give the wrong reason.
  if (ec) {
    *error = "cannot read " + folder.string() + ": " + ec.message();
    return false;
  }
  if (out->empty()) {
    *error = "no level files (Level_N.json, Level_Na.json, Level_Nb.json) in " + folder.string();
    return false;
  }
  std::sort(out->begin(), out->end());
  return true;
}

// The text of a level file the game will accept, or an error naming the file.
bool ReadLevel(const fs::path& path, std::string* text, std::string* error) {
  std::string why;
  auto read = engine::ReadFile(path, &why);
  if (!read) {
    *error = why;
    return false;
  }
  // Parsing serves only as a check; the archive receives the file's text as it was read, with its
  // own formatting.
  auto level = ParseLevelData(*read, &why);
  if (!level) {
    *error = path.filename().string() + " is not a level: " + why;
    return false;
  }
  std::vector<std::string> problems;
  // Every problem found goes into the message, one a line, so a level can be mended in one go.
  if (!CheckLevelData(*level, &problems)) {
    *error = path.filename().string() + " has errors:";
    for (const auto& p : problems) *error += "\n  " + p;
    return false;
  }
  *text = std::move(*read);
  return true;
}

}  // namespace

// On failure `error` says why, and `result` may already hold paths to files that were not written.
bool PackLevels(const PackRequest& request, PackResult* result, std::string* error) {
  std::vector<LevelName> names;
  if (!ListLevels(request.levels, &names, error)) return false;
  // The two folders get entries of their own, with empty contents, ahead of the files inside them.
  std::vector<engine::ZipItem> items = {{"datagame/", ""}, {"datagame/Levels/", ""}};
  for (const LevelName& n : names) {
    std::string text;
    if (!ReadLevel(request.levels / n.file, &text, error)) return false;
    items.push_back({"datagame/Levels/" + n.file, std::move(text)});
  }

  // The version is the file name, so version 7 is served as 7.zip and a new version does not
  // overwrite the old archive.
  const std::string archiveName = std::to_string(request.verData) + ".zip";
  result->archive = request.out / kArchiveFolder / archiveName;
  result->config = request.out / kConfigPath;
  std::error_code ec;
  // This also creates the config's folder, which is the parent of the archive's.
  fs::create_directories(result->archive.parent_path(), ec);
  if (ec) {
    *error = "cannot create " + result->archive.parent_path().string() + ": " + ec.message();
    return false;
  }
  // Writing the archive before the config means a failure here leaves any earlier config in place,
  // still naming its own archive.
  if (!engine::WriteZipFile(result->archive, items, error)) return false;

  // The ordered type keeps the keys as listed. The link is plain joining, so `host` must already
  // end in a slash; RunPackCommand sees to that.
  nlohmann::ordered_json config = {{"minver", request.minVer},
                                   {"verdata", request.verData},
                                   {"minverdata", request.minVerData},
                                   {"numlevel", request.numLevel},
                                   {"link", request.host + kArchiveFolder + "/" + archiveName}};
  if (!engine::WriteFileAtomic(result->config, config.dump(2) + "\n", error)) return false;
  // The names include the two folder entries, which the caller has to subtract when it counts
  // levels.
  for (const auto& item : items) result->entries.push_back(item.name);
  return true;
}

int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Build what a file host serves to the game from a folder of level files: the remote config " +
                   std::string(kConfigPath) + " and the level archive " + kArchiveFolder +
                   "/<version>.zip. Serve OUT with `tindle-tools serve OUT` and start the game with "
                   "--config-url <host>" + kConfigPath + ".",
               "tindle-tools pack"};
  PackRequest r;
  std::string levels, outDir;
  // Defaults are set before the options are declared because capture_default_str records the value
  // at that moment for the help text.
  r.minVerData = Config::VS_CURR;
  r.numLevel = Kest_UserData::MAX_LEVEL;
  r.host = "http://127.0.0.1:8080/";
  app.add_option("LEVELS", levels, "Folder of level files (Level_N.json, Level_Na.json, Level_Nb.json)")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--out", outDir, "The host's folder to write into")->required();
  app.add_option("--version", r.verData, "Data version of the archive; players with an older one download it")
      ->required()
      ->check(CLI::Range(1, 1000000));
  app.add_option("--min-game-version", r.minVerData, "Least game version that may use this data")
      ->check(CLI::Range(0, 1000000))
      ->capture_default_str();
  app.add_option("--min-config-version", r.minVer, "Least game version that may read this config")
      ->check(CLI::Range(0, 1000000))
      ->capture_default_str();
  app.add_option("--num-levels", r.numLevel, "Level count of the data")->check(CLI::Range(1, 100000))->capture_default_str();
  app.add_option("--host", r.host, "Address where OUT is served (the archive's link starts with it)")->capture_default_str();
  if (auto code = Parse(app, "pack", args, out, err)) return *code;
  // Searching backwards from position 0 tests only the start of the text. It also rules out an
  // empty host, which the call to back() below depends on.
  if (r.host.rfind("http://", 0) != 0 && r.host.rfind("https://", 0) != 0) {
    err << "tindle-tools pack: --host must be an http or https address\n";
    return kExitBadArguments;
  }
  if (r.host.back() != '/') r.host += '/';
  r.levels = levels;
  r.out = outDir;
  // Only a note: the files are still written. A version equal to the built-in one gets it too.
  if (r.verData <= Config::VER_FILE)
    out << "Note: version " << r.verData << " is not above the built-in " << Config::VER_FILE
        << "; no player will download it.\n";

  PackResult result;
  std::string error;
  if (!PackLevels(r, &result, &error)) {
    err << "tindle-tools pack: " << error << "\n";
    return kExitFailed;
  }
  // Two of the entries are folders. ListLevels refuses a folder without levels, so the count is at
  // least 1.
  out << "Wrote " << result.archive.string() << " (" << result.entries.size() - 2 << " level files)\n"
      << "Wrote " << result.config.string() << "\n"
      << "Serve it:  tindle-tools serve " << outDir << "\n"
      << "Play it:   tindle --config-url " << r.host << kConfigPath << "\n";
  return kExitOk;
}
