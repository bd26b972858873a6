// One save of the player's data, one after another, into a real folder: the save file and the
// settings file, each written atomically (with their fsyncs).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/prefs.h"

namespace {

void BM_SaveOneAfterAnother(benchmark::State& state) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tindle_bench_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::Platform::SetDataFolder(folder);
  {
    engine::Engine e;
    Kest_UserData* store = InstallSaveStore(*e.Scenes().PersistentScene());
    e.Frame(1.0 / 60);
    int n = 0;
    for (auto _ : state) {
      // A change between saves, so that the settings file has something to write too.
      engine::Prefs::Get().SetInt("bench_save", ++n);
      store->SaveData();
    }
    e.Shutdown();
  }
  engine::Prefs::CloseShared();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveOneAfterAnother)->Unit(benchmark::kMillisecond);

}  // namespace
