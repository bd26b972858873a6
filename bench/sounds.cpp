// Making the game's clips: every sound and the music loop, as the worker thread does at
// start. The music is the big one (eight bars of pads, bass and arpeggio).
#include <benchmark/benchmark.h>

#include "framework/game_sounds.h"

namespace {

void BM_MakeMusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeMusicLoop());
}
BENCHMARK(BM_MakeMusicLoop)->Unit(benchmark::kMillisecond);

void BM_MakeEverySound(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < kSoundNameCount; ++i) benchmark::DoNotOptimize(MakeGameSound(SoundName(i)));
}
BENCHMARK(BM_MakeEverySound)->Unit(benchmark::kMillisecond);

}  // namespace
