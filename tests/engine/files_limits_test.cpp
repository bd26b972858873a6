// Reading files a user may point the game or the tools at: only regular files, never more
// than the limit, and a clear reason otherwise. Writing outputs counts every failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/files.h"
#include "support/harness.h"

namespace fs = std::filesystem;
using engine::ReadFile;

namespace {

// A table of paths is run through the reader, each with a size limit and the outcome expected.
// Each case builds its own path in a fresh temporary folder, and the error text is checked only
// when the read should fail. Writing is tested separately, on a device that takes no data and on
// ordinary paths.
struct ReadCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;
  size_t limit;
  bool ok;
  const char* errorHas;
};

TEST(FileLimits, ReadFileTakesRegularFilesWithinTheLimit) {
  auto text = [](const fs::path& p, const std::string& s) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before the path is returned.
    std::ofstream(p, std::ios::binary) << s;
    return p;
  };
  // The limit is inclusive: 16 bytes pass and 17 fail. Opening a FIFO that has no writer would
  // normally block, and /dev/zero never ends, so both must be turned away by kind rather than by
  // reading.
  const ReadCase cases[] = {
      {"small file", [&](const fs::path& d) { return text(d / "a", "hello"); }, 16, true, ""},
      {"exactly the limit", [&](const fs::path& d) { return text(d / "b", std::string(16, 'x')); }, 16, true, ""},
      {"one byte over", [&](const fs::path& d) { return text(d / "c", std::string(17, 'x')); }, 16, false,
       "limit of 16 bytes"},
      {"FIFO", [](const fs::path& d) { ::mkfifo((d / "fifo").c_str(), 0600); return d / "fifo"; }, 16, false,
       "not a regular file"},
      {"endless device", [](const fs::path&) { return fs::path("/dev/zero"); }, 16, false, "not a regular file"},
      {"folder", [](const fs::path& d) { return d; }, 16, false, "is a folder"},
      {"missing", [](const fs::path& d) { return d / "absent"; }, 16, false, "cannot open"},
  };
  for (const ReadCase& c : cases) {
    testing_support::TempDir dir;
    const fs::path path = c.make(dir.Path());
    std::string error;
    auto read = ReadFile(path, &error, c.limit);
    EXPECT_EQ(read.has_value(), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
  }
}

TEST(FileLimits, PlainWriteReportsAFullDevice) {
  std::string error;
  // /dev/full opens normally and fails on writing. So few bytes can sit in a buffer, so the error
  // may only show when it is flushed or closed.
  EXPECT_FALSE(engine::WriteFilePlain("/dev/full", "picture", &error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  testing_support::TempDir dir;
  ASSERT_TRUE(engine::WriteFilePlain(dir.Path() / "out.png", "picture", &error)) << error;
  EXPECT_EQ(ReadFile(dir.Path() / "out.png"), "picture");
  // The parent folder is not created for the caller; the write fails instead.
  EXPECT_FALSE(engine::WriteFilePlain(dir.Path() / "missing" / "out.png", "x", &error));
}

}  // namespace
