#pragma once
// GameApp: one run of the game. It owns the services of the run and starts them in one list,
// in the start-up order (data folder, settings, clock, preferences, sound, web, dispatcher
// and native helper, the run-long managers, the adverts' overlay, the first scene), and
// stops them in the reverse order. A window and a headless run differ only in the backend
// handed in. The run's services object (RunServices) is the app's: the managers' Instance
// accessors and the run's own tables are found through it, and go with it after the engine.
#include <chrono>
#include <filesystem>
#include <future>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "engine/audio.h"
#include "device/run_services.h"
#include "engine/engine.h"

namespace engine {
class Audio;
}
namespace platform {
class Backend;
}
class DesktopAdverts;
class DesktopNativeHelper;
class Kest_UserData;

class GameApp {
 public:
  // Registers and loads the first scene; the run-long managers are in `persistent` already.
  using FirstScene = std::function<void(engine::Engine& engine, engine::Scene& persistent)>;

  // `run` holds what the run set up before the app (a replay to play, a notice to show); a
  // fresh one when none is handed in.
  GameApp(AppOptions options, std::filesystem::path dataFolder, std::unique_ptr<platform::Backend> backend,
          std::unique_ptr<RunServices> run = nullptr);
  ~GameApp();  // Stop()
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Starts every service; the first scene comes up on the first frame.
  void Start(const FirstScene& firstScene);
  // The frame loop, until the player quits or the script ends; the exit code.
  int Run(std::vector<ScriptCommand> script);
#ifdef __EMSCRIPTEN__
  // The page's frame loop: the browser calls it once per animation frame from now on, and
  // this call does not return (the app must outlive it: allocate it, never on the stack).
  void RunInBrowser();
#endif
  // Stops the started services, the last started first. Safe to call twice.
  void Stop();

  // The names of the services started so far, in order (for the log and tests).
  std::vector<std::string> Services() const;

 private:
  struct Service {
    std::string name;
    std::function<void()> stop;
  };
  void Add(std::string name, std::function<void()> stop = {});
  // Notes how long the phase that ends now took (printed with --profile-startup).
  void Phase(std::string name);
  // Prints the phases so far and their total.
  void PrintPhases() const;
  // The sound device opens on a thread of its own (it can take a tenth of a second); the
  // frame loop takes it once it is there.
  void StartOpeningAudio();
  void TakeAudioDevice(std::unique_ptr<engine::AudioDevice> device, const std::string& error);
  void TakeAudioWhenOpen();
#ifdef __EMSCRIPTEN__
  void BrowserFrame();
  bool browserShown_ = false, browserAudioAsked_ = false;
  std::chrono::steady_clock::time_point browserLast_;
#endif

  std::unique_ptr<RunServices> run_;  // first made, last gone: the engine's scenes reach it as they end
  AppOptions options_;
  std::filesystem::path dataFolder_;
  std::unique_ptr<platform::Backend> backend_;
  engine::Engine engine_;
  std::unique_ptr<engine::Audio> audio_;
  std::unique_ptr<DesktopNativeHelper> nativeHelper_;
  DesktopAdverts* adverts_ = nullptr;  // in the persistent scene
  engine::Weak<Kest_UserData> saveStore_;  // in the persistent scene
  std::vector<Service> services_;
  std::chrono::steady_clock::time_point phaseStart_ = std::chrono::steady_clock::now();
  std::vector<std::pair<std::string, double>> phases_;  // name, milliseconds
  struct AudioOpening {
    std::unique_ptr<engine::AudioDevice> device;
    std::string error;
  };
  std::future<AudioOpening> audioOpening_;
  std::chrono::steady_clock::time_point audioAsked_;
};
