/*
 * Parses the soak's options, runs it with the engine's log off, and turns the report into a
 * summary on `out`, one line per problem on `err` and an exit code.
 */
#include "tools/soak_command.h"

#include <optional>
#include <random>

#include "engine/log.h"
#include "tools/designer_command.h"
#include "tools/soak/board_soak.h"

using namespace designer_command;

int RunSoakCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Play random taps and boosters on every built-in level and stage file by the board's rules, and "
               "check after every move that the colours are conserved, that the rules report what changed, that "
               "undo restores the board and that the move can be made again.",
               "tindle-tools soak"};
  SoakOptions options;
  // Optional, so that a seed of 0 given by hand is told apart from no seed at all.
  std::optional<uint32_t> seed;
  app.add_option("--taps", options.taps, "Taps and booster presses in all")
      ->required()
      ->check(CLI::Range(int64_t(1), int64_t(1'000'000'000)));
  app.add_option("--seed", seed, "Seed of the random taps (default: from the clock)");
  if (auto code = Parse(app, "soak", args, out, err)) return *code;
  // The summary prints the seed in use, so one drawn here can be given again with --seed.
  options.seed = seed ? *seed : std::random_device{}();

  // Read before the log is switched off, so that the caller's setting can be put back after the
  // run.
  const bool wasEnabled = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  engine::Log::SetStderrEnabled(false);
  const SoakReport r = RunSoak(options);
  engine::Log::SetStderrEnabled(true);
  engine::Log::SetEnabled(wasEnabled);

  out << "soak (seed " << options.seed << "): " << r.taps << " taps, " << r.moves << " moves, " << r.undos
      << " taken back, " << r.boosters << " boosters, " << r.boardsPlayed << " boards played, " << r.boardsWon
      << " won, " << r.seconds << " s\n";
  for (const std::string& p : r.problems) err << "tindle-tools soak: " << p << "\n";
  return r.Ok() ? kExitOk : kExitFailed;
}
