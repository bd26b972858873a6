/*
 * Turns a level file into a share code, or a code back into a level file, through two subcommands
 * of one command. Both directions pass through LevelData: encode reads the file and encodes what
 * it holds, decode decodes the text and serializes the level. Every step that can fail leaves its
 * reason in one shared string, which is printed after the thing that failed.
 */
#include "tools/code_command.h"

#include "board/level/level_code.h"
#include "board/level/level_file.h"
#include "engine/files.h"
#include "tools/designer_command.h"

using namespace designer_command;

int RunCodeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Share a level as a short code (URL-safe text, versioned and checksummed), or write a code's level "
               "back as a level file.",
               "tindle-tools code"};
  // Exactly one subcommand has to be given, so past the encode branch the command can only be
  // decode.
  app.require_subcommand(1);
  std::string levelFile, code, outFile;
  CLI::App* encode = app.add_subcommand("encode", "Print the code of a level file");
  encode->add_option("LEVEL_FILE", levelFile, "The level file")->required();
  CLI::App* decode = app.add_subcommand("decode", "Write the level of a code as a level file");
  decode->add_option("CODE", code, "The code")->required();
  decode->add_option("--out", outFile, "The level file to write (default: print it)");
  if (auto done = Parse(app, "code", args, out, err)) return *done;

  std::string why;
  if (encode->parsed()) {
    const std::optional<LevelData> level = ReadLevelFile(levelFile, &why);
    // Encoding is tried only on a level that was read, so one check of text covers both failures
    // and why holds the reason of whichever step failed.
    const std::optional<std::string> text = level ? EncodeLevelCode(*level, &why) : std::nullopt;
    if (!text) {
      err << "tindle-tools code: " << levelFile << " " << why << "\n";
      return kExitBadArguments;
    }
    out << *text << "\n";
    return kExitOk;
  }
  const std::optional<LevelData> level = DecodeLevelCode(code, &why);
  if (!level) {
    err << "tindle-tools code: the code " << why << "\n";
    return kExitBadArguments;
  }
  const std::string file = SerializeLevelData(*level) + "\n";
  if (outFile.empty()) {
    out << file;
    return kExitOk;
  }
  if (!engine::WriteFileAtomic(outFile, file, &why)) {
    err << "tindle-tools code: " << outFile << " cannot be written: " << why << "\n";
    return kExitFailed;
  }
  out << "Wrote level " << level->levelNumber << " (" << level->tubes.size() << " stacks) to " << outFile << "\n";
  return kExitOk;
}
