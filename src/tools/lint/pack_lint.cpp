/*
 * Lints a folder in stages: list and sort the files, read them all, solve the boards on several
 * threads, then look for duplicates and build the curve on the calling thread. An Entry carries
 * one file through these stages, and its FileLint gathers the findings that end up in the result.
 * Any entry in `problems` makes a file fail, while warnings do not. The sort order matters beyond
 * the printout: both the rules carried between stages and the grouping of the curve rely on a
 * level's files standing together in stage order.
 */
#include "tools/lint/pack_lint.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <thread>
#include <tuple>

#include "board/level/level_file.h"
#include "board/level/level_file_name.h"
#include "board/model/board_check.h"
#include "tools/lint/board_match.h"
#include "tools/quick_level_reader.h"
#include "tools/solver/solver.h"
#include "tools/validate/board_judge.h"

namespace lint {

namespace {

// ListFolder fills in the name and path, ReadEntry the level, SolveEntry the outcome. `level`
// stays empty when the file could not be read, and such an entry is neither solved nor compared.
struct Entry {
  FileLint lint;
  std::filesystem::path path;
  std::optional<LevelData> level;
};

// What an earlier stage of the same level leaves behind for the rules of this one.
solver::BoardSetup SetupFor(const Entry& e, const std::vector<Entry>& all) {
  // Each earlier stage is folded into the context in turn, so stage 2 sees the effects of the main
  // board and of stage 1. Stages that failed to read are passed over, and a file without a level
  // number starts from the default context.
  BoardContext context;
  if (e.lint.level > 0)
    for (const Entry& before : all)
      if (before.lint.level == e.lint.level && before.lint.stage < e.lint.stage && before.level)
        context = NextStageContext(context, *before.level);
  solver::BoardSetup setup;
  if (board::LayoutMatters(*e.level)) {
    // The layout takes a zero-based level, so level 12 is passed as 11. The lower bound of 1 keeps
    // a file without a usable number from giving a negative index.
    const int32_t number = e.lint.level > 0 ? e.lint.level : std::max(1, e.level->levelNumber);
    setup = board::SetupFromLayout(*e.level, number - 1);
  }
  // Set after the layout's setup, since that assignment replaces the whole struct and would drop
  // these values.
  setup.tubeNormalCapacity = context.tubeNormalCapacity;
  setup.specialColorBefore = context.specialColorBefore;
  return setup;
}

void SolveEntry(Entry& e, const std::vector<Entry>& all, const LintOptions& options) {
  FileLint& f = e.lint;
  std::string why;
  const auto board = solver::SolverBoard::Build(*e.level, SetupFor(e, all), &why);
  if (!board) {
    f.problems.push_back("the solver cannot take it: " + why);
    return;
  }
  solver::SolveOptions so;
  so.shortest = true;
  so.maxStates = options.maxStates;
  so.proofThreads = options.proofThreads;
  const solver::SolveResult r = solver::Solve(*board, so);
  f.states = r.expanded;
  f.seconds = r.seconds;
  switch (r.status) {
    case solver::SolveStatus::Solved:
      // The solver's answer is played back on the board before it is believed. If that fails, the
      // file keeps its state count but is not marked solved.
      if (!solver::ReplayWins(*board, r.moves, &why)) {
        f.problems.push_back("the solver's solution does not replay: " + why);
        return;
      }
      f.solved = true;
      f.moves = int32_t(r.moves.size());
      f.shortest = r.shortest;
      if (!r.shortest) f.warnings.push_back("not proven shortest within the state limit");
      break;
    case solver::SolveStatus::NoSolution: f.problems.push_back("it cannot be won (proven)"); break;
    // Running out of states is a failure, though it proves nothing about the board.
    case solver::SolveStatus::GaveUp:
      f.problems.push_back("the search gave up after " + std::to_string(r.distinctStates) + " states");
      break;
  }
}

void ReadEntry(Entry& e) {
  std::string why;
  e.level = ReadLevelFileQuickly(e.path, &why);
  if (!e.level) {
    e.lint.problems.push_back(why);
    return;
  }
  board::CheckLayersPlayable(*e.level, &e.lint.warnings);
}

std::vector<Entry> ListFolder(const std::filesystem::path& folder, std::string* error) {
  std::vector<Entry> entries;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  // A listing that breaks off halfway ends the loop with `ec` set, and the entries gathered so far
  // are dropped below rather than passed off as the whole folder.
  for (; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
    Entry e;
    e.path = it->path();
    e.lint.name = it->path().filename().string();
    if (auto name = ParseLevelFileName(e.lint.name, true)) {
      e.lint.level = name->number;
      // No letter gives 0, 'a' gives 1 and 'b' gives 2.
      e.lint.stage = name->stage ? name->stage - 'a' + 1 : 0;
    }
    entries.push_back(std::move(e));
  }
  if (ec) {
    *error = folder.string() + " cannot be listed: " + ec.message();
    return {};
  }
  // Numbered levels first in their order, then the other files by name.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // False sorts before true, so files without a number, whose level is 0, come last. Levels
    // compare as numbers, which puts 2 before 10.
    const auto key = [](const Entry& e) { return std::tuple(e.lint.level == 0, e.lint.level, e.lint.stage, e.lint.name); };
    return key(a) < key(b);
  });
  return entries;
}

// Merges the stages of a level into one point by comparing with the last point only, so `files`
// must be sorted. Files without a number each get their own point.
std::vector<CurvePoint> Curve(const std::vector<FileLint>& files, const std::vector<int32_t>& hard) {
  std::vector<CurvePoint> curve;
  for (const FileLint& f : files) {
    if (curve.empty() || f.level == 0 || curve.back().level != f.level) {
      CurvePoint p;
      p.level = f.level;
      p.label = f.level > 0 ? std::to_string(f.level) : f.name;
      // The hard list is zero-based: level 12 is looked up as 11.
      p.hard = f.level > 0 && std::find(hard.begin(), hard.end(), f.level - 1) != hard.end();
      curve.push_back(p);
    }
    CurvePoint& p = curve.back();
    p.failed = p.failed || !f.problems.empty();
    // Moves decide and states break ties: 20 moves with 500 states replaces 20 with 300, but 19
    // moves never replaces 20. Unsolved boards count as 0 moves.
    if (std::tie(f.moves, f.states) > std::tie(p.moves, p.states)) {
      p.moves = f.moves;
      p.states = f.states;
    }
  }
  return curve;
}

std::string Bar(double share, int width) {
  return std::string(size_t(std::lround(std::clamp(share, 0.0, 1.0) * width)), '#');
}

}  // namespace

int32_t PackLint::Failed() const {
  return int32_t(std::count_if(files.begin(), files.end(), [](const FileLint& f) { return !f.problems.empty(); }));
}

// `error` must be empty on entry, because any text in it after the listing is taken as a failure.
PackLint LintFolder(const std::filesystem::path& folder, const LintOptions& options, std::string* error) {
  const auto start = std::chrono::steady_clock::now();
  PackLint lint;
  std::vector<Entry> entries = ListFolder(folder, error);
  if (!error->empty()) return lint;
  // All levels are read before a thread starts, since solving a stage looks at the levels of
  // others. From then on a worker writes only the findings of its own entry.
  for (Entry& e : entries) ReadEntry(e);
  // Each board is solved on its own; the stages read what came before them, already read.
  std::atomic<size_t> next{0};
  // The shared counter hands out each index once, so a slow board holds up one worker while the
  // others go on.
  auto work = [&] {
    for (size_t i = next++; i < entries.size(); i = next++)
      if (entries[i].level) SolveEntry(entries[i], entries, options);
  };
  std::vector<std::thread> pool;
  // The calling thread works too, so 4 jobs start 3 threads and 1 job starts none.
  for (int32_t t = 1; t < std::max(1, options.jobs); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  // Unread files have no board, so board numbers and file numbers drift apart. If file 1 of 0, 1,
  // 2 is unreadable, board 1 is file 2, and `boardFile` maps it back.
  std::vector<MatchBoard> boards;
  std::vector<size_t> boardFile;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].level) {
      boards.push_back(PrepareMatch(*entries[i].level));
      boardFile.push_back(i);
    }
    lint.files.push_back(std::move(entries[i].lint));
  }
  for (const auto& group : FindDuplicates(boards)) {
    std::vector<size_t> files;
    for (size_t b : group) files.push_back(boardFile[b]);
    lint.duplicates.push_back(std::move(files));
  }
  lint.curve = Curve(lint.files, options.hardLevels);
  lint.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return lint;
}

void PrintLint(const PackLint& lint, std::ostream& out) {
  for (const FileLint& f : lint.files) {
    std::string line = f.name;
    line.resize(std::max<size_t>(line.size() + 1, 18), ' ');
    if (f.solved)
      line += std::string(f.shortest ? "" : "<=") + std::to_string(f.moves) + " moves, " + std::to_string(f.states) + " states";
    for (const std::string& p : f.problems) line += "  FAIL: " + p;
    for (const std::string& w : f.warnings) line += "  warning: " + w;
    out << line << "\n";
  }
  for (const auto& group : lint.duplicates) {
    out << "Duplicates (the same board with colours renamed and stacks reordered):";
    for (size_t i : group) out << " " << lint.files[i].name;
    out << "\n";
  }
  // Starting from 1 keeps both divisions below from being by zero when no board was solved or
  // searched.
  int32_t maxMoves = 1;
  uint64_t maxStates = 1;
  for (const CurvePoint& p : lint.curve) {
    maxMoves = std::max(maxMoves, p.moves);
    maxStates = std::max(maxStates, p.states);
  }
  out << "\nDifficulty curve (moves, then states searched on a log scale; H hard, X failed):\n";
  for (const CurvePoint& p : lint.curve) {
    std::string label = p.label;
    label.resize(std::max<size_t>(label.size() + 1, 6), ' ');
    std::string moves = std::to_string(p.moves);
    moves.resize(4, ' ');
    std::string bar = Bar(double(p.moves) / maxMoves, 30);
    bar.resize(31, ' ');
    // Failure takes precedence over the hard mark, as in the picture.
    out << (p.failed ? "X " : p.hard ? "H " : "  ") << label << moves << bar
        << Bar(std::log1p(double(p.states)) / std::log1p(double(maxStates)), 20) << " " << p.states << "\n";
  }
  out << "\n" << lint.files.size() << " files, " << lint.Failed() << " failed, " << lint.duplicates.size()
      << " groups of duplicates, in " << std::lround(lint.seconds * 1000) << " ms.\n";
}

}  // namespace lint
