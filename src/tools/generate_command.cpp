/*
 * Turns the words after "generate" into one random level file. The parser fills SpecialArgs, then
 * SpecialArgsProblem can refuse the counts before anything is built, while SpecialArgsWarning only
 * remarks on them. A TestLevelGenerator then builds and writes the level, and the Written it hands
 * back decides the exit code. Results go to `out`; refusals, warnings and failures go to `err`.
 */
#include "tools/generate_command.h"

#include <optional>

#include "board/level/game_defs.h"
#include "tools/designer_command.h"
#include "tools/generator/test_level_generator.h"

namespace {

using namespace designer_command;

// The board's limits: a stack holds 1 to 16 blocks and there are 14 colours.
constexpr int32_t kMaxCapacity = kMaxTubeCapacity;

struct SpecialArgs {
  int32_t total = 0, storage = 0, capacity = 0, storageCapacity = 0, lockerCapacity = 0;
};

// The file is still written, as designers expect of the generator, but it is no puzzle.
std::string SpecialArgsWarning(const SpecialArgs& a) {
  // At least one normal stack remains: TOTAL 5 with STORAGE 3 gives 4 < 5 and no warning, while
  // STORAGE 4 gives 5 and warns.
  if (a.storage + 1 < a.total) return "";
  return "STORAGE + 1 = " + std::to_string(a.storage + 1) + " is at least TOTAL " + std::to_string(a.total) +
         ": no normal stack is made, the file holds only the " + std::to_string(a.storage) +
         " storage stacks and the locker";
}

// What the game could not play; empty when the level can be made.
std::string SpecialArgsProblem(const SpecialArgs& a) {
  if (a.total > kMaxLevelTubes)
    return "TOTAL " + std::to_string(a.total) + " is more than the limit of " + std::to_string(kMaxLevelTubes) +
           " stacks in a level";
  // Tested apart from TOTAL because STORAGE may be the larger of the two, and all the storage
  // stacks are made even then.
  if (a.storage + 1 > kMaxLevelTubes)
    return "STORAGE " + std::to_string(a.storage) + " and the locker are more than the limit of " +
           std::to_string(kMaxLevelTubes) + " stacks in a level";
  // Each normal stack brings its own colour, so TOTAL 18 with STORAGE 3 needs 14. The result is
  // zero or negative when no normal stack fits, which passes here and is left to the warning.
  const int32_t colours = a.total - a.storage - 1;
  if (colours > kColorCount)
    return "TOTAL - STORAGE - 1 = " + std::to_string(colours) + " normal stacks need as many colours; the game has " +
           std::to_string(kColorCount);
  return "";
}

void AddCapacity(CLI::App& app, const char* name, int32_t& value, const char* what) {
  app.add_option(name, value, what)->required()->check(CLI::Range(1, kMaxCapacity));
}

}  // namespace

int RunGenerateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Write a random level file for designers to start from. Neither kind is checked for being solvable.",
               "tindle-tools generate"};
  app.require_subcommand(1);
  int32_t level = 0;
  std::string dataDir;
  // Stays empty unless --seed is given, so that 0 remains a usable seed.
  std::optional<uint32_t> seed;

  SpecialArgs special;
  CLI::App* sp =
      app.add_subcommand("special", "Full one-colour stacks, shuffled, then empty storage stacks and a locker");
  // Positional words are matched in the order they are added here, so moving one of these calls
  // changes the meaning of the command line.
  sp->add_option("TOTAL", special.total,
                 "Stacks in all, the locker included (STORAGE + 1 or fewer: only the storage stacks and the locker)")
      ->required()
      ->check(CLI::NonNegativeNumber);
  sp->add_option("STORAGE", special.storage, "Empty storage stacks")->required()->check(CLI::NonNegativeNumber);
  AddCapacity(*sp, "CAPACITY", special.capacity, "Capacity of the normal stacks (1 to 16)");
  AddCapacity(*sp, "STORAGE_CAPACITY", special.storageCapacity, "Capacity of the storage stacks (1 to 16)");
  AddCapacity(*sp, "LOCKER_CAPACITY", special.lockerCapacity, "Capacity of the locker (1 to 16)");
  CLI::App* legacy =
      app.add_subcommand("legacy", "Twelve 4-block stacks: nine full in nine colours, two empty, a locker");

  // Both subcommands bind the same variables; that works because exactly one of them is parsed in
  // a run.
  for (CLI::App* sub : {sp, legacy}) {
    sub->add_option("--level", level, "Level number written into the file and its name")
        ->required()
        ->check(CLI::NonNegativeNumber);
    AddDataDirOption(*sub, dataDir);
    sub->add_option("--seed", seed, "Seed of the random source (default: from the clock, so every run differs)");
  }

  if (auto code = Parse(app, "generate", args, out, err)) return *code;
  // Legacy leaves `special` all zero, which would set off the warning (0 + 1 is at least 0), so
  // the checks belong to special alone.
  if (sp->parsed()) {
    if (std::string problem = SpecialArgsProblem(special); !problem.empty()) {
      err << "tindle-tools generate special: " << problem << ".\n";
      return kExitBadArguments;
    }
    if (std::string warning = SpecialArgsWarning(special); !warning.empty())
      err << "tindle-tools generate special: warning: " << warning << ".\n";
  }

  std::string why;
  if (!UseDataDir(dataDir, &why)) {
    err << "tindle-tools generate: " << why << ".\n";
    return kExitBadArguments;
  }
  // The seed must reach the constructor, since every draw follows from it.
  TestLevelGenerator generator = seed ? TestLevelGenerator(*seed) : TestLevelGenerator();
  generator.levelTarget = level;
  const TestLevelGenerator::Written written =
      sp->parsed()
          ? generator.GenerateSpecialLevel(
                special.total, special.storage, special.capacity, special.storageCapacity, special.lockerCapacity)
          : generator.GenerateLegacyLevel();
  if (!written.ok) {
    err << "tindle-tools generate: level " << level << " was not written: " << written.error << "\n";
    return kExitFailed;
  }
  // The count comes from the level built, not from TOTAL: TOTAL 2 with STORAGE 3 reports 4 stacks.
  out << "Generated level " << level << " (" << written.level.tubes.size() << " stacks): " << written.path.string()
      << "\n";
  return kExitOk;
}
