#include "app/game_app.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <ctime>
#include <iostream>
#include <thread>

#include "app/run_state.h"
#include "app/script_runner.h"
#include "app/soak_driver.h"
#include "app/stop_signals.h"
#include "data/kest_user_data.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/web.h"
#include "framework/driver_registry.h"
#include "framework/game_sounds.h"
#include "framework/sound_bank.h"
#include "framework/localization_manager.h"
#include "device/loom.h"
#include "hub/world_messenger.h"
#include "online/build_switches.h"
#include "device/config.h"
#include "device/native_helper.h"
#include "online/online_settings.h"
#include "platform/backend.h"
#include "platform/desktop/desktop_adverts.h"
#include "platform/desktop/desktop_native_helper.h"
#include "screens/game/play_assist.h"
#include "store/store_panels.h"

namespace {

constexpr double kVirtualStep = 1.0 / 60;
constexpr int kUnattendedIdleFrames = 60;  // an unattended run without a script lives one second

int64_t WallClockUtcOffset() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

int64_t WallClockLocalSeconds() { return int64_t(std::time(nullptr)) + WallClockUtcOffset(); }

}  // namespace

GameApp::GameApp(AppOptions options, std::filesystem::path dataFolder, std::unique_ptr<platform::Backend> backend)
    : options_(std::move(options)), dataFolder_(std::move(dataFolder)), backend_(std::move(backend)) {
  phases_ = backend_->OpeningPhases();  // the window and its renderer come before the app
#if defined(__GLIBC__)
  // Every thread would otherwise get a heap of its own (the settle's proof threads, the sound
  // and web workers), each keeping what it once held: some 15 MiB more on the map after a few
  // levels. The threads allocate little once started, so two heaps cost them nothing.
  mallopt(M_ARENA_MAX, 2);
#endif
}

GameApp::~GameApp() { Stop(); }

void GameApp::Add(std::string name, std::function<void()> stop) {
  Phase(name);
  services_.push_back({std::move(name), std::move(stop)});
}

void GameApp::Phase(std::string name) {
  auto now = std::chrono::steady_clock::now();
  phases_.push_back({std::move(name), std::chrono::duration<double, std::milli>(now - phaseStart_).count()});
  phaseStart_ = now;
}

void GameApp::StartOpeningAudio() {
  audioAsked_ = std::chrono::steady_clock::now();
  platform::Backend* backend = backend_.get();
  auto open = [backend] {
    AudioOpening opened;
    opened.device = backend->OpenAudio(&opened.error);
    return opened;
  };
  // A run on the virtual clock keeps its frames repeatable: it has no device to wait for.
  audioOpening_ = std::async(backend->RealTimeClock() ? std::launch::async : std::launch::deferred, open);
}

void GameApp::TakeAudioWhenOpen() {
  if (!audioOpening_.valid() ||
      audioOpening_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
    return;
  AudioOpening opened = audioOpening_.get();
  TakeAudioDevice(std::move(opened.device), opened.error);
  if (options_.profileStartup) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - audioAsked_).count();
    std::cerr << "startup: audio device " << ms << " ms (opened beside the frame loop, not in the total)\n";
    std::cerr.flush();
  }
}

void GameApp::TakeAudioDevice(std::unique_ptr<engine::AudioDevice> device, const std::string& error) {
  if (!device) {
    if (!error.empty()) engine::Log::Warning("No sound: " + error);
    return;
  }
  audio_->ReplaceDevice(std::move(device));
  SoundBank::Shared().Start();  // someone listens: make the clips now, not at the first tap
}

void GameApp::PrintPhases() const {
  double total = 0;
  for (auto& [name, ms] : phases_) {
    std::cerr << "startup: " << name << " " << ms << " ms\n";
    total += ms;
  }
  std::cerr << "startup: total " << total << " ms\n";
  std::cerr.flush();
}

std::vector<std::string> GameApp::Services() const {
  std::vector<std::string> names;
  for (const Service& s : services_) names.push_back(s.name);
  return names;
}

void GameApp::Start(const FirstScene& firstScene) {
  engine::Platform::SetDataFolder(dataFolder_);
  Add("data folder");

  InstallOnlineSettings(dataFolder_, {options_.configUrl, options_.archiveUrl});
  Add("online settings", [] { Config::Settings() = {}; });

  engine_.SetClockOrigin(options_.now.value_or(WallClockLocalSeconds()), WallClockUtcOffset());
  Add("clock");

  engine_.Preferences();  // opens the store of the data folder, or keeps a corrupt one aside
  Add("preferences", [this] { engine_.ClosePreferences(); });

  // Silent until the device is open: opening it can take a tenth of a second, beside the frames.
  audio_ = std::make_unique<engine::Audio>();
  engine::Audio::SetCurrent(audio_.get());
  Add("sound", [this] {
    engine::Audio::SetCurrent(nullptr);
    audio_.reset();
  });

  // Web requests complete on the frame loop, at the step for work from other threads.
  const int webTask = engine_.AddFrameTask([] { engine::Web::Shared().Poll(); });
  Add("web", [this, webTask] {
    engine_.RemoveFrameTask(webTask);
    engine::Web::Shared().Shutdown();
  });

  // The native helper answers from its own thread; the dispatcher must exist first.
  Loom::Instance();
  nativeHelper_ = std::make_unique<DesktopNativeHelper>(dataFolder_);
  NativeBridge::SetHelper(nativeHelper_.get());
  Add("dispatcher and native helper", [this] {
    NativeBridge::Reset();
    nativeHelper_.reset();  // writes and sends what is still queued
  });

  // The managers that live for the whole run sit beside every scene from the first frame on:
  // the save store loads the save and runs the day check before any scene's first update.
  engine::Scene& persistent = *engine_.Scenes().PersistentScene();
  saveStore_ = InstallSaveStore(persistent);
  InstallWorldMessenger(persistent)->developmentBuild = Config::DEVELOPMENT_BUILD_ON;
  persistent.AddRoot<LocalizationManager>();
  SpawnSoundManager(persistent, audio_.get());
  RegisterStorePanels();
  Add("run-long managers", [this] { engine_.Shutdown(); });

  adverts_ = InstallDesktopAdverts(persistent, LoadDesktopAdvertSettings(dataFolder_));
  nativeHelper_->AttachAdverts(adverts_);
  Add("advert overlay", [this] {
    adverts_ = nullptr;
    if (nativeHelper_) nativeHelper_->AttachAdverts(nullptr);
  });

  firstScene(engine_, persistent);
  Add("first scene");
}

int GameApp::Run(std::vector<ScriptCommand> script) {
  // The first scene comes up at the end of a frame; scripts start once it is there.
  backend_->PumpEvents(engine_);
  engine_.Frame(kVirtualStep);
  Phase("first frame");
  bool shown = false;

  const bool scripted = !options_.script.empty();
  ScriptRunner runner(std::move(script), backend_.get(), std::cout);
  DriverRegistry::SetDumpSection("frames", [this] { return nlohmann::json{{"presented", backend_->FramesPresented()}}; });
  std::unique_ptr<SoakDriver> soak;
  if (options_.soakSeconds > 0)
    soak = std::make_unique<SoakDriver>(options_.soakSeconds, options_.soakSeed, adverts_, &nativeHelper_->TestStore());
  int exitCode = 0;
  auto last = std::chrono::steady_clock::now();
  InstallStopSignals();
  for (int idle = 0;; ++idle) {
    if (!backend_->PumpEvents(engine_)) break;
    if (int signal = StopSignalReceived()) {
      engine::Log::Info("Signal " + std::to_string(signal) + ": the run ends");
      break;
    }
    if (soak) {
      auto status = soak->BeforeFrame(engine_);
      if (status == SoakDriver::Status::Failed) {
        std::cerr << "tindle: soak failed: " << soak->Error() << "\n";
        exitCode = 3;
        break;
      }
      if (status == SoakDriver::Status::Done) {
        std::cerr << "tindle: soak passed: " << soak->Summary() << "\n";
        break;
      }
    } else if (scripted) {
      auto status = runner.BeforeFrame(engine_);
      if (status == ScriptRunner::Status::Failed) {
        std::cerr << "tindle: " << options_.script << ": " << runner.Error() << "\n";
        exitCode = 2;
        break;
      }
      if (status == ScriptRunner::Status::Done && backend_->Unattended()) break;
    } else if (backend_->Unattended() && idle >= kUnattendedIdleFrames && !PlayAssist::ReplayRunning()) {
      break;
    }
    double dt = kVirtualStep;
    if (backend_->RealTimeClock()) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine_.Frame(dt);
    backend_->Present(engine_);
    if (!shown) {
      shown = true;
      Phase("first frame shown");
      // Printed at once, so that a watcher can tell when the frame appeared.
      if (options_.profileStartup) PrintPhases();
      StartOpeningAudio();
    }
    TakeAudioWhenOpen();
    backend_->DelayToNextFrame();
    // A run on the virtual clock would outrun the network and the native helper: while a
    // fetch is in flight or an answer of the helper (the store, the advert stand-in) is
    // awaited, its frames take real time, so the answer arrives when it would for a player.
    if (!backend_->RealTimeClock() && (engine::Web::Shared().Pending() > 0 || NativeBridge::AnswersAwaited()))
      std::this_thread::sleep_for(std::chrono::duration<double>(kVirtualStep));
  }

  DriverRegistry::RemoveDumpSection("frames");
  // Every frame writes the saves it asked for at its end; whatever a way out of the loop left
  // asked for is written now, before the run is judged.
  Kest_UserData* store = saveStore_.get();
  if (store) store->FlushSaves();
  if (exitCode == 0) exitCode = PlayAssist::ReplayExitCode();
  std::string error;
  if (!options_.screenshot.empty() && !backend_->SaveScreenshot(engine_, options_.screenshot, &error)) {
    std::cerr << "tindle: screenshot " << options_.screenshot << " failed: " << error << "\n";
    if (exitCode == 0) exitCode = 1;
  }
  if (store && store->SavesAttempted() > 0 && store->SavesFailed() == store->SavesAttempted()) {
    std::cerr << "tindle: no save of this run reached the disk: the data folder " << dataFolder_.string()
              << " cannot be written (see the errors above)\n";
    if (exitCode == 0) exitCode = 1;
  }
  return exitCode;
}

void GameApp::Stop() {
  if (services_.empty()) return;
  while (!services_.empty()) {
    Service s = std::move(services_.back());
    services_.pop_back();
    if (s.stop) s.stop();
  }
  // What the run left in the process-wide tables goes with it; the engine (and with it the
  // dispatcher kept for life and the preference store) ends with the app.
  ResetRunState();
}
