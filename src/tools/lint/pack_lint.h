#pragma once
// The lint of a folder of level files: each file read and put through the level check, its
// board solved (a shortest way, or the proof there is none), duplicates found among them,
// and the pack's difficulty curve: the moves and the states searched, level by level.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace lint {

struct FileLint {
  std::string name;        // the file name, "Level_12a.json"
  int32_t level = 0;       // the level it belongs to (1 for the first), 0 when its name says none
  int32_t stage = 0;       // 0 the main board, 1 and 2 the stages "a" and "b"
  std::vector<std::string> problems;  // any fails the file
  std::vector<std::string> warnings;
  bool solved = false;
  bool shortest = false;   // `moves` is proven shortest
  int32_t moves = 0;
  uint64_t states = 0;     // states the search expanded
  double seconds = 0;
};

// A point of the curve: a level's hardest board (by moves, then states).
struct CurvePoint {
  std::string label;   // "12", or the file name for a file without a level number
  int32_t level = 0;
  bool hard = false;   // the catalogue marks it hard
  bool failed = false; // some board of it failed
  int32_t moves = 0;
  uint64_t states = 0;
};

struct PackLint {
  std::vector<FileLint> files;  // by level, then stage, then name
  std::vector<std::vector<size_t>> duplicates;  // indexes into `files`
  std::vector<CurvePoint> curve;
  double seconds = 0;

  int32_t Failed() const;
};

struct LintOptions {
  int32_t jobs = 4;                 // files solved at once
  int32_t proofThreads = 0;         // each solve's proof threads
  size_t maxStates = 3'000'000;     // beyond, a board fails as too hard to settle
  std::vector<int32_t> hardLevels;  // zero-based indexes
};

// Every *.json file of `folder` (not its subfolders). `error` is set, and nothing is linted,
// when the folder cannot be listed.
PackLint LintFolder(const std::filesystem::path& folder, const LintOptions& options, std::string* error);

// One line per file with its findings, the duplicates, the curve and a summary.
void PrintLint(const PackLint& lint, std::ostream& out);

}  // namespace lint
