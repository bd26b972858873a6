/*
 * Runs the level checks over a whole set of levels and turns the result into text. ValidateLevels
 * finds each level's expected kind and hard mark, shares the indices out among worker threads, and
 * compares difficulty only after all of them have joined, because that comparison reads the
 * finished level reports. Its hard-level findings are then copied onto the levels they concern, so
 * that Failed, Ok and the printed lines take them into account. Level text arrives through a
 * LevelTextSource, backed by the built-in data or by a folder of json files.
 */
#include "tools/validate/level_validation.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "board/level/config_list.h"
#include "board/level/game_defs.h"
#include "board/level/level_catalogue.h"
#include "board/level/level_source.h"
#include "engine/files.h"

namespace {

// The hard-level findings belong to the level's own line.
void AttachHardProblems(ValidationReport& report) {
  // Adding a problem turns the level's Ok() to false, so this has to run before Failed() is asked.
  // The index is used directly as a position in levels.
  for (const auto& [index, problem] : report.difficulty.hardProblems)
    report.levels[size_t(index)].problems.push_back(problem);
}

// Text already at or past the width is returned whole, so a long entry pushes the later columns
// right instead of being cut.
std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// An empty list gives "", and a single part comes out without a separator.
std::string Join(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

std::string LevelLine(const LevelReport& r) {
  // The index is zero-based and the printed number one-based: index 7 gives "Level 8" and four
  // spaces.
  std::string line = Pad("Level " + std::to_string(r.index + 1), 11) + (r.Ok() ? "ok    " : "FAIL  ");
  line += "kind " + std::to_string(r.kind) + (r.hard ? " hard  " : "       ");
  line += Pad(Join(r.layouts, "+"), 34);
  // Without a solution for every board the moves and effort are left out, and the line goes from
  // the layouts straight to the problems.
  if (r.AllSolved()) {
    std::vector<std::string> moves;
    // "<=" marks a count the search could not prove shortest within its limit.
    for (const BoardVerdict& v : r.verdicts) moves.push_back((v.shortest ? "" : "<=") + std::to_string(v.moves));
    // A proven 12 and an unproven 20 print as "moves 12/<=20", filled up to 16 characters.
    line += Pad("moves " + Join(moves, "/"), 16) + "effort " + std::to_string(r.Effort());
  }
  if (!r.Ok()) line += "  -- " + Join(r.problems, "; ");
  // Warnings are printed for passing levels too, as they do not affect Ok().
  if (!r.warnings.empty()) line += "  -- warning: " + Join(r.warnings, "; ");
  return line;
}

}  // namespace

int32_t ValidationReport::Failed() const {
  // Curve problems belong to no single level and are not counted here; only ValidationReport::Ok()
  // looks at them.
  return int32_t(std::count_if(levels.begin(), levels.end(), [](const LevelReport& r) { return !r.Ok(); }));
}

ValidationReport ValidateLevels(const LevelTextSource& source, int32_t count, const BoardJudgeFn& judge,
                                int32_t threads) {
  const std::vector<int32_t> kinds = ParseConfigList(kBuiltInConfigLevels);
  const std::vector<int32_t> hard = ParseConfigList(kBuiltInConfigHard);
  ValidationReport report;
  // Sized before any thread starts, so each worker writes its own element and the vector never
  // reallocates under them. A negative count gives an empty report.
  report.levels.resize(size_t(std::max(0, count)));
  std::atomic<int32_t> next{0};
  auto work = [&] {
    // The atomic increment hands each index to exactly one worker, and a worker that finishes
    // early simply takes the next one.
    for (int32_t i = next++; i < count; i = next++) {
      // A level past the end of the catalogue's list is expected to be a normal one.
      const int32_t kind = i < int32_t(kinds.size()) ? kinds[size_t(i)] : LevelKind::CFG_LEVEL_NORMAL;
      const bool isHard = std::find(hard.begin(), hard.end(), i) != hard.end();
      // Workers call source and judge at the same time, so both must allow concurrent calls.
      // Storing by index keeps the report in level order whichever check ends first.
      report.levels[size_t(i)] = CheckLevel(i, kind, isHard, source, judge);
    }
  };
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread works as well: 4 threads start three more, and
  // 1 or less starts none.
  for (int32_t t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  report.difficulty = CheckDifficulty(report.levels);
  AttachHardProblems(report);
  return report;
}

std::string BuiltInLevelText(const std::string& name) { return level_source::BuiltIn(name); }

LevelTextSource FolderLevelSource(const std::string& folder) {
  // The folder is captured by value, so the source stays usable after the caller's string is gone.
  // A name without a slash is used whole, since npos + 1 wraps to 0.
  return [folder](const std::string& name) -> std::string {
    // "Levels/Level_8a" names the file Level_8a.json of the folder.
    const std::string file = name.substr(name.find('/') + 1) + ".json";
    // A file that cannot be read becomes "", which a LevelTextSource uses for a level that does
    // not exist.
    return engine::ReadFile(std::filesystem::path(folder) / file).value_or("");
  };
}

void PrintValidation(const ValidationReport& report, std::ostream& out) {
  for (const LevelReport& r : report.levels) out << LevelLine(r) << "\n";
  const int32_t failed = report.Failed();
  const int32_t hard = int32_t(std::count_if(report.levels.begin(), report.levels.end(), [](const LevelReport& r) { return r.hard; }));
  const int32_t stages = int32_t(std::count_if(report.levels.begin(), report.levels.end(), [](const LevelReport& r) { return r.boards.size() > 1; }));
  out << "\n" << report.levels.size() << " levels (" << stages << " with stages): " << report.levels.size() - size_t(failed)
      << " passed, " << failed << " failed.\n";
  out << "Mean moves by " << DifficultyRules{}.bandSize << " levels (hard levels apart):";
  for (double m : report.difficulty.bandMeans) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " %.1f", m);
    out << buf;
  }
  // Each finding takes one off the hard levels: 10 of them with 2 findings print "8 of 10".
  out << "\nHard levels clearly harder than their neighbours: " << hard - int32_t(report.difficulty.hardProblems.size())
      << " of " << hard << ".\n";
  for (const std::string& p : report.difficulty.curveProblems) out << "Difficulty curve: " << p << "\n";
  // This can say failed after "0 failed" above, when only the difficulty curve has problems.
  out << (report.Ok() ? "All levels pass.\n" : "Validation failed.\n");
}
