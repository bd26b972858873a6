/*
 * Runs the recreate command: it parses the arguments, reads the level file, selects the data
 * folder, and has RecreateLevel permute the colours and write the copy. Each step returns its own
 * exit code on failure, so the writing step is reached only with a readable level and an accepted
 * folder.
 */
#include "tools/recreate_command.h"

#include <optional>

#include "board/level/level_file.h"
#include "tools/designer_command.h"
#include "tools/generator/level_gens_folder.h"
#include "tools/recreation/recreate_level.h"

using namespace designer_command;

int RunRecreateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "Swap the colours of a level by a random permutation and write the result to "
      "Resources/LevelGens/Level_N.json in the data folder.",
      "tindle-tools recreate"};
  std::string levelFile, dataDir;
  int32_t target = 0;
  // Optional, so that an explicit --seed 0 is told apart from no seed at all.
  std::optional<uint32_t> seed;
  app.add_option("LEVEL_FILE", levelFile, "The level file to recolour")->required();
  app.add_option("--target", target, "Level number of the new file")->required()->check(CLI::NonNegativeNumber);
  AddDataDirOption(app, dataDir);
  app.add_option("--seed", seed, "Seed of the permutation (default: from the clock, so every run differs)");
  if (auto code = Parse(app, "recreate", args, out, err)) return *code;

  // Recolouring keeps every fault of the file: a file the game refuses is refused here, or
  // the game would refuse what this writes.
  std::string why;
  std::optional<LevelData> level = ReadLevelFile(levelFile, &why);
  if (!level) {
    err << "tindle-tools recreate: " << levelFile << " " << why << "\n";
    return kExitBadArguments;
  }
  // Must come before RecreateLevel, which writes below the data folder.
  if (!UseDataDir(dataDir, &why)) {
    err << "tindle-tools recreate: " << why << ".\n";
    return kExitBadArguments;
  }
  const RecreateResult result = RecreateLevel(&*level, target, seed ? *seed : ClockSeed());
  if (!result.ok) {
    err << "tindle-tools recreate: " << result.error << "\n";
    return kExitFailed;
  }
  // Printed only once the file is written; a shuffle can leave a colour in place, so a line may
  // read "3 -> 3".
  for (const auto& [from, to] : result.swap) out << "colour " << from << " -> " << to << "\n";
  out << "Recreated " << levelFile << " as level " << target << ": " << result.path.string() << "\n";
  return kExitOk;
}
