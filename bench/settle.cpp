// Settling positions met in play, as the hint and the dead-end notice settle them: for every
// built-in board (the 350 levels and their stages), positions sampled from random play
// (the start, and games of random legal moves, a Back now and then, stopped before a win),
// each settled with a shortest way to finish or a proof there is none.
//
// BM_SettleInProcess times the settle alone; BM_SettleProcess times the whole process of
// `tindle-tools solve LEVEL --from REPLAY` per position (reading the level and the replay,
// laying out, replaying, searching, printing), the figure the goals are set for: median under
// 10 ms, 99th percentile under 50 ms, none over 250 ms. Both report the median, the 99th
// percentile and the maximum in milliseconds, the verdicts (and, for the process, what
// `tindle-tools solve` takes to start and refuse a missing file), and name the slowest positions
// (their replays stay in the temporary folder printed on stderr, to be run again by hand).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "board/level/config_list.h"
#include "board/level/level_file.h"
#include "engine/files.h"
#include "engine/log.h"
#include "hub/world_messenger.h"
#include "tools/solver/position_settle.h"
#include "tools/validate/level_validation.h"

extern char** environ;

namespace {

struct Sample {
  std::string board;  // "Level_26a"
  int levelNumber = 0;
  std::string levelFile;
  std::vector<board::Move> moves;
  std::string replayFile;
  const solver::SolverBoard* solverBoard = nullptr;
};

constexpr int kSamplesPerBoard = 4;
constexpr int kLongestGame = 40;

struct Samples {
  std::filesystem::path folder;
  std::vector<solver::SolverBoard> boards;
  std::vector<Sample> samples;
};

// The boards as `tindle-tools solve` reads them (the layout for the level number), and the
// level files and replays written out for it.
const Samples& AllSamples() {
  static const Samples all = [] {
    engine::Log::SetEnabled(false);
    engine::Log::SetStderrEnabled(false);
    Samples out;
    out.folder = std::filesystem::temp_directory_path() / ("tindle-settle-" + std::to_string(getpid()));
    std::filesystem::create_directories(out.folder);
    const std::vector<int32_t> kinds = ParseConfigList(WorldMessenger::kDefaultConfigLevels);
    struct Named {
      std::string name;
      int number;
      std::string text;
    };
    std::vector<Named> named;
    for (int32_t i = 0; i < int32_t(kinds.size()); ++i)
      for (const char* stage : {"", "a", "b"}) {
        const std::string name = "Level_" + std::to_string(i + 1) + stage;
        const std::string text = BuiltInLevelText("Levels/" + name);
        if (text.empty()) break;
        named.push_back({name, i + 1, text});
      }
    out.boards.reserve(named.size());
    std::mt19937 rng(2026);
    for (const Named& n : named) {
      const auto level = ParseLevelData(n.text, nullptr);
      if (!level) continue;
      auto board = solver::BoardOfLevel(*level, n.number, nullptr);
      if (!board) continue;
      out.boards.push_back(std::move(*board));
      const std::filesystem::path file = out.folder / (n.name + ".json");
      engine::WriteFileAtomic(file, n.text, nullptr);
      for (int k = 0; k < kSamplesPerBoard; ++k) {
        Sample s;
        s.board = n.name;
        s.levelNumber = n.number;
        s.levelFile = file.string();
        s.solverBoard = &out.boards.back();
        s.moves = k == 0 ? std::vector<board::Move>{} : solver::RandomGame(out.boards.back(), rng, 1 + int(rng() % kLongestGame));
        s.replayFile = (out.folder / (n.name + "-" + std::to_string(k) + ".txt")).string();
        engine::WriteFileAtomic(s.replayFile, board::FormatReplay(s.moves), nullptr);
        out.samples.push_back(std::move(s));
      }
    }
    engine::Log::SetStderrEnabled(true);
    std::fprintf(stderr, "settle samples: %zu positions of %zu boards in %s\n", out.samples.size(), out.boards.size(),
                 out.folder.c_str());
    return out;
  }();
  return all;
}

std::filesystem::path ToolsProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path() / "tindle-tools";
}

// Runs the tool and waits; its exit code, or -1 when it could not run.
int RunTool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Timed {
  double ms;
  const Sample* sample;
  uint64_t states = 0;  // distinct states the settle met (in process only)
};

void Report(benchmark::State& state, std::vector<Timed> timed) {
  std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.ms < b.ms; });
  if (timed.empty()) return;
  auto at = [&](double q) { return timed[std::min(timed.size() - 1, size_t(q * double(timed.size())))].ms; };
  state.counters["positions"] = double(timed.size());
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = timed.back().ms;
  state.counters["over_250ms"] = double(std::count_if(timed.begin(), timed.end(), [](const Timed& t) { return t.ms > 250; }));
  std::string slowest;
  for (size_t i = 0; i < 5 && i < timed.size(); ++i) {
    const Timed& t = timed[timed.size() - 1 - i];
    char line[200];
    char states[48] = "";
    if (t.states) std::snprintf(states, sizeof states, ", %llu states", static_cast<unsigned long long>(t.states));
    std::snprintf(line, sizeof line, "%s%s after %zu moves (%.1f ms%s)", i ? "; " : "slowest ", t.sample->board.c_str(),
                  t.sample->moves.size(), t.ms, states);
    slowest += line;
  }
  state.SetLabel(slowest);
}

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_SettleInProcess(benchmark::State& state) {
  const Samples& all = AllSamples();
  std::vector<Timed> timed;
  int finishable = 0, cannot = 0, unknown = 0;
  for (auto _ : state) {
    timed.clear();
    finishable = cannot = unknown = 0;
    for (const Sample& s : all.samples) {
      const auto start = std::chrono::steady_clock::now();
      const solver::Settlement settled = solver::Settle(*s.solverBoard, s.moves, {});
      timed.push_back({Ms(start), &s, settled.search.distinctStates});
      benchmark::DoNotOptimize(settled.solution.data());
      finishable += settled.verdict == solver::Verdict::Finishable;
      cannot += settled.verdict == solver::Verdict::CannotFinish;
      unknown += settled.verdict == solver::Verdict::Unknown || settled.verdict == solver::Verdict::BadReplay;
    }
  }
  state.counters["finishable"] = finishable;
  state.counters["cannot_finish"] = cannot;
  state.counters["unknown"] = unknown;
  Report(state, std::move(timed));
}

void BM_SettleProcess(benchmark::State& state) {
  const Samples& all = AllSamples();
  const std::string tools = ToolsProgram().string();
  std::vector<Timed> timed;
  int failed = 0;
  for (auto _ : state) {
    timed.clear();
    failed = 0;
    for (const Sample& s : all.samples) {
      const auto start = std::chrono::steady_clock::now();
      const int rc = RunTool({tools, "solve", s.levelFile, "--from", s.replayFile, "--level", std::to_string(s.levelNumber)});
      timed.push_back({Ms(start), &s});
      failed += rc != 0 && rc != 1;  // 2: the tool refused the replay or the level
    }
  }
  state.counters["tool_errors"] = failed;
  // What starting the program costs on this machine, whatever it then does: the floor under
  // every figure above.
  std::vector<double> floor;
  for (int i = 0; i < 50; ++i) {
    const auto start = std::chrono::steady_clock::now();
    RunTool({tools, "solve", (all.folder / "no-such-level.json").string()});
    floor.push_back(Ms(start));
  }
  std::sort(floor.begin(), floor.end());
  state.counters["start_only_median_ms"] = floor[floor.size() / 2];
  Report(state, std::move(timed));
}

BENCHMARK(BM_SettleInProcess)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SettleProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
