/*
 * Solves a level file, either from its start or from the position a replay reaches, and prints the
 * moves as text or JSON. RunSolveCommand parses the words, reads the level, picks a level number
 * where the layout matters, and builds the solver's board. From there control either goes to
 * SolveFromReplay, which checks the replay against that board and settles the position, or
 * straight to the solver. Both paths share the two report functions and the replay writer. Results
 * go to `out`, errors to `err`, and each step that fails returns its exit code at once, so later
 * steps may rely on earlier ones.
 */
#include "tools/solve_command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/level/level_data.h"
#include "board/level/level_file.h"
#include "board/level/level_file_name.h"
#include "board/model/move_text.h"
#include "engine/files.h"
#include "engine/log.h"
#include "tools/designer_command.h"
#include "tools/quick_level_reader.h"
#include "tools/solver/level_setup.h"
#include "tools/solver/position_settle.h"

namespace {

// A replay file of a very long game is a few hundred kilobytes.
constexpr size_t kMaxReplayBytes = 8u << 20;

// The level number of a file named as the game names them ("Level_12", "Level_12a"); 0 when
// the name is another, or its number is 0 or does not fit 32 bits.
int LevelNumberFromName(const std::string& file) {
  // The stem drops the folders and the extension, so the name is parsed without ".json":
  // "levels/Level_12a.json" is parsed as "Level_12a" and gives 12.
  const auto level = ParseLevelFileName(std::filesystem::path(file).stem().string(), /*withJson=*/false);
  return level ? level->number : 0;
}

// Colours are shown as the file numbers them.
int FileColor(int gameColor) {
  // Runs the file-to-game conversion backwards by trying every file id; if two ids gave the same
  // game colour, the lower would be shown.
  for (int id = 0; id < kColorCount; ++id)
    if (ConvertFileColorId(id) == gameColor) return id;
  // A colour that no file id converts to keeps the game's own number.
  return gameColor;
}

// A move as the one text form writes it: "3>7", "key".
std::string MoveText(const solver::SolverMove& m) {
  // The text of a Key step carries no stack, which is why both reports print `m.to` beside it.
  return board::FormatMove(m.IsKey() ? board::Move::Key() : board::Move::Pour(m.from, m.to));
}

// The search figures for the text report; seconds are shown as milliseconds, so 0.25 becomes 250
// ms.
std::string Effort(const solver::SolveResult& r) {
  std::ostringstream s;
  s << "lower bound " << r.lowerBound << ", " << r.expanded << " states expanded (" << r.distinctStates
    << " distinct), " << r.seconds * 1000 << " ms";
  return s.str();
}


// `level` is the path of the level file, of which only the file name goes into the replay's
// heading. `moves` must start at the level's start, as the heading counts them all. On failure the
// reason is already printed, so callers only have to return an exit code.
bool WriteReplayOut(const std::string& path, const std::string& level, const std::vector<board::Move>& moves,
                    std::ostream& err) {
  std::string why;
  const std::string text = board::FormatReplay(
      moves, {"replay of " + std::filesystem::path(level).filename().string() + ", " + std::to_string(moves.size()) + " moves"});
  if (engine::WriteFileAtomic(path, text, &why)) return true;
  err << "tindle-tools solve: " << path << ": the replay file cannot be written: " << why << "\n";
  return false;
}

// --from: the position a replay reaches, settled as the hint and the dead-end notice settle it.
int SolveFromReplay(const std::string& file, const solver::SolverBoard& board, const std::string& replayPath, int keys,
                    size_t maxStates, const std::string& replayOut, bool json, std::ostream& out, std::ostream& err) {
  std::string why;
  const std::optional<std::string> text = engine::ReadFile(replayPath, &why, kMaxReplayBytes);
  if (!text) {
    err << "tindle-tools solve: the replay " << replayPath << " cannot be read: " << why << "\n";
    return designer_command::kExitBadArguments;
  }
  solver::ReplayFile replay = solver::ReadReplayText(*text);
  // The moves are tried on the board only if the text could be read as a replay. Ok() is then
  // asked again, so one message covers both an unreadable line and a move that does not play.
  if (replay.Ok()) solver::CheckReplay(board, replay);
  if (!replay.Ok()) {
    err << "tindle-tools solve: " << replayPath << ": " << replay.error << "\n";
    return designer_command::kExitBadArguments;
  }
  solver::SettleOptions options;
  options.keys = keys;
  options.maxStates = maxStates;
  const solver::Settlement settled = solver::Settle(board, replay.moves, options);
  const std::string where = file + " after " + std::to_string(replay.moves.size()) + " moves of " + replayPath;
  if (settled.verdict == solver::Verdict::Won) {
    out << where << ": the level is won\n";
    return designer_command::kExitOk;
  }
  out << (json ? SolveReportJson(where, settled.search) : SolveReportText(where, settled.search));
  // This sentence is for the text form only; after the JSON object it would make the output
  // unparsable.
  if (settled.verdict == solver::Verdict::CannotFinish && !json) out << "the level cannot be finished from this position\n";
  // Any verdict but Finishable ends here, after its report and before a replay file is written.
  if (settled.verdict != solver::Verdict::Finishable) return designer_command::kExitFailed;
  if (!replayOut.empty()) {
    // The replay's own moves come first, so the file plays from the level's start: 5 replayed
    // moves and a solution of 7 give 12.
    std::vector<board::Move> whole = replay.moves;
    for (const board::Move& m : solver::ToMoves(settled.solution)) whole.push_back(m);
    if (!WriteReplayOut(replayOut, file, whole, err)) return designer_command::kExitFailed;
  }
  return designer_command::kExitOk;
}

}  // namespace

// The status and the effort are printed for every outcome, the move list only for a solved board.
// Steps are numbered from 1, while stacks are numbered from 0.
std::string SolveReportText(const std::string& file, const solver::SolveResult& r) {
  std::ostringstream out;
  out << file << ": ";
  switch (r.status) {
    case solver::SolveStatus::Solved:
      out << "solved in " << r.moves.size() << " moves" << (r.shortest ? " (shortest)" : "") << ", " << r.keysUsed
          << " key use" << (r.keysUsed == 1 ? "" : "s") << " (each counts as a move)\n";
      break;
    case solver::SolveStatus::NoSolution: out << "no solution: no sequence of moves wins this board\n"; break;
    case solver::SolveStatus::GaveUp: out << "gave up: the state limit was reached before the search ended\n"; break;
  }
  out << Effort(r) << "\n";
  if (r.status != solver::SolveStatus::Solved) return out.str();
  out << "moves (3>7: tap stack 3, then stack 7; stacks numbered from 0 as in the file; key: the Key booster):\n";
  for (size_t i = 0; i < r.moves.size(); ++i) {
    const solver::SolverMove& m = r.moves[i];
    out << "  " << i + 1 << ". " << MoveText(m) << "  (";
    // The casts make small integer types print as numbers; a char-sized one would go to the stream
    // as a character.
    if (m.IsKey())
      out << "opens a lock of stack " << int(m.to) << ")\n";
    else
      out << int(m.blocks) << " block" << (m.blocks == 1 ? "" : "s") << " of colour " << FileColor(m.color) << ")\n";
  }
  return out.str();
}

// A Key step has "key" and "stack" but no "from", "to", "blocks" or "color", so a reader of the
// JSON must look for "key" first. "text" is there for both kinds.
std::string SolveReportJson(const std::string& file, const solver::SolveResult& r) {
  nlohmann::json moves = nlohmann::json::array();
  for (const solver::SolverMove& m : r.moves) {
    if (m.IsKey())
      moves.push_back({{"key", true}, {"stack", m.to}, {"text", MoveText(m)}});
    else
      moves.push_back(
          {{"from", m.from}, {"to", m.to}, {"blocks", m.blocks}, {"color", FileColor(m.color)}, {"text", MoveText(m)}});
  }
  nlohmann::json j = {
      {"file", file},
      {"status", solver::SolveStatusName(r.status)},
      {"shortest", r.shortest},
      {"moveCount", r.moves.size()},
      {"keysUsed", r.keysUsed},
      {"keyUseCountsAsMove", true},
      {"moves", moves},
      {"lowerBound", r.lowerBound},
      {"expanded", r.expanded},
      {"distinctStates", r.distinctStates},
      {"seconds", r.seconds},
  };
  return j.dump(2) + "\n";
}

int RunSolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Solve a level file by the game's rules and print the moves (pairs of taps, stacks numbered from 0 as "
               "in the file). Hidden blocks are solved knowing their colours; a Key booster use counts as a move.",
               "tindle-tools solve"};
  std::string file;
  bool shortest = false, json = false, verbose = false;
  int keys = 0, level = 0;
  // Starts from the solver's own default, which capture_default_str() below then shows in the
  // help.
  size_t maxStates = solver::SolveOptions{}.maxStates;
  app.add_option("LEVEL_FILE", file, "The level file (JSON)")->required();
  app.add_flag("--shortest", shortest, "Find a shortest solution (fewest moves) and prove it is one");
  app.add_option("--keys", keys, "Key boosters the solution may use")->check(CLI::Range(0, 1000));
  app.add_flag("--json", json, "Print the result as JSON");
  // Only positive numbers are accepted, which leaves 0 free to mean that no level was given.
  app.add_option("--level", level, "The level number the board is laid out for (default: from the file name)")
      ->check(CLI::PositiveNumber);
  app.add_option("--max-states", maxStates, "Give up after this many distinct states (16 bytes a table slot, half kept free)")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  std::string fromReplay, replayOut;
  app.add_option("--from", fromReplay,
                 "A replay file (one move a line: FROM>TO, key, hidden, undo): solve, shortest, from the position it "
                 "reaches");
  app.add_option("--replay-out,--replay", replayOut,
                 "Write the winning moves from the level's start (after the --from moves) as a replay file");
  app.add_flag("--verbose", verbose, "Also show what the game's code logs while reading and laying out the level");
  // A value from Parse means the command is over, and is its exit code.
  if (auto done = designer_command::Parse(app, "solve", args, out, err)) return *done;
  // Must come before the level is read, or the log lines of reading and layout would be lost.
  if (verbose) engine::Log::SetEnabled(true);

  auto bad = [&](const std::string& why) {
    err << "tindle-tools solve: " << file << ": " << why << "\n";
    return designer_command::kExitBadArguments;
  };
  std::string why;
  const std::optional<LevelData> data = ReadLevelFileQuickly(file, &why);
  if (!data) return bad(why);
  // The level number (read from the file name) and the layout cost more than solving most
  // boards, and only leaves depend on them.
  solver::BoardSetup setup;
  if (solver::LayoutMatters(*data)) {
    // The first number found wins: --level, then the file name, then the number inside the level
    // data if positive, then 1. The layout takes it counted from 0, so level 12 is passed as 11.
    if (level == 0) level = LevelNumberFromName(file);
    if (level == 0) level = data->levelNumber > 0 ? data->levelNumber : 1;
    setup = solver::SetupFromLayout(*data, level - 1);
  }
  const auto board = solver::SolverBoard::Build(*data, setup, &why);
  if (!board) return bad("the solver cannot take it: " + why);

  // The options set below, --shortest among them, do not reach this path.
  if (!fromReplay.empty()) return SolveFromReplay(file, *board, fromReplay, keys, maxStates, replayOut, json, out, err);

  solver::SolveOptions options;
  options.shortest = shortest;
  options.keys = keys;
  options.maxStates = maxStates;
  // A board with no solution is proven by entering every state it can reach; threads of
  // their own do that several times sooner, and the answer and the moves do not depend on them.
  options.proofThreads = solver::ProofThreads();
  const solver::SolveResult result = solver::Solve(*board, options);
  out << (json ? SolveReportJson(file, result) : SolveReportText(file, result));
  // The report is already out by now, so a replay file that cannot be written changes only the
  // exit code and adds a message on `err`.
  if (!replayOut.empty() && result.status == solver::SolveStatus::Solved &&
      !WriteReplayOut(replayOut, file, solver::ToMoves(result.moves), err))
    return designer_command::kExitFailed;
  // The solution still counts as success and exits with 0. With --json the note is left out, as
  // the "shortest" field says the same.
  if (!json && shortest && result.status == solver::SolveStatus::Solved && !result.shortest)
    out << "not proven shortest: the state limit (--max-states) stopped the search for a shorter one\n";
  return result.status == solver::SolveStatus::Solved ? designer_command::kExitOk : designer_command::kExitFailed;
}
