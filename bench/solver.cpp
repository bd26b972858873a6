// The solver on standard boards: n colours of four blocks shuffled into n full stacks of
// four, and two empty stacks, for n = 6 to 14, a hundred fixed shuffles each. Each run
// solves every board for a shortest solution and reports per board, over the boards that
// have one: median, 99th percentile and maximum time, the mean solution length and the
// states expanded; boards no sequence of moves wins are counted apart with the longest
// proof. WholeProcess runs `tindle-tools solve --shortest` on a thousand 14-colour boards,
// start to exit, against /bin/true, when the program sits next to this one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/level_data.h"
#include "tools/solver/solver.h"

extern char** environ;

namespace {

constexpr int kBoards = 100;
constexpr int kWholeProcessBoards = 1000;
constexpr uint32_t kFirstSeed = 1000;

LevelData StandardBoard(int colors, uint32_t seed) {
  std::vector<int32_t> ids;
  for (int c = 0; c < colors; ++c)
    for (int k = 0; k < 4; ++k) ids.push_back(c);
  std::mt19937 rng(seed);
  std::shuffle(ids.begin(), ids.end(), rng);
  LevelData level;
  for (int t = 0; t < colors + 2; ++t) {
    TubeData stack;
    stack.layers.emplace_back();
    if (t < colors) stack.layers[0].ballIds.assign(ids.begin() + 4 * t, ids.begin() + 4 * t + 4);
    level.tubes.push_back(stack);
  }
  return level;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void StandardBoards(benchmark::State& state) {
  const int colors = int(state.range(0));
  std::vector<solver::SolverBoard> boards;
  for (int i = 0; i < kBoards; ++i) boards.push_back(*solver::SolverBoard::Build(StandardBoard(colors, kFirstSeed + uint32_t(i)), {}, nullptr));
  solver::SolveOptions options;
  options.shortest = true;
  for (auto _ : state) {
    std::vector<double> solvedMs;
    double proofMs = 0, moves = 0, expanded = 0, mostStates = 0;
    int unsolvable = 0, gaveUp = 0;
    for (const solver::SolverBoard& board : boards) {
      const auto start = std::chrono::steady_clock::now();
      const solver::SolveResult r = solver::Solve(board, options);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      mostStates = std::max(mostStates, double(r.distinctStates));
      switch (r.status) {
        case solver::SolveStatus::Solved:
          solvedMs.push_back(ms);
          moves += double(r.moves.size());
          expanded += double(r.expanded);
          break;
        case solver::SolveStatus::NoSolution:
          ++unsolvable;
          proofMs = std::max(proofMs, ms);
          break;
        case solver::SolveStatus::GaveUp: ++gaveUp; break;
      }
    }
    const double solved = std::max<double>(1, double(solvedMs.size()));
    state.counters["solved"] = double(solvedMs.size());
    state.counters["median_ms"] = Percentile(solvedMs, 0.5);
    state.counters["p99_ms"] = Percentile(solvedMs, 0.99);
    state.counters["max_ms"] = Percentile(solvedMs, 1);
    state.counters["mean_moves"] = moves / solved;
    state.counters["mean_expanded"] = expanded / solved;
    state.counters["unsolvable"] = unsolvable;
    state.counters["proof_max_ms"] = proofMs;
    state.counters["gave_up"] = gaveUp;
    state.counters["most_states"] = mostStates;
  }
}
BENCHMARK(StandardBoards)->DenseRange(6, 14)->Iterations(1)->Unit(benchmark::kMillisecond);

// The program next to this benchmark's own file, if it was built.
std::filesystem::path ToolsProgram() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path() / "tindle-tools";
}

// Starts `argv` with empty input, its output into `out` and its errors into `err`, and
// waits for it: milliseconds from just before the start to just after it is reaped, and
// its exit code (-1 when it did not exit by itself).
double TimedRun(const std::vector<std::string>& argv, const std::string& out, const std::string& err, int* code) {
  std::vector<char*> words;
  for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
  words.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = 0;
  const bool started = posix_spawn(&pid, words[0], &files, nullptr, words.data(), environ) == 0;
  if (started) waitpid(pid, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&files);
  *code = started && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ms;
}

std::string FirstLine(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The boards of the whole-process run: 1000 random 14-colour boards, seeds 1000 to 1999
// (the first hundred are those of StandardBoards/14). With TINDLE_SOLVER_BOARDS set to a
// folder they are written there and kept, so other timers can run on the same files.
std::vector<std::string> WriteRandomBoards(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> files;
  for (int i = 0; i < kWholeProcessBoards; ++i) {
    const auto file = dir / ("board14_" + std::to_string(kFirstSeed + uint32_t(i)) + ".json");
    std::ofstream(file) << SerializeLevelData(StandardBoard(14, kFirstSeed + uint32_t(i)));
    files.push_back(file.string());
  }
  return files;
}

// `tindle-tools solve --shortest FILE`, start to exit, each run paired with a run of
// /bin/true started the same way, so the figures say how far the tool is from a program
// that does nothing. Every board must end solved with the shortest solution or proven
// unsolvable, with nothing on stderr; anything else counts as `other`.
void WholeProcess(benchmark::State& state) {
  const std::filesystem::path program = ToolsProgram();
  if (program.empty() || !std::filesystem::exists(program)) {
    state.SkipWithError("tindle-tools is not built next to this benchmark");
    return;
  }
  const char* keep = std::getenv("TINDLE_SOLVER_BOARDS");
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "tindle_bench_solver";
  const std::vector<std::string> files = WriteRandomBoards(keep && *keep ? std::filesystem::path(keep) : work / "boards");
  std::filesystem::create_directories(work);
  const std::string out = (work / "out.txt").string(), err = (work / "err.txt").string();
  for (auto _ : state) {
    std::vector<double> toolMs, trueMs, ratios;
    int shortest = 0, unsolvable = 0, other = 0;
    double slowestMs = 0;
    std::string slowest;
    for (const std::string& file : files) {
      int code = 0;
      const double ms = TimedRun({program.string(), "solve", "--shortest", file}, out, err, &code);
      const std::string verdict = FirstLine(out);
      const bool quiet = std::filesystem::file_size(err) == 0;
      if (quiet && code == 0 && verdict.find("(shortest)") != std::string::npos)
        ++shortest;
      else if (quiet && code == 1 && verdict.find(": no solution") != std::string::npos)
        ++unsolvable;
      else
        ++other;
      int trueCode = 0;
      const double baseMs = TimedRun({"/bin/true"}, out, err, &trueCode);
      toolMs.push_back(ms);
      trueMs.push_back(baseMs);
      ratios.push_back(ms / baseMs);
      if (ms > slowestMs) slowestMs = ms, slowest = std::filesystem::path(file).filename().string();
    }
    state.counters["shortest"] = shortest;
    state.counters["no_solution"] = unsolvable;
    state.counters["other"] = other;
    state.counters["median_ms"] = Percentile(toolMs, 0.5);
    state.counters["p99_ms"] = Percentile(toolMs, 0.99);
    state.counters["max_ms"] = Percentile(toolMs, 1);
    state.counters["true_median_ms"] = Percentile(trueMs, 0.5);
    state.counters["median_vs_true"] = Percentile(toolMs, 0.5) / Percentile(trueMs, 0.5);
    state.counters["pair_ratio_median"] = Percentile(ratios, 0.5);
    state.SetLabel("slowest " + slowest);
  }
  std::filesystem::remove_all(work);
}
BENCHMARK(WholeProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
