// What building the largest board the level format allows costs (26 stacks of 16 slots,
// three full layers each: 1248 blocks), and what one move on it costs: the two taps that
// change the model, and the frames until its blocks have landed.
#include <benchmark/benchmark.h>

#include "board/game_manager.h"
#include "board/level/level_data.h"
#include "board/tube.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "framework/sound_manager.h"

namespace {

constexpr double kStep = 1.0 / 60;

// Stack 0 ends in a run of three of one colour; the last stack is empty for it to land in.
LevelData LargestLevel() {
  LevelData level;
  level.levelNumber = 999;
  for (int i = 0; i < 26; ++i) {
    TubeData t;
    t.tubeType = i % 11 == 6 ? 0 : i % 11;  // every kind but the locker, which takes nothing
    if (t.tubeType == 4 || t.tubeType == 7 || t.tubeType == 8) t.allowedData = "1,2,3";
    if (t.tubeType == 9) t.allowedBallId = 1;
    t.maxBallCapacity = 16;
    for (int l = 0; l < 3; ++l) {
      LayerData layer;
      if (i < 25)
        for (int k = 0; k < 16; ++k) layer.ballIds.push_back((i + l + k / 3) % kColorCount);
      t.layers.push_back(layer);
    }
    level.tubes.push_back(t);
  }
  level.tubes[0].tubeType = 0;
  level.tubes[25].tubeType = 0;
  return level;
}

class BenchWorld {
 public:
  BenchWorld() {
    // As in a player's build: informational lines are off, warnings and errors stay.
    engine::Log::SetEnabled(false);
    // The game always has its sound manager; without one every sound would search the scene.
    engine_.Scenes().Register("Bench", [](engine::Scene& s) {
      s.AddRoot<engine::Camera>("Main Camera");
      s.AddRoot<GM_SoundManager>();
    });
    engine_.Scenes().LoadScene("Bench");
    Frame();
  }
  ~BenchWorld() { engine_.Shutdown(); }
  void Frame() {
    engine_.Input().BeginFrame();
    engine_.Frame(kStep);
  }
  GameManager* NewBoard() { return engine_.Scenes().ActiveScene()->AddRoot<GameManager>(); }
  void Remove(GameManager* gm) {
    engine::Destroy(gm);
    Frame();
  }

 private:
  engine::Engine engine_;
};

void BM_BuildLargestBoard(benchmark::State& state) {
  BenchWorld world;
  const LevelData level = LargestLevel();
  for (auto _ : state) {
    GameManager* gm = world.NewBoard();
    gm->BuildBoard(level);
    benchmark::DoNotOptimize(gm->tubes.data());
    state.PauseTiming();
    world.Remove(gm);
    state.ResumeTiming();
  }
  state.counters["blocks"] = 26 * 16 * 3 - 16 * 3;
}
BENCHMARK(BM_BuildLargestBoard)->Unit(benchmark::kMicrosecond);

void BM_MoveOnLargestBoard_Taps(benchmark::State& state) {
  BenchWorld world;
  GameManager* gm = world.NewBoard();
  gm->BuildBoard(LargestLevel());
  Tube* from = gm->tubes.front();
  Tube* to = gm->tubes.back();
  for (auto _ : state) {
    gm->TapTube(from);
    gm->TapTube(to);
    state.PauseTiming();
    while (gm->isMoving) world.Frame();
    gm->UndoLastMove();
    while (gm->isMoving) world.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MoveOnLargestBoard_Taps)->Unit(benchmark::kMicrosecond);

// One frame of the largest board while a move's blocks are in flight.
void BM_FrameDuringAMoveOnLargestBoard(benchmark::State& state) {
  BenchWorld world;
  GameManager* gm = world.NewBoard();
  gm->BuildBoard(LargestLevel());
  Tube* from = gm->tubes.front();
  Tube* to = gm->tubes.back();
  int frames = 0;
  for (auto _ : state) {
    if (!gm->isMoving) {
      state.PauseTiming();
      if (!gm->UndoLastMove()) {
        gm->TapTube(from);
        gm->TapTube(to);
      }
      state.ResumeTiming();
    }
    world.Frame();
    ++frames;
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_FrameDuringAMoveOnLargestBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
