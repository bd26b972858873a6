// Making the daily board of a date: every date of ten years (2027 to 2036), each made from its
// seed and proven shortest by the solver, as the daily tab makes today's on the frame loop.
// The goal: the slowest date well under a frame (16 ms), so the tab never waits for a worker.
// Reports the median, the 99th percentile and the maximum in milliseconds, and the dates that
// took a later seed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "tools/daily/daily_board.h"

namespace {

void BM_DailyBoardEveryDate(benchmark::State& state) {
  const DailyDate first = DailyDate::Parse("2027-01-01").value();
  const int64_t days = DailyDate::Parse("2037-01-01")->Days() - first.Days();
  std::vector<double> ms;
  int later = 0, failed = 0;
  for (auto _ : state) {
    ms.clear();
    later = failed = 0;
    for (int64_t d = 0; d < days; ++d) {
      const auto start = std::chrono::steady_clock::now();
      const auto board = daily::MakeDailyBoard(DailyDate::FromDays(first.Days() + d));
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      if (!board) ++failed;
      else if (board->attempt > 0) ++later;
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["dates"] = double(days);
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["max_ms"] = ms.back();
  state.counters["later_seed"] = later;
  state.counters["no_board"] = failed;
}
BENCHMARK(BM_DailyBoardEveryDate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
