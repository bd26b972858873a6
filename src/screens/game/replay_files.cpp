/*
 * Turns a won board's moves into a text file in the data folder and decides whether a new win may
 * replace the kept one. SaveIfFewer reads and compares the kept file, then hands over to SaveWon,
 * which writes it.
 */
#include "screens/game/replay_files.h"

#include "data/save_config.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace replay_files {

std::string BoardName(int levelIndex, int stage) {
  static const char* const kStage[3] = {"", "a", "b"};
  // The index counts from 0: index 11 with stage 1 gives Level_12a. Stage 0, or a stage outside 0
  // to 2, adds no letter.
  return "Level_" + std::to_string(levelIndex + 1) + (stage >= 0 && stage < 3 ? kStage[stage] : "");
}

std::filesystem::path PathOf(const std::string& boardName) {
  return engine::Platform::DataFolder() / kReplaysFolder / (boardName + ".txt");
}

int CountedMoves(const std::vector<board::Move>& moves) {
  int n = 0;
  for (const board::Move& m : moves) n += m.kind == board::MoveKind::Pour || m.kind == board::MoveKind::Key;
  return n;
}

bool SaveWon(const std::string& boardName, const std::vector<board::Move>& moves) {
  const std::filesystem::path path = PathOf(boardName);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string why;
  const std::string text = board::FormatReplay(moves, {boardName + " won in " + std::to_string(CountedMoves(moves)) + " moves"});
  // With no folder the write is not tried, and the log takes its reason from the step that failed.
  if (!ec && engine::WriteFileAtomic(path, text, &why)) return true;
  engine::Log::Error("Replay: cannot keep " + path.string() + ": " + (ec ? ec.message() : why));
  return false;
}

bool SaveIfFewer(const std::string& boardName, const std::vector<board::Move>& moves) {
  std::string why;
  if (const auto kept = engine::ReadFile(PathOf(boardName), &why)) {
    // A tie keeps the older file.
    const board::Replay replay = board::ParseReplay(*kept);
    // A kept replay that does not read is no record to keep.
    if (replay.Ok() && CountedMoves(replay.moves) <= CountedMoves(moves)) return false;
  }
  return SaveWon(boardName, moves);
}

}  // namespace replay_files
