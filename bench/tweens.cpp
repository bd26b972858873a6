// What the tween step costs a frame: 500 running tweens of the mixes the game uses, and the
// scan that every node destruction makes for tweens of its own.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween.h"

// Counts heap allocations, so the report shows that a steady frame makes none.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The compiler cannot see that new above comes from malloc, and warns about the pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenManager;
using engine::Vec3;

struct Values {
  std::vector<float> floats = std::vector<float>(300);
  std::vector<Vec3> vectors = std::vector<Vec3>(200);
  int callbacks = 0;
};

// 200 floats, 200 vectors, 100 sequences of two legs and a callback: 500 top-level tweens,
// all endless so that every measured frame steps all of them.
void Fill(TweenManager& m, Values& v) {
  for (int i = 0; i < 200; ++i) {
    float* f = &v.floats[i];
    m.To([f] { return *f; }, [f](float x) { *f = x; }, 1.f, 0.5f + 0.001f * float(i)).SetLoops(-1, LoopType::Yoyo);
  }
  for (int i = 0; i < 200; ++i) {
    Vec3* p = &v.vectors[i];
    m.To([p] { return *p; }, [p](Vec3 x) { *p = x; }, Vec3{1, 2, 0}, 0.3f + 0.001f * float(i))
        .SetEase(Ease::OutBack)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (int i = 0; i < 100; ++i) {
    float* f = &v.floats[200 + i];
    auto leg = [&m, f](float end) -> engine::Tween& {
      return m.To([f] { return *f; }, [f](float x) { *f = x; }, end, 0.2f);
    };
    m.Seq().Append(leg(1)).AppendCallback([&v] { ++v.callbacks; }).Append(leg(0)).SetLoops(-1);
  }
}

void BM_TweenUpdate500(benchmark::State& state) {
  TweenManager m;
  Values v;
  Fill(m, v);
  m.Update(0, 0);  // start them all
  long before = g_allocations.load();
  for (auto _ : state) {
    m.Update(1 / 60.f, 1 / 60.f);
    benchmark::DoNotOptimize(v.floats.data());
  }
  long allocations = g_allocations.load() - before;
  state.counters["tweens"] = double(m.ActiveCount());
  state.counters["allocs_per_update"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_TweenUpdate500);

// A node without tweens being destroyed while 500 run.
void BM_TweenKillMissingTarget(benchmark::State& state) {
  TweenManager m;
  Values v;
  Fill(m, v);
  int nobody = 0;
  for (auto _ : state) benchmark::DoNotOptimize(m.Kill(&nobody));
}
BENCHMARK(BM_TweenKillMissingTarget);

}  // namespace
