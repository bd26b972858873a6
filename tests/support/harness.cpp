/*
 * Steps the engine by hand for a test. Waits, taps and key presses all come down to the same pair,
 * an input BeginFrame followed by an engine Frame of kStep, so virtual time is counted in frames.
 * Process-wide state is reset before the engine is set up and again after it has shut down, which
 * keeps one harness from leaking into the next.
 */
#include "support/harness.h"

#include <atomic>
#include <cmath>
#include <random>

#include "engine/camera.h"
#include "engine/display.h"
#include "engine/platform.h"
#include "app/run_state.h"
#include "framework/driver_registry.h"

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    // The counter keeps names within one process apart even if the random number repeats.
    path_ = base / ("tindle-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // False also means the name already existed, so a folder is taken only when this call made it.
    if (std::filesystem::create_directory(path_, ec)) break;
  }
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal without throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Harness::Harness(int64_t localSecondsAtStart) : Harness(localSecondsAtStart, {}) {}

Harness::Harness(int64_t localSecondsAtStart, std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
  ResetRunState();
  engine_.Screen().width = 540;
  engine_.Screen().height = 960;
  engine_.SetClockOrigin(localSecondsAtStart, 0);
  engine::Platform::SetDataFolder(DataDir());
}

Harness::~Harness() {
  RunServices::Entered own(run_);
  engine_.Shutdown();
  ResetRunState();
}

void Harness::LoadScene(const std::string& name) {
  engine_.Scenes().LoadScene(name);
  Frames(1);
}

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    engine_.Input().BeginFrame();
    engine_.Frame(kStep);
  }
}

// Rounds up to whole steps; the 1e-6 stops rounding error from adding a frame. 0.5 s is 30 frames,
// and 0.51 s is 30.6 steps, so 31.
void Harness::RunFor(double seconds) { Frames(int(std::ceil(seconds / kStep - 1e-6))); }

void Harness::TapScreen(engine::Vec2 screen) {
  engine_.Input().BeginFrame();
  engine_.Input().PointerDown(screen);
  engine_.Frame(kStep);
  engine_.Input().BeginFrame();
  engine_.Input().PointerUp(screen);
  engine_.Frame(kStep);
}

void Harness::TapWorld(engine::Vec3 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  TapScreen(cam->WorldToScreenPoint(world).xy());
}

bool Harness::TapTube(int index) {
  auto at = DriverRegistry::LocateStack(index);
  if (!at) return false;
  TapWorld(*at);
  return true;
}

bool Harness::TapButton(const std::string& name) {
  engine::Node* found = engine::EventSystem::FindShownUiNode(name);
  if (!found) return false;
  TapScreen(engine::EventSystem::TapPointOf(*found));
  return true;
}

void Harness::PressKey(int key) {
  engine_.Input().BeginFrame();
  engine_.Input().KeyDown(key);
  engine_.Frame(kStep);
}

}  // namespace testing_support
