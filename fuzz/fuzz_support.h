#pragma once
// What every entry point shares: the input as text, a check that stops the run with a
// message (a finding), and a quiet, private setting for code that logs or touches the data
// folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/log.h"
#include "engine/platform.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

[[noreturn]] inline void Fail(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.c_str());
  std::abort();
}

#define FUZZ_CHECK(cond, detail) \
  do {                           \
    if (!(cond)) ::fuzz::Fail(#cond, detail); \
  } while (0)

// Logs go nowhere (a fuzzer makes millions of them) and the data folder is a private one
// under the temp folder, so that no run touches the player's files.
inline std::filesystem::path QuietPrivateFolder() {
  engine::Log::SetStderrEnabled(false);
  engine::Log::SetEnabled(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tindle-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Platform::SetDataFolder(dir);
  return dir;
}

}  // namespace fuzz
