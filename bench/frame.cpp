// One engine frame with 500 running tweens and 200 waiting routines: the frame loop's
// fixed cost on a busy board.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

namespace {

// A bare node that parents the sprites and runs the coroutines; it overrides no Update, so it adds
// no logic of its own to the timed frame.
class Host : public engine::Behaviour {
 public:
  Host() : Behaviour("host") {}
};

// Odd `i` waits on a long timer, even `i` on a condition that is never true, so 200 routines split
// 100 and 100. The endless loop starts a new wait if a timer does run out, so the number waiting
// holds.
engine::Routine Waiter(int i) {
  for (;;) {
    if (i % 2) {
      co_await engine::Wait(3600);
    } else {
      co_await engine::WaitUntil([] { return false; });
    }
  }
}

void BM_FrameWithTweensAndRoutines(benchmark::State& state) {
  engine::Engine e;
  auto* root = e.Scenes().PersistentScene()->AddRoot<Host>();
  std::vector<engine::Sprite*> sprites;
  for (int i = 0; i < 500; ++i) {
    auto* s = root->AddChild<engine::Sprite>("s");
    sprites.push_back(s);
    // 500 sprites give 167 moves, 167 scales and 166 fades; the -1 loops keep them running however
    // many frames are timed.
    switch (i % 3) {
      case 0: engine::DOMove(s, {5, 5, 0}, 1.f).SetLoops(-1, engine::LoopType::Yoyo); break;
      case 1: engine::DOScale(s, 1.5f, 0.7f).SetLoops(-1, engine::LoopType::Restart); break;
      default: engine::DOFade(s, 0.f, 0.9f).SetLoops(-1, engine::LoopType::Yoyo); break;
    }
  }
  for (int i = 0; i < 200; ++i) root->StartCoroutine(Waiter(i));
  for (int i = 0; i < 10; ++i) e.Frame(1.0 / 60);  // warm: tweens started, vectors sized
  for (auto _ : state) e.Frame(1.0 / 60);
  state.counters["tweens"] = 500;
  // Read from the engine after the timed frames, so a routine that ended early would show here.
  state.counters["routines"] = double(e.Routines().Count());
}
BENCHMARK(BM_FrameWithTweensAndRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
