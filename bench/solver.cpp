// The solver on standard boards: n colours of four blocks shuffled into n full stacks of
// four, and two empty stacks, for n = 6 to 14, a hundred fixed shuffles each. Each run
// solves every board for a shortest solution and reports per board, over the boards that
// have one: median, 99th percentile and maximum time, the mean solution length and the
// states expanded; boards no sequence of moves wins are counted apart with the longest
// proof. WholeProcess runs `tindle-tools solve --shortest` on every board family of
// solver_boards.h, start to exit, against /bin/true, when the program sits next to this one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/level/level_data.h"
#include "solver_boards.h"
#include "tools/solver/position_settle.h"
#include "tools/solver/solver.h"

extern char** environ;

namespace {

constexpr int kBoards = 100;
constexpr uint32_t kFirstSeed = 1000;

LevelData StandardBoard(int colors, uint32_t seed) { return bench_boards::ShuffledBoard(colors, 4, 2, seed); }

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

// The load averages, printed beside a run's figures: other programs on the machine slow
// both the solver and /bin/true, so ratios taken at different loads do not compare.
void PrintLoad(const char* when) {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  std::printf("load %s: %s %s %s\n", when, one.c_str(), five.c_str(), fifteen.c_str());
}

// Every board of every family (solver_boards.h) solved in this process for a shortest
// solution, as `tindle-tools solve --shortest` asks: per family the boards solved and proven
// unsolvable, the moves over all of them, the median and most states expanded, and the
// median and slowest time. With TINDLE_SOLVER_VERDICTS naming a file, one line per board
// ("file-name verdict moves expanded") is written there, so two builds can be compared
// board by board (a change to the search must leave every verdict and length as it was).
void FamiliesInProcess(benchmark::State& state) {
  const std::vector<bench_boards::Family> families = bench_boards::Families();
  const char* verdictsEnv = std::getenv("TINDLE_SOLVER_VERDICTS");
  solver::SolveOptions options;
  options.shortest = true;
  options.proofThreads = solver::ProofThreads();
  for (auto _ : state) {
    std::FILE* verdicts = verdictsEnv && *verdictsEnv ? std::fopen(verdictsEnv, "w") : nullptr;
    PrintLoad("before");
    std::printf("\n%-24s %6s %5s %5s %9s %10s %10s %8s %9s %9s\n", "family", "short", "none", "other", "moves",
                "med_exp", "max_exp", "med_ms", "max_ms", "all_ms");
    for (const bench_boards::Family& family : families) {
      std::vector<double> ms, expanded;
      int shortest = 0, none = 0, other = 0;
      long moves = 0;
      for (int i = 0; i < family.boards; ++i) {
        const solver::SolverBoard board = *solver::SolverBoard::Build(bench_boards::FamilyBoard(family, i), {}, nullptr);
        const auto start = std::chrono::steady_clock::now();
        const solver::SolveResult r = solver::Solve(board, options);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        expanded.push_back(double(r.expanded));
        std::string verdict = "other";
        if (r.status == solver::SolveStatus::NoSolution) {
          ++none;
          verdict = "none";
        } else if (r.status == solver::SolveStatus::Solved && r.shortest && solver::ReplayWins(board, r.moves)) {
          ++shortest;
          moves += long(r.moves.size());
          verdict = "shortest";
        } else {
          ++other;
        }
        if (verdicts)
          std::fprintf(verdicts, "c%d_n%d_e%d_%u %s %zu %llu\n", family.capacity, family.colors, family.empties,
                       bench_boards::Seed(family, i), verdict.c_str(), r.moves.size(), (unsigned long long)r.expanded);
      }
      double allMs = 0;
      for (double t : ms) allMs += t;
      std::printf("%-24s %6d %5d %5d %9ld %10.0f %10.0f %8.2f %9.2f %9.1f\n", family.name.c_str(), shortest, none,
                  other, moves, Percentile(expanded, 0.5), Percentile(expanded, 1), Percentile(ms, 0.5),
                  Percentile(ms, 1), allMs);
      std::fflush(stdout);
    }
    if (verdicts) std::fclose(verdicts);
    PrintLoad("after");
  }
}
BENCHMARK(FamiliesInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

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

struct Sample {
  double ms = 0, trueMs = 0;
};

struct FamilyTally {
  std::vector<double> toolMs, trueMs, beforeMs;
  int shortest = 0, unsolvable = 0, other = 0;
  long movesSum = 0;
  int changed = 0;  // boards whose verdict or length differs from the program before
  double slowestMs = 0;
  std::string slowest;
};

// The verdict of one run: "shortest N", "none" or "other", from the first line and the
// exit code; a run with anything on stderr is "other".
std::string Verdict(int code, const std::string& out, const std::string& err) {
  const std::string line = FirstLine(out);
  if (std::filesystem::file_size(err) != 0) return "other";
  if (code == 1 && line.find(": no solution") != std::string::npos) return "none";
  const size_t at = line.find(": solved in ");
  if (code != 0 || at == std::string::npos || line.find("(shortest)") == std::string::npos) return "other";
  return "shortest " + std::to_string(std::atoi(line.c_str() + at + 12));
}

// `tindle-tools solve --shortest FILE`, start to exit, on every board of every family
// (bench/solver_boards.h), each run right after a run of /bin/true started the same way, the
// families interleaved board by board so that a busy spell of the machine falls on them
// alike. Every board must end solved with the shortest solution or proven unsolvable, with
// nothing on stderr; anything else counts as `other`. Per family it prints the median, 99th
// percentile and maximum over the median /bin/true. With TINDLE_SOLVER_BEFORE naming another
// build of the program, that one runs on each board too, interleaved the same way, and
// `changed` counts boards on which the two disagree in verdict or length. With
// TINDLE_SOLVER_BOARDS set to a folder the boards are written there and kept.
void WholeProcess(benchmark::State& state) {
  const std::filesystem::path program = ToolsProgram();
  if (program.empty() || !std::filesystem::exists(program)) {
    state.SkipWithError("tindle-tools is not built next to this benchmark");
    return;
  }
  const char* beforeEnv = std::getenv("TINDLE_SOLVER_BEFORE");
  const std::string before = beforeEnv && *beforeEnv ? beforeEnv : "";
  const char* keep = std::getenv("TINDLE_SOLVER_BOARDS");
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "tindle_bench_solver";
  const std::filesystem::path dir = keep && *keep ? std::filesystem::path(keep) : work / "boards";
  const std::vector<bench_boards::Family> families = bench_boards::Families();
  std::vector<std::vector<std::string>> files(families.size());
  int most = 0;
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(work);
  for (size_t f = 0; f < families.size(); ++f) {
    const bench_boards::Family& family = families[f];
    most = std::max(most, family.boards);
    for (int i = 0; i < family.boards; ++i) {
      const auto file = dir / ("board_c" + std::to_string(family.capacity) + "_n" + std::to_string(family.colors) + "_e" +
                               std::to_string(family.empties) + "_" + std::to_string(bench_boards::Seed(family, i)) + ".json");
      std::ofstream(file) << SerializeLevelData(bench_boards::FamilyBoard(family, i));
      files[f].push_back(file.string());
    }
  }
  const std::string out = (work / "out.txt").string(), err = (work / "err.txt").string();
  for (auto _ : state) {
    PrintLoad("before");
    std::vector<FamilyTally> tally(families.size());
    for (int i = 0; i < most; ++i) {
      for (size_t f = 0; f < families.size(); ++f) {
        if (i >= int(files[f].size())) continue;
        const std::string& file = files[f][size_t(i)];
        FamilyTally& t = tally[f];
        int code = 0;
        // The earlier build, when there is one, runs before this one on every other board:
        // the run right after another solve starts with warmer caches.
        std::string beforeVerdict;
        auto runBefore = [&] {
          t.beforeMs.push_back(TimedRun({before, "solve", "--shortest", file}, out, err, &code));
          beforeVerdict = Verdict(code, out, err);
        };
        if (!before.empty() && i % 2) runBefore();
        t.trueMs.push_back(TimedRun({"/bin/true"}, out, err, &code));
        const double ms = TimedRun({program.string(), "solve", "--shortest", file}, out, err, &code);
        const std::string verdict = Verdict(code, out, err);
        if (!before.empty() && i % 2 == 0) runBefore();
        t.toolMs.push_back(ms);
        if (verdict == "none") ++t.unsolvable;
        else if (verdict == "other") ++t.other;
        else ++t.shortest, t.movesSum += std::atol(verdict.c_str() + 9);
        if (ms > t.slowestMs) t.slowestMs = ms, t.slowest = std::filesystem::path(file).filename().string();
        if (!before.empty() && beforeVerdict != verdict) ++t.changed;
      }
    }
    std::printf("\n%-24s %6s %5s %5s %9s %8s %8s %8s %9s %8s %8s %8s %7s  %s\n", "family", "short", "none", "other",
                "moves", "true_ms", "median", "p99", "max", "b_med", "b_p99", "b_max", "changed", "slowest");
    int others = 0;
    double worstMax = 0;
    for (size_t f = 0; f < families.size(); ++f) {
      const FamilyTally& t = tally[f];
      const double base = Percentile(t.trueMs, 0.5);
      auto ratio = [&](const std::vector<double>& v, double p) { return v.empty() ? 0.0 : Percentile(v, p) / base; };
      std::printf("%-24s %6d %5d %5d %9ld %8.3f %7.2fx %7.2fx %8.2fx %7.2fx %7.2fx %7.2fx %7d  %s (%.1f ms)\n",
                  families[f].name.c_str(), t.shortest, t.unsolvable, t.other, t.movesSum, base, ratio(t.toolMs, 0.5),
                  ratio(t.toolMs, 0.99), ratio(t.toolMs, 1), ratio(t.beforeMs, 0.5), ratio(t.beforeMs, 0.99),
                  ratio(t.beforeMs, 1), t.changed, t.slowest.c_str(), t.slowestMs);
      others += t.other + t.changed;
      worstMax = std::max(worstMax, ratio(t.toolMs, 1));
    }
    PrintLoad("after");
    std::fflush(stdout);
    state.counters["other_or_changed"] = others;
    state.counters["worst_max_vs_true"] = worstMax;
  }
  std::filesystem::remove_all(work);
}
BENCHMARK(WholeProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
