// The solver on standard boards: n colours of four blocks shuffled into n full stacks of
// four, and two empty stacks, for n = 6 to 14, a hundred fixed shuffles each. Each run
// solves every board for a shortest solution and reports per board, over the boards that
// have one: median, 99th percentile and maximum time, the mean solution length and the
// states expanded; boards no sequence of moves wins are counted apart with the longest
// proof. WholeProcess runs `tindle-tools solve --shortest` on the 14-colour boards, start
// to exit, when the program sits next to this one.
#include <benchmark/benchmark.h>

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

namespace {

constexpr int kBoards = 100;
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
    double proofMs = 0, moves = 0, expanded = 0;
    int unsolvable = 0, gaveUp = 0;
    for (const solver::SolverBoard& board : boards) {
      const auto start = std::chrono::steady_clock::now();
      const solver::SolveResult r = solver::Solve(board, options);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
  }
}
BENCHMARK(StandardBoards)->DenseRange(6, 14)->Iterations(1)->Unit(benchmark::kMillisecond);

// The program next to this benchmark's own file, if it was built.
std::filesystem::path ToolsProgram() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path() / "tindle-tools";
}

void WholeProcess(benchmark::State& state) {
  const std::filesystem::path program = ToolsProgram();
  if (program.empty() || !std::filesystem::exists(program)) {
    state.SkipWithError("tindle-tools is not built next to this benchmark");
    return;
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tindle_bench_solver";
  std::filesystem::create_directories(dir);
  std::vector<std::string> files;
  for (int i = 0; i < kBoards; ++i) {
    const auto file = dir / ("board_" + std::to_string(i) + ".json");
    std::ofstream(file) << SerializeLevelData(StandardBoard(14, kFirstSeed + uint32_t(i)));
    files.push_back(file.string());
  }
  for (auto _ : state) {
    std::vector<double> solvedMs;
    int failed = 0;
    for (const std::string& file : files) {
      const std::string command = "'" + program.string() + "' solve '" + file + "' --shortest > /dev/null 2>&1";
      const auto start = std::chrono::steady_clock::now();
      const int code = std::system(command.c_str());
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (code == 0)
        solvedMs.push_back(ms);
      else
        ++failed;  // no solution (or gave up): not part of the times of solutions
    }
    state.counters["solved"] = double(solvedMs.size());
    state.counters["median_ms"] = Percentile(solvedMs, 0.5);
    state.counters["p99_ms"] = Percentile(solvedMs, 0.99);
    state.counters["max_ms"] = Percentile(solvedMs, 1);
    state.counters["not_solved"] = failed;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(WholeProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
