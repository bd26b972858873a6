#pragma once
// Boots the engine headless on the virtual clock with a temporary data folder, and drives
// it the way a player would: taps on stacks and buttons, keys, and time passing. Each harness
// is a fresh run of the game with services of its own (RunServices: the managers' instances,
// the panels, the hooks, the notices, the key focus, ...), which die with it; the tables still
// kept process-wide are reset at both ends (ResetRunState). Its end shuts the scenes down,
// saves and closes its preference store and leaves the process as fresh as it found it, so a
// test sets up only what it uses.
//
//   Harness h;
//   h.LoadScene("Board");
//   h.TapTube(1); h.RunFor(0.6);
#include <filesystem>
#include <string>

#include "device/run_services.h"
#include "engine/engine.h"

namespace testing_support {

// A fresh folder under the system temp folder, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class Harness {
 public:
  static constexpr double kStep = 1.0 / 60;

  explicit Harness(int64_t localSecondsAtStart = 1732579200);
  // A run on a data folder the caller keeps, so a second harness can start the game again
  // where the first one left it.
  Harness(int64_t localSecondsAtStart, std::filesystem::path dataDir);
  ~Harness();

  engine::Engine& Engine() { return engine_; }
  RunServices& Services() { return run_; }
  const std::filesystem::path& DataDir() const { return dataDir_.empty() ? dir_.Path() : dataDir_; }

  // Loads a registered scene and runs the frame that activates it.
  void LoadScene(const std::string& name);
  void Frames(int n);
  // Runs whole frames until at least `seconds` of virtual time have passed.
  void RunFor(double seconds);

  // A tap is a press on one frame and a release on the next.
  void TapWorld(engine::Vec3 world);
  void TapScreen(engine::Vec2 screen);
  // Taps stack `index` through the locator the board registered; false if there is none.
  bool TapTube(int index);
  // Taps the shown interface node of that name; false if none is shown.
  bool TapButton(const std::string& name);
  void PressKey(int key);

 private:
  TempDir dir_;
  std::filesystem::path dataDir_;  // the caller's folder, when given
  RunServices run_;                // outlives the engine: the scenes reach it as they end
  engine::Engine engine_;
};

}  // namespace testing_support
