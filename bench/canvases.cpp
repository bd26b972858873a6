// The frame loop's fixed cost on a scene the size of the play screen (about 700 nodes: a
// world of sprites and a few interface canvases, one nested), and one tap's hit test.
#include <benchmark/benchmark.h>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/event_system.h"

namespace {

void Populate(engine::Engine& e) {
  engine::Scene& scene = *e.Scenes().PersistentScene();
  auto* world = scene.AddRoot<engine::Node>("World");
  for (int t = 0; t < 12; ++t) {
    auto* tube = world->AddChild<engine::Node>("Tube");
    for (int b = 0; b < 30; ++b) tube->AddChild<engine::Sprite>("Ball");
  }
  for (int c = 0; c < 4; ++c) {
    auto* canvas = scene.AddRoot<engine::Canvas>("Canvas");
    canvas->sortingOrder = c;
    for (int p = 0; p < 8; ++p) {
      auto* panel = canvas->AddChild<engine::Node>("Panel");
      for (int i = 0; i < 8; ++i) {
        auto* image = panel->AddChild<engine::Image>("Image");
        image->size = {40, 40};
        image->AddChild<engine::TextLabel>("Label");
      }
    }
    canvas->AddChild<engine::Canvas>("Nested");
  }
}

void BM_FrameOverAPlayScreenSizedScene(benchmark::State& state) {
  engine::Engine e;
  Populate(e);
  for (int i = 0; i < 5; ++i) e.Frame(1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameOverAPlayScreenSizedScene)->Unit(benchmark::kMicrosecond);

void BM_TapHitTest(benchmark::State& state) {
  engine::Engine e;
  Populate(e);
  e.Frame(1.0 / 60);
  for (auto _ : state) benchmark::DoNotOptimize(engine::EventSystem::RaycastUi({5000, 5000}));
}
BENCHMARK(BM_TapHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
