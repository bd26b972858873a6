/*
 * Builds the levels on several threads, then reports and writes them one by one in level order.
 * The workers share one const LevelBuilder and an atomic counter, and each result goes into its
 * own slot of `built`. Only after all threads have joined are the slots read, so the report does
 * not depend on which thread finished first. One failed level does not stop the others, but it
 * makes the exit code a failure.
 */
#include "tools/levelbuild/build_levels_command.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <regex>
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

// Files of levels that are no longer built (a stage file of a level that lost its stages)
// would change what the game loads.
void RemoveStaleFiles(const std::filesystem::path& folder, const std::vector<BuiltLevel>& built) {
  // File names that belong to the new set. If level 8 now has one board, only "Level_8.json" is
  // kept and an old "Level_8a.json" goes.
  std::vector<std::string> keep;
  for (const BuiltLevel& l : built)
    for (size_t s = 0; s < l.boards.size(); ++s) keep.push_back(LevelFileName(l.plan.index, int32_t(s)));
  // Matched against the whole name, so other files in the folder are left alone.
  const std::regex levelFile("Level_[0-9]+[ab]?\\.json");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, levelFile) && std::find(keep.begin(), keep.end(), name) == keep.end())
      std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace

int RunBuildLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Deal the built-in levels from a seed: every board is kept only when it has its level's kind, lays "
               "out on screen and the solver wins it; the lessons are copied from their hand-made files.",
               "tindle-tools build-levels"};
  uint64_t seed = kBuiltInLevelSeed;
  std::string outDir = "assets/datagame/Levels", lessons = "tools/levelbuild/lessons";
  int32_t levels = Kest_UserData::MAX_LEVEL;
  // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into one
  // job.
  int32_t jobs = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  app.add_option("--seed", seed, "The seed every level is dealt from")->capture_default_str();
  app.add_option("--out", outDir, "Where the level files go")->capture_default_str();
  app.add_option("--lessons", lessons, "The hand-made lesson boards")->check(CLI::ExistingDirectory)->capture_default_str();
  app.add_option("--levels", levels, "How many levels to build, from level 1")
      ->check(CLI::Range(1, Kest_UserData::MAX_LEVEL))
      ->capture_default_str();
  app.add_option("--jobs", jobs, "Levels built at once")->check(CLI::Range(1, 64))->capture_default_str();
  if (auto code = Parse(app, "build-levels", args, out, err)) return *code;

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    err << "tindle-tools build-levels: cannot create " << outDir << ": " << ec.message() << "\n";
    return kExitFailed;
  }
  // The finder's classification and the layout write lines of their own that would bury
  // the report; this command reports every problem itself.
  const bool wasEnabled = engine::Log::Enabled();
  // Switched off before the workers start and back on after they join, since the setting applies
  // to all threads.
  engine::Log::SetEnabled(false);
  engine::Log::SetStderrEnabled(false);
  const LevelBuilder builder(seed, lessons);
  // Sized in full beforehand: the threads write to separate elements, and the vector must not grow
  // while they do.
  std::vector<BuiltLevel> built(static_cast<size_t>(levels));
  std::atomic<int32_t> next{0};
  auto work = [&] {
    // Each `next++` hands an index to one worker only. A worker stops at its first index past the
    // end, so 10 levels with 4 jobs leave `next` at 14.
    for (int32_t i = next++; i < levels; i = next++) built[size_t(i)] = builder.Build(i);
  };
  std::vector<std::thread> pool;
  // Starts at 1 because this thread works too: 8 jobs start 7 threads.
  for (int32_t t = 1; t < jobs; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  engine::Log::SetEnabled(wasEnabled);
  engine::Log::SetStderrEnabled(true);

  int32_t failed = 0;
  for (const BuiltLevel& level : built) {
    out << Describe(level) << "\n";
    std::string why;
    // A level that failed to build is not written, so any earlier file of it stays in the folder.
    if (!level.Ok()) {
      ++failed;
    } else if (!WriteBuiltLevel(level, outDir, &why)) {
      err << "tindle-tools build-levels: " << why << "\n";
      ++failed;
    }
  }
  // Needs a full run without failures: after `--levels 50`, `built` knows only 50 levels, and the
  // files of all later ones would count as stale and be deleted.
  if (levels == Kest_UserData::MAX_LEVEL && failed == 0) RemoveStaleFiles(outDir, built);
  out << levels - failed << " of " << levels << " levels written to " << outDir << " (seed " << seed << ").\n";
  return failed == 0 ? kExitOk : kExitFailed;
}
