// The solver on the built-in levels: every board of the 350 levels and their stages settled
// with a shortest solution, as `tindle-tools solve --shortest` does it. Per kind of level, and all together,
// with the median and the slowest board in milliseconds (and the slowest in processor time),
// how many boards took over 50 ms (the label names them) and the most states one board
// needed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "board/level/config_list.h"
#include "engine/log.h"
#include "hub/world_messenger.h"
#include "tools/solver/solver.h"
#include "tools/validate/board_checks.h"
#include "tools/validate/board_judge.h"
#include "tools/validate/built_in_boards.h"
#include "tools/validate/level_validation.h"

namespace {


constexpr double kSlowMs = 50;

// The processor time of this thread: on a busy machine the wall clock also counts the
// time other programs had the processor.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// kind < 0: every board.
void BM_BuiltInBoards(benchmark::State& state) {
  const int32_t kind = int32_t(state.range(0));
  std::vector<const BuiltInSolverBoard*> chosen;
  for (const BuiltInSolverBoard& b : BuiltInSolverBoards())
    if (kind < 0 || b.kind == kind) chosen.push_back(&b);
  solver::SolveOptions options;
  options.shortest = true;
  std::vector<double> ms, cpuMs;
  std::string slowest, slow;
  double slowestMs = 0, mostStates = 0;
  int64_t unsolved = 0, over = 0;
  for (auto _ : state) {
    ms.clear();
    cpuMs.clear();
    for (const BuiltInSolverBoard* b : chosen) {
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuMs();
      const solver::SolveResult r = solver::Solve(b->board, options);
      const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      cpuMs.push_back(ThreadCpuMs() - cpuStart);
      benchmark::DoNotOptimize(r.moves.data());
      unsolved += r.status != solver::SolveStatus::Solved;
      ms.push_back(t);
      mostStates = std::max(mostStates, double(r.distinctStates));
      if (t > kSlowMs) {
        ++over;
        slow += " " + b->name + " (" + std::to_string(int(t)) + " ms)";
      }
      if (t > slowestMs) slowestMs = t, slowest = b->name;
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["boards"] = double(chosen.size());
  state.counters["unsolved"] = double(unsolved);
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
  std::sort(cpuMs.begin(), cpuMs.end());
  state.counters["max_cpu_ms"] = cpuMs.empty() ? 0 : cpuMs.back();
  state.counters["over_50ms"] = double(over);
  state.counters["most_states"] = mostStates;
  state.SetLabel(slowest.empty() ? "" : "slowest " + slowest + (slow.empty() ? "" : "; over 50 ms:" + slow));
}

// All boards, then the boards of each kind of level (normal, stages, special, spawner,
// match colour, curtain, ice, maple).
BENCHMARK(BM_BuiltInBoards)->Arg(-1)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
