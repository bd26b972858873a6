// The level archive unpacking: any downloaded bytes, unpacked into a private data folder,
// write nothing but files and folders under its "datagame/" (and the preference file, for
// the version keys), leave no temporary file behind, move the version keys only to the
// archive's version, and install nothing of an archive they refuse.
#include <set>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "fuzz_support.h"
#include "device/config.h"
#include "online/level_data_unpack.h"
#include "online/my_app.h"

namespace {

namespace fs = std::filesystem;

fs::path folder;
engine::Engine* headless = nullptr;
MyApp* app = nullptr;
constexpr int32_t kVerData = 7, kNumLevel = 360;

bool IsTemporary(const fs::path& p) { return p.filename().string().find(".tmp-") != std::string::npos; }

// Everything under the data folder, as paths relative to it.
std::vector<fs::path> Contents() {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::none, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    out.push_back(it->path().lexically_relative(folder));
  if (ec) fuzz::Fail("cannot list the data folder", ec.message());
  return out;
}

void CheckFolder() {
  for (const fs::path& rel : Contents()) {
    const std::string top = rel.begin()->string();
    if (IsTemporary(rel)) fuzz::Fail("a temporary file was left behind", rel.string());
    if (top != kLevelFolderName && rel != fs::path(engine::Prefs::kFileName))
      fuzz::Fail("an entry was written outside datagame/", rel.string());
    const fs::file_status st = fs::symlink_status(folder / rel);
    if (!fs::is_regular_file(st) && !fs::is_directory(st)) fuzz::Fail("not a file or folder", rel.string());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzz::QuietPrivateFolder();
  headless = new engine::Engine;
  app = new MyApp;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  fs::remove_all(folder / kLevelFolderName, ec);
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetInt(Config::KEY_VER_FILE, 0);
  prefs.SetInt(Config::KEY_MAX_LEVEL, 0);

  app->UnZipData(fuzz::Text(data, size), kVerData, kNumLevel);

  FUZZ_CHECK(app->mSttConfig == 3, std::to_string(app->mSttConfig));
  const int ver = prefs.GetInt(Config::KEY_VER_FILE), max = prefs.GetInt(Config::KEY_MAX_LEVEL);
  FUZZ_CHECK((ver == 0 && max == 0) || (ver == kVerData && max == kNumLevel),
             std::to_string(ver) + " " + std::to_string(max));
  CheckFolder();
  // A refused archive installs nothing at all.
  if (ver == 0) FUZZ_CHECK(!fs::exists(folder / kLevelFolderName), "a refused archive left datagame/");
  return 0;
}
