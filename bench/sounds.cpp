// Making the game's clips: every sound and the music loop, as the worker thread does at
// start. The music is the big one (eight bars of pads, bass and arpeggio). And mixing them:
// one device pull (1024 samples, 23 ms of sound) with the music and a full pool of one-shots.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/sound_mixer.h"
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

void BM_MixOnePull(benchmark::State& state) {
  auto music = std::make_shared<const engine::AudioClip>(MakeMusicLoop());
  auto lift = std::make_shared<const engine::AudioClip>(MakeGameSound(SoundName::TouchHandle));
  engine::SoundMixer mixer;
  const int musicVoice = mixer.CreateVoice(), pool = mixer.CreateVoice();
  mixer.Play(musicVoice, music, true, 0.6f);
  std::vector<int16_t> out(1024);
  for (auto _ : state) {
    // Sixteen lifts sounding at once, started again as they end.
    for (int i = 0; i < engine::SoundMixer::kOneShots; ++i) mixer.PlayOneShot(pool, lift, 1);
    mixer.Render(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixOnePull)->Unit(benchmark::kMicrosecond);

}  // namespace
