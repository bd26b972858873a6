// What installing a whole level pack costs: the 448 built-in level files as one downloaded
// archive, unpacked into a data folder in one go (one long frame, as the game does it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/zip.h"
#include "online/level_data_unpack.h"

namespace {

namespace fs = std::filesystem;

std::string BuiltInPack(size_t* files) {
  std::vector<engine::ZipItem> items = {{"datagame/", ""}, {"datagame/Levels/", ""}};
  for (int n = 1; n <= 350; ++n)
    for (const char* stage : {"", "a", "b"}) {
      const std::string name = "Levels/Level_" + std::to_string(n) + stage;
      if (auto text = engine::Resources::Load("datagame/" + name)) items.push_back({"datagame/" + name + ".json", *text});
    }
  *files = items.size() - 2;
  fs::path path = fs::temp_directory_path() / ("tindle-bench-pack-" + std::to_string(::getpid()) + ".zip");
  engine::WriteZipFile(path, items);
  std::string bytes = engine::ReadFile(path).value_or("");
  fs::remove(path);
  return bytes;
}

void BM_UnpackBuiltInPack(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  size_t files = 0;
  const std::string archive = BuiltInPack(&files);
  const fs::path dir = fs::temp_directory_path() / ("tindle-bench-unpack-" + std::to_string(::getpid()));
  for (auto _ : state) {
    UnpackReport report = UnpackLevelArchive(archive, dir);
    if (!report.ok) state.SkipWithError(report.error.c_str());
  }
  fs::remove_all(dir);
  state.counters["files"] = double(files);
  state.counters["archive_kB"] = double(archive.size()) / 1024;
}
BENCHMARK(BM_UnpackBuiltInPack)->Unit(benchmark::kMillisecond);

}  // namespace
