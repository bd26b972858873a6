#pragma once
// A file host on the loopback (cpp-httplib) and a game run beside it: the engine on the
// virtual clock with a data folder of its own, the web polled on the frame loop as in the
// app, the save store and MyApp in the persistent scene, a recording native helper.
//
// The data folder is a subfolder of the test's temporary folder, so a test can check that
// nothing was written beside it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/web.h"
#include "engine/zip.h"
#include "device/config.h"
#include "online/my_app.h"
#include "device/native_helper.h"
#include "online/recording_native_helper.h"
#include "support/harness.h"

namespace online_test {

namespace fs = std::filesystem;

// cpp-httplib serving on 127.0.0.1 at a free port, recording each request's path.
class LoopbackHost {
 public:
  LoopbackHost() = default;
  ~LoopbackHost() { Stop(); }

  httplib::Server& Server() { return server_; }

  void Start() {
    server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(mutex_);
      paths_.push_back(req.path);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void Stop() {
    Release();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Paths served so far (logged once a response went out).
  std::vector<std::string> Paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  int Count(const std::string& path) const {
    int n = 0;
    for (const auto& p : Paths()) n += p == path ? 1 : 0;
    return n;
  }

  // Handlers that hold a response back wait here until the test ends (or `limit`).
  bool WaitForRelease(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return released_.wait_for(lock, limit, [this] { return release_; });
  }
  bool Released() const {
    std::lock_guard lock(mutex_);
    return release_;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::vector<std::string> paths_;
};

// Where the pack tool puts things on a host.
inline constexpr const char* kConfigPath = "/TindleSort/ConfigGameAnd.dat";
inline constexpr const char* kArchiveFolder = "/TindleSort/DataMap/";

inline std::string ZipBytes(const std::vector<engine::ZipItem>& items) {
  static std::atomic<int> n{0};
  fs::path path = fs::temp_directory_path() / ("tindle-online-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(n++) + ".zip");
  std::string error;
  EXPECT_TRUE(engine::WriteZipFile(path, items, &error)) << error;
  std::string bytes = engine::ReadFile(path).value_or("");
  fs::remove(path);
  return bytes;
}

// A level file that differs from every built-in one.
inline std::string DownloadedLevel(int n) {
  return "{\"levelNumber\":" + std::to_string(n) +
         ",\"tubes\":[{\"tubeType\":0,\"maxBallCapacity\":4,\"layers\":[{\"ballIds\":[1,1,1,1]}]},"
         "{\"tubeType\":0,\"maxBallCapacity\":4,\"layers\":[{\"ballIds\":[]}]}]}";
}

// The archive a host serves: folders first, then level 1 (and `extra`).
inline std::vector<engine::ZipItem> LevelArchive(std::vector<engine::ZipItem> extra = {}) {
  std::vector<engine::ZipItem> items = {
      {"datagame/", ""}, {"datagame/Levels/", ""}, {"datagame/Levels/Level_1.json", DownloadedLevel(1)}};
  for (auto& e : extra) items.push_back(std::move(e));
  return items;
}

class OnlineFixture : public ::testing::Test {
 protected:
  OnlineFixture() {
    engine::Platform::SetDataFolder(DataFolder());
    fs::create_directories(DataFolder());
    NativeBridge::SetHelper(&helper);
    webTask = harness.Engine().AddFrameTask([] { engine::Web::Shared().Poll(); });
    harness.Engine().Scenes().Register("S", [](engine::Scene&) {});
    harness.LoadScene("S");
  }
  ~OnlineFixture() override {
    host.Release();
    engine::Web::Shared().Shutdown();
    harness.Engine().RemoveFrameTask(webTask);
    harness.Engine().Shutdown();
  }

  fs::path DataFolder() const { return harness.DataDir() / "data"; }
  fs::path LevelFile(int n) const { return DataFolder() / "datagame" / "Levels" / ("Level_" + std::to_string(n) + ".json"); }

  // Points the game at the host and starts it.
  void StartHost() {
    host.Start();
    Config::Settings().API_DATA_AR = host.Url(kConfigPath);
    Config::Settings().API_DATA_ABT = host.Url(kArchiveFolder);
  }
  void ServeConfig(std::string json) {
    host.Server().Get(kConfigPath, [json](const httplib::Request&, httplib::Response& res) {
      res.set_content(json, "application/json");
    });
  }
  void ServeArchive(const std::string& name, std::string bytes) {
    host.Server().Get(std::string(kArchiveFolder) + name, [bytes](const httplib::Request&, httplib::Response& res) {
      res.set_content(bytes, "application/zip");
    });
  }

  // A start of the game: the save store and MyApp come up in the persistent scene.
  MyApp* StartGame() {
    engine::Scene& persistent = *harness.Engine().Scenes().PersistentScene();
    if (!Kest_UserData::Instance()) InstallSaveStore(persistent);
    app = InstallMyApp(persistent);
    harness.Frames(1);
    return app;
  }
  // The next start in the same data folder: this run's MyApp goes, a new one comes.
  MyApp* RestartGame() {
    engine::Destroy(app);
    harness.Frames(1);
    MyApp::ResetConfigCache();
    return StartGame();
  }

  // Runs frames (with real time passing for the web) until `done` or `seconds` of real time.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      harness.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool RunUntilConfigDone(double seconds = 16.5) {
    return RunUntil([this] { return app && app->mSttConfig == 3; }, seconds);
  }

  int VerFile() const { return engine::Prefs::Get().GetInt(Config::KEY_VER_FILE, 0); }
  int MaxLevel() const { return engine::Prefs::Get().GetInt(Config::KEY_MAX_LEVEL, 0); }

  // Every file below the data folder's level folder, by relative path.
  std::vector<std::string> LevelFolderFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path root = DataFolder() / "datagame";
    if (!fs::exists(root, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), DataFolder()).string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // What lies beside the data folder in the test's folder: nothing may.
  std::vector<std::string> OutsideDataFolder() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(harness.DataDir()))
      if (e.path().filename() != "data") out.push_back(e.path().filename().string());
    return out;
  }

  testing_support::Harness harness;
  RecordingNativeHelper helper;
  LoopbackHost host;
  MyApp* app = nullptr;
  int webTask = 0;
};

}  // namespace online_test
