/*
 * Solves the built-in levels with the validator, turns the report into a table, and then either
 * writes that table or compares it with the file on disk. Both paths need a complete proof, so a
 * single unsolved level ends the command before the file is read or written. Logging is switched
 * off while the solver runs.
 */
#include "tools/best_moves_command.h"

#include <algorithm>
#include <thread>

#include "data/kest_user_data.h"
#include "engine/files.h"
#include "engine/log.h"
#include "tools/designer_command.h"
#include "tools/validate/best_moves_check.h"

using namespace designer_command;

int RunBestMovesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Solve every built-in board shortest, as validate does, and write the table of best moves the game "
               "ships with its levels (each board's moves and the digest of its level text).",
               "tindle-tools best-moves"};
  std::string file = "assets/datagame/best_moves.json";
  bool check = false;
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1, and
  // 32 threads into 8. An explicit --jobs may still ask for up to 64.
  int32_t jobs = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  app.add_option("--out", file, "The table to write (or to compare, with --check)")->capture_default_str();
  app.add_flag("--check", check, "Write nothing; fail when the file differs from what the solver proves");
  app.add_option("--jobs", jobs, "Levels solved at once")->check(CLI::Range(1, 64))->capture_default_str();
  if (auto code = Parse(app, "best-moves", args, out, err)) return *code;

  const bool wasEnabled = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  engine::Log::SetStderrEnabled(false);
  const ValidationReport report = ValidateLevels(BuiltInLevelText, Kest_UserData::MAX_LEVEL, JudgeBoard, jobs);
  engine::Log::SetEnabled(wasEnabled);
  engine::Log::SetStderrEnabled(true);
  const BestMovesTable proven = TableFromReport(report, BuiltInLevelText);
  // The index counts from 0, so index 7 is reported as level 8.
  for (const LevelReport& r : report.levels)
    if (!r.AllSolved()) {
      err << "tindle-tools best-moves: level " << r.index + 1 << " is not solved by the validator; run validate\n";
      return kExitFailed;
    }

  if (check) {
    std::string why;
    auto text = engine::ReadFile(file, &why);
    // A failed read and a failed parse both leave the table empty with the reason in `why`, so one
    // branch reports either.
    auto table = text ? best_moves::Parse(*text, &why) : std::nullopt;
    if (!table) {
      err << "tindle-tools best-moves: " << file << ": " << why << "\n";
      return kExitFailed;
    }
    // The fresh proof is the reference here. An empty result means the file matches and gives exit
    // code 0; otherwise its strings are printed one per line and the code is 1.
    const std::vector<std::string> stale = StaleBestMoves(proven, *table);
    for (const std::string& s : stale) out << s << "\n";
    out << file << (stale.empty() ? " is up to date" : " is stale") << " (" << proven.size() << " boards)\n";
    return stale.empty() ? kExitOk : kExitFailed;
  }
  std::string why;
  if (!engine::WriteFileAtomic(file, best_moves::Write(proven), &why)) {
    err << "tindle-tools best-moves: cannot write " << file << ": " << why << "\n";
    return kExitFailed;
  }
  out << "wrote " << file << ": " << proven.size() << " boards of " << report.levels.size() << " levels\n";
  return kExitOk;
}
