// Saves of the player's data into a real folder: the save file and the settings file, each
// put in place atomically, with one flush of the folder for both.
//   BM_SaveOneAfterAnother: one save at a time, between frames (written at once).
//   BM_FrameOfTenSaves: a frame whose logic asks for ten saves (written once, at its end).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "data/kest_user_data.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/prefs.h"

namespace {

std::filesystem::path BenchFolder() {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tindle_bench_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::Platform::SetDataFolder(folder);
  return folder;
}

void Done(const std::filesystem::path& folder) {
  engine::Prefs::CloseShared();
  std::filesystem::remove_all(folder);
}

void BM_SaveOneAfterAnother(benchmark::State& state) {
  const std::filesystem::path folder = BenchFolder();
  {
    engine::Engine e;
    Kest_UserData* store = InstallSaveStore(*e.Scenes().PersistentScene());
    e.Frame(1.0 / 60);
    int n = 0;
    for (auto _ : state) {
      // A change between saves, in both files.
      engine::Prefs::Get().SetInt("bench_save", ++n);
      store->dataUser.mGold = n;
      store->SaveData();
    }
    e.Shutdown();
  }
  Done(folder);
}
BENCHMARK(BM_SaveOneAfterAnother)->Unit(benchmark::kMillisecond);

// Gold, a booster and a tutorial step in one frame, each saved as the game does.
class TenSaves : public engine::Behaviour {
 public:
  TenSaves() : Behaviour("TenSaves") {}
  void Update() override {
    Kest_UserData* store = Kest_UserData::Instance();
    for (int i = 0; i < 10; ++i) {
      ++store->dataUser.mGold;
      engine::Prefs::Get().SetInt("bench_save", store->dataUser.mGold);
      store->SaveData();
    }
  }
};

void BM_FrameOfTenSaves(benchmark::State& state) {
  const std::filesystem::path folder = BenchFolder();
  {
    engine::Engine e;
    InstallSaveStore(*e.Scenes().PersistentScene());
    e.Frame(1.0 / 60);
    e.Scenes().PersistentScene()->AddRoot<TenSaves>();
    for (auto _ : state) e.Frame(1.0 / 60);
    state.counters["saves_per_frame"] = 10;
    e.Shutdown();
  }
  Done(folder);
}
BENCHMARK(BM_FrameOfTenSaves)->Unit(benchmark::kMillisecond);

}  // namespace
