// The preference store reading its file: any file gives a store (a corrupt one is kept
// aside) whose values read back by type.
#include <fstream>

#include "engine/prefs.h"
#include "fuzz_support.h"

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzz::QuietPrivateFolder() / "prefs";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "prefs.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  engine::Prefs prefs(file);
  for (const char* key : {"gamelang", "initlang", "mStatusSfx", "key_ver_data_x", ""}) {
    (void)prefs.GetInt(key, 7);
    (void)prefs.GetFloat(key, 0.5f);
    (void)prefs.GetString(key, "x");
    (void)prefs.HasKey(key);
  }
  return 0;
}
