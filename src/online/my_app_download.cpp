// The level data download of MyApp: a newer archive announced by the remote config is
// fetched and unpacked into the data folder, where the level lookup prefers it from the next
// level load on.
#include <algorithm>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "device/config.h"
#include "online/level_data_unpack.h"
#include "online/my_app.h"

void MyApp::ProcessNewData(int32_t verData, int32_t minVerData, const std::string& link, int32_t numLevel) {
  if (Config::VS_CURR < minVerData) {
    engine::Log::Info("ProcessNewData: level data " + std::to_string(verData) + " needs game version " +
                      std::to_string(minVerData));
    mSttConfig = 3;
    return;
  }
  mSttConfig = 2;
  const int32_t installed = std::max(engine::Prefs::Get().GetInt(Config::KEY_VER_FILE, 0), Config::VER_FILE);
  if (installed >= verData) {
    mSttConfig = 3;
    return;
  }
  engine::Log::Info("ProcessNewData" + link);
  LoadData(
      link, nullptr,
      [this] {
        engine::Log::Info("ProcessNewData: the archive could not be fetched; the installed levels stay");
        mSttConfig = 3;
      },
      [this, verData, numLevel](const std::string& body) { UnZipData(body, verData, numLevel); });
}

void MyApp::UnZipData(const std::string& dt, int32_t verData, int32_t numLevel) {
  engine::Log::Info("Unzip Data");
  const UnpackReport report = UnpackLevelArchive(dt, engine::Platform::DataFolder());
  if (report.ok) {
    engine::Prefs& prefs = engine::Prefs::Get();
    prefs.SetInt(Config::KEY_VER_FILE, verData);
    prefs.SetInt(Config::KEY_MAX_LEVEL, numLevel);
    prefs.Save();
    engine::Log::Info("Unzip Data: level data " + std::to_string(verData) + " installed (" +
                      std::to_string(report.files) + " files)");
  } else {
    // The version stays unrecorded, so the next start asks for this archive again.
    engine::Log::Warning("Unzip Data: level data " + std::to_string(verData) +
                         " was not installed; the installed levels stay as they were");
  }
  mSttConfig = 3;
}
