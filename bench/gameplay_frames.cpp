// The frame logic of the play scene in the game's own loop: a player's run (loading cover,
// then "GamePlay" with its screen, booster bar and banners) on the largest built-in boards,
// paced at 60 frames a second as a window is, with taps on the stacks lifting, dropping and
// moving blocks. Each frame's logic (the script's input and Engine::Frame) is timed; the
// counters give the median, the 99th percentile and the slowest frame in microseconds.
//
// Arguments: the level index (324: 15 stacks, the most of any level; 340: 80 blocks, the
// most blocks), whether each frame is also drawn (into the software renderer of the
// headless pictures), which leaves the caches as cold as a window's drawing does, and
// whether adverts are to be had (the house advert closed, a banner shown) or never.
//   bench_gameplay_frames --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/game_app.h"
#include "app/script.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "platform/backend.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_handles.h"
#include "screens/game/gameplay_scene.h"
#include "screens/loading_scene.h"
#include "screens/main/home_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kWarmFrames = 11 * 60;      // the loading cover, the map and the scene change
constexpr int kMeasuredFrames = 15 * 60;  // then a quarter of a minute of play

// Headless input and a 60 fps pace; times the logic between reading input and drawing.
class PacedBackend final : public platform::Backend {
 public:
  PacedBackend(std::vector<double>* samples, bool draw) : samples_(samples), draw_(draw) {}

  bool PumpEvents(engine::Engine& engine) override {
    engine.Input().BeginFrame();
    engine.Screen().width = kWidth;
    engine.Screen().height = kHeight;
    logicStart_ = Clock::now();
    return ++frames_ <= kWarmFrames + kMeasuredFrames;
  }
  bool Present(engine::Engine& engine) override {
    if (frames_ > kWarmFrames) samples_->push_back(std::chrono::duration<double, std::micro>(Clock::now() - logicStart_).count());
    if (!draw_) return false;
    if (!renderer_) {
      surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
      sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
      renderer_ = std::make_unique<platform::Renderer>(sdl_.get());
      renderer_->Art().AllowStandIns(true);
      renderer_->FitCachesToWindow(true);
    }
    // As a window draws: only a frame that changed.
    if (!renderer_->Prepare(engine)) return false;
    renderer_->DrawPrepared();
    ++presented_;
    return true;
  }
  uint64_t FramesPresented() const override { return presented_; }
  bool SaveScreenshot(engine::Engine&, const std::string&, std::string* error) override {
    if (error) *error = "no pictures here";
    return false;
  }
  void DelayToNextFrame() override {
    next_ = std::max(next_ + std::chrono::microseconds(16667), Clock::now() - std::chrono::milliseconds(50));
    std::this_thread::sleep_until(next_);
  }
  bool Unattended() const override { return false; }  // runs its frames, script or not

 private:
  std::vector<double>* samples_;
  bool draw_;
  int frames_ = 0;
  uint64_t presented_ = 0;
  Clock::time_point logicStart_, next_ = Clock::now();
  platform::SurfacePtr surface_;
  platform::RendererPtr sdl_;
  std::unique_ptr<platform::Renderer> renderer_;
};

std::string SaveAt(int level) {
  return "{\n\"DataUser\":{\"mGold\":500,\"mLives\":0,\"mLivesInfinity\":0,\"mNextTimeAddLive\":0,\"mNumBoosterBack\":3,"
         "\"mNumBoosterHidden\":3,\"mNumBoosterKey\":3,\"mLevel\":" +
         std::to_string(level) +
         ",\"mTimeLogin\":1732579200,\"mDayLogin\":0,\"mDayLoginAccumulate\":0,\"mDataIap\":\"0=0=0=0=0\","
         "\"mSttDayAccumulate\":\"0=0=0=0\",\"mSttDayLogin\":\"0=0=0=0=0=0=0\",\"mMocs\":\"8=15=22=30\",\"loseStrike\":0,"
         "\"mBoughtLive\":0,\"mDayReturn\":0,\"winStreak\":0},\n\"DataTutorial\":{\"mTutorialProgress\":"
         "\"1=1=1=1=1=1=1=1=1=1=1\"}}";
}

// From the map into the level, then taps across the board: lifts, drops back, moves.
std::string PlayScript(int stacks, bool adverts) {
  // With adverts, the first map opens with the house advert over it, and a banner shows.
  std::string s = adverts ? "wait 5\nbutton btnCloseAd\nwait 0.5\nbutton btnPlay\nwait 4.5\n"
                          : "wait 5\nbutton btnPlay\nwait 4.5\n";
  for (int i = 0; i < 40; ++i) {
    s += "tap " + std::to_string((i * 7) % stacks) + "\nwait 0.2\n";
    s += "tap " + std::to_string((i * 7 + 3) % stacks) + "\nwait 0.15\n";
  }
  return s;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_GamePlayFrameLogic(benchmark::State& state) {
  const int level = int(state.range(0));
  const bool draw = state.range(1) != 0;
  const bool adverts = state.range(2) != 0;
  const int stacks = level == 324 ? 15 : 7;
  std::vector<double> samples;
  for (auto _ : state) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tindle_bench_play_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::WriteFilePlain(folder / "userdata.dat", SaveAt(level), nullptr);
    engine::WriteFilePlain(folder / "prefs.json", "{\"key_policy_x\": 1}", nullptr);
    if (!adverts) engine::WriteFilePlain(folder / "desktop_adverts.json", "{\"available\": false}", nullptr);
    std::string why;
    auto script = ParseScript(PlayScript(stacks, adverts), &why);
    if (!script) {
      state.SkipWithError(why.c_str());
      return;
    }
    AppOptions o;
    o.headless = true;
    o.now = 1732579200;
    o.script = "bench";
    {
      GameApp app(o, folder, std::make_unique<PacedBackend>(&samples, draw));
      app.Start([](engine::Engine& engine, engine::Scene& persistent) {
        InstallStartUp(persistent, engine.Scenes());
        RegisterGamePlayScene(engine.Scenes());
        RegisterHomeScene(engine.Scenes());
        RegisterHomePanels();
        engine.Scenes().LoadScene("Loading");
      });
      app.Run(std::move(*script));
    }
    std::filesystem::remove_all(folder);
  }
  state.counters["p50_us"] = Percentile(samples, 0.5);
  state.counters["p99_us"] = Percentile(samples, 0.99);
  state.counters["max_us"] = Percentile(samples, 1.0);
  state.counters["frames"] = double(samples.size());
}
BENCHMARK(BM_GamePlayFrameLogic)
    ->ArgNames({"level", "draw", "adverts"})
    ->Args({324, 0, 1})
    ->Args({324, 1, 1})
    ->Args({340, 1, 1})
    ->Args({324, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
