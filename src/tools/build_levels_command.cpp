#include "tools/build_levels_command.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

#include "data/kest_user_data.h"
#include "engine/log.h"
#include "tools/designer_command.h"
#include "tools/levelbuild/level_builder.h"

using namespace designer_command;

namespace {

std::string Describe(const BuiltLevel& level) {
  std::string line = "Level " + std::to_string(level.plan.index + 1) + ": kind " + std::to_string(level.plan.kind) +
                     (level.plan.hard ? " hard" : "");
  if (!level.Ok()) return line + " -- " + level.error;
  for (const BuiltBoard& b : level.boards)
    line += " | " + b.family + " " + b.layout + " moves " + std::to_string(b.verdict.moves) + " effort " +
            std::to_string(b.verdict.effort);
  return line;
}

// A stage file of a level that lost its stages would change what the game loads. Only the
// stage files of the levels this run wrote are its own to remove: any other file in the
// folder, a level file of another number included, is left alone.
void RemoveStaleStageFiles(const std::filesystem::path& folder, const std::vector<BuiltLevel>& built) {
  std::error_code ec;
  for (const BuiltLevel& l : built) {
    if (!l.Ok()) continue;
    for (int32_t stage = std::max<int32_t>(1, int32_t(l.boards.size())); stage < 3; ++stage)
      std::filesystem::remove(folder / LevelFileName(l.plan.index, stage), ec);
  }
}

// The inputs (and the default output) lie in the source tree the program was built from:
// found from the program's own place, never from the current folder.
std::optional<std::filesystem::path> SourceRoot() {
  std::error_code ec;
  std::filesystem::path at = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  for (int up = 0; !ec && up < 4 && !at.empty(); ++up, at = at.parent_path()) {
    std::error_code missing;
    if (std::filesystem::is_directory(at / "tools" / "levelbuild" / "lessons", missing) &&
        std::filesystem::is_directory(at / "assets" / "datagame", missing))
      return at;
    if (at == at.parent_path()) break;
  }
  return std::nullopt;
}

}  // namespace

int RunBuildLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Deal the built-in levels from a seed: every board is kept only when it has its level's kind, lays "
               "out on screen and the solver wins it; the lessons are copied from their hand-made files.",
               "tindle-tools build-levels"};
  uint64_t seed = kBuiltInLevelSeed;
  std::string outDir, lessons;
  int32_t levels = Kest_UserData::MAX_LEVEL;
  int32_t jobs = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  app.add_option("--seed", seed, "The seed every level is dealt from")->capture_default_str();
  app.add_option("--out", outDir, "Where the level files go (default: assets/datagame/Levels of the source tree)");
  app.add_option("--lessons", lessons, "The hand-made lesson boards (default: tools/levelbuild/lessons of the source tree)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--levels", levels, "How many levels to build, from level 1")
      ->check(CLI::Range(1, Kest_UserData::MAX_LEVEL))
      ->capture_default_str();
  app.add_option("--jobs", jobs, "Levels built at once")->check(CLI::Range(1, 64))->capture_default_str();
  if (auto code = Parse(app, "build-levels", args, out, err)) return *code;
  if (outDir.empty() || lessons.empty()) {
    const std::optional<std::filesystem::path> root = SourceRoot();
    if (!root) {
      err << "tindle-tools build-levels: the source tree cannot be found from the program's place; give --out and "
             "--lessons.\n";
      return kExitBadArguments;
    }
    if (outDir.empty()) outDir = (*root / "assets" / "datagame" / "Levels").string();
    if (lessons.empty()) lessons = (*root / "tools" / "levelbuild" / "lessons").string();
  }

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    err << "tindle-tools build-levels: cannot create " << outDir << ": " << ec.message() << "\n";
    return kExitFailed;
  }
  // The finder's classification and the layout write lines of their own that would bury
  // the report; this command reports every problem itself.
  const bool wasEnabled = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  engine::Log::SetStderrEnabled(false);
  const LevelBuilder builder(seed, lessons);
  std::vector<BuiltLevel> built(static_cast<size_t>(levels));
  std::atomic<int32_t> next{0};
  auto work = [&] {
    for (int32_t i = next++; i < levels; i = next++) built[size_t(i)] = builder.Build(i);
  };
  std::vector<std::thread> pool;
  for (int32_t t = 1; t < jobs; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  engine::Log::SetEnabled(wasEnabled);
  engine::Log::SetStderrEnabled(true);

  int32_t failed = 0;
  for (const BuiltLevel& level : built) {
    out << Describe(level) << "\n";
    std::string why;
    if (!level.Ok()) {
      ++failed;
    } else if (!WriteBuiltLevel(level, outDir, &why)) {
      err << "tindle-tools build-levels: " << why << "\n";
      ++failed;
    }
  }
  RemoveStaleStageFiles(outDir, built);
  out << levels - failed << " of " << levels << " levels written to " << outDir << " (seed " << seed << ").\n";
  return failed == 0 ? kExitOk : kExitFailed;
}
