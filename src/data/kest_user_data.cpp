#include "data/kest_user_data.h"

#include <algorithm>

#include "data/item_manager.h"
#include "data/save_text.h"
#include "data/user_dump.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "framework/driver_registry.h"
#include "framework/gm_global_event.h"
#include "online/game_helper.h"
#include "online/loading_manager.h"

namespace {

constexpr const char* kDumpSection = "user";
constexpr float kGoldCounterDelay = 0.1f;
// A save holds a few hundred bytes; anything near this is not one.
constexpr size_t kMaxSaveBytes = size_t(1) << 20;

// A crash in the middle of a write leaves its temporary file behind; the save itself is whole.
void RemoveLeftoverTemps(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::directory_iterator it(file.parent_path(), ec);
  if (ec) return;
  for (const auto& entry : it)
    if (engine::IsAtomicWriteLeftover(entry.path(), file)) std::filesystem::remove(entry.path(), ec);
}

}  // namespace

Kest_UserData::Kest_UserData() : SingletonX("Kest_UserData") {
  dataContainers.push_back(&dataUser);
  dataContainers.push_back(&dataTutorial);
}

void Kest_UserData::Awake() {
  if (!ClaimInstance()) return;
  DriverRegistry::SetDumpSection(kDumpSection, [this] { return UserDump(*this); });
  engine_ = engine::Engine::TryGet();
  if (engine_) flushTask_ = engine_->AddFrameEndTask([this] { FlushSaves(); });
  engine::Prefs::HoldSaves(true);
}

void Kest_UserData::Start() {
  if (!IsInstance()) return;
  LoadData();
  dataUser.InitData();
  if (openFirstScene) StartCoroutine(OpenFirstScene());
}

engine::Routine Kest_UserData::OpenFirstScene() {
  // The policy popup releases the hold; the loading manager may come up after the store.
  co_await engine::WaitWhile([this] { return mForceWait; });
  co_await engine::WaitUntil([] { return LoadingManager::Instance() != nullptr; });
  LoadingManager::Instance()->FirstLoad();
}

void Kest_UserData::OnDestroy() {
  if (!IsInstance()) return;
  DriverRegistry::RemoveDumpSection(kDumpSection);
  engine::Prefs::HoldSaves(false);
  FlushSaves();
  if (engine_) engine_->RemoveFrameEndTask(flushTask_);
  engine_ = nullptr;
}

std::filesystem::path Kest_UserData::SaveFilePath() {
  return engine::Platform::DataFolder() / SaveConfig::nameFile;
}

std::string Kest_UserData::BuildSaveText() const {
  std::vector<std::pair<std::string, std::string>> parts;
  for (const Kest_BaseDataContainer* c : dataContainers)
    parts.emplace_back(std::string(c->ContainerName()), c->Cv2String());
  return ::BuildSaveText(parts);
}

void Kest_UserData::SaveData() {
  savePending_ = true;
  engine::Engine* e = engine::Engine::TryGet();
  if (!e || !e->FrameEndComing() || !engine_) FlushSaves();
}

void Kest_UserData::FlushSaves() {
  if (!savePending_ && !engine::Prefs::HeldSaveAsked()) return;  // most frames
  engine::Prefs& prefs = engine::Prefs::Get();
  const bool save = savePending_;
  savePending_ = false;
  if (!save && !prefs.SaveRequested()) return;
  bool wrote = false;
  bool prefsToo = prefs.SaveRequested();
  if (save && saveType == SaveType::PlayerPref) {
    prefs.SetString(SaveConfig::namePlayerPref, BuildSaveText());
    prefsToo = true;
  } else if (save) {
    // The markers kept in the preference store (the level left open, the advert count of the
    // day) land with the save; a save that may not be written takes nothing with it.
    prefsToo = prefsToo || savesAllowed_;
    wrote = WriteSaveFile();
  }
  if (prefsToo) {
    const bool changed = prefs.HasUnsavedChanges();
    if (prefs.SaveNow(/*syncFolder=*/false) && changed) wrote = true;
  }
  if (wrote && !engine::SyncFolder(engine::Platform::DataFolder()))
    engine::Log::Warning("Kest_UserData: cannot flush the data folder " + engine::Platform::DataFolder().string());
}

bool Kest_UserData::WriteSaveFile() {
  ++savesAttempted_;
  if (!savesAllowed_) {
    ++savesFailed_;
    engine::Log::Error("Kest_UserData: not saving: the save file could not be read or kept aside");
    return false;
  }
  const std::string text = BuildSaveText();
  const std::filesystem::path path = SaveFilePath();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string why;
  engine::AtomicFileWriter writer;
  if (!writer.Open(path, &why) || !writer.Write(text, &why) || !writer.Commit(&why, /*syncFolder=*/false)) {
    ++savesFailed_;
    engine::Log::Error("Kest_UserData: cannot save: " + why);
    return false;
  }
  return true;
}

void Kest_UserData::LoadData() {
  engine::Log::Info(SaveFilePath().string());
  std::string text;
  if (!ReadSaveText(&text)) return;
  std::string why;
  auto root = ParseSaveText(text, &why);
  if (!root) {
    KeepUnreadableSaveAside(why);
    return;
  }
  ApplySaveText(*root);
}

// False when there is nothing to load (every container keeps its defaults).
bool Kest_UserData::ReadSaveText(std::string* text) {
  engine::Prefs& prefs = engine::Prefs::Get();
  if (saveType == SaveType::PlayerPref) {
    *text = prefs.GetString(SaveConfig::namePlayerPref, "");
    return !text->empty();
  }
  const std::filesystem::path path = SaveFilePath();
  RemoveLeftoverTemps(path);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) {
    // A new player: the settings and markers of an earlier install go too, but not what this
    // run has already decided (the language chosen at its start).
    engine::Log::Info("No File Data");
    prefs.DeleteAllReadFromFile();
    prefs.Save();
    return false;
  }
  engine::Log::Info("Load File Data...");
  std::string why;
  auto read = engine::ReadFile(path, &why, kMaxSaveBytes);
  if (!read) {
    // Out of reach is not damaged: the file stays as it is, and so does every later save.
    savesAllowed_ = false;
    engine::Log::Error("Kest_UserData: " + why + "; this run starts with defaults and does not save");
    return false;
  }
  *text = std::move(*read);
  return true;
}

bool Kest_UserData::SaveFileReachable(std::string* error) {
  const std::filesystem::path path = SaveFilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return true;
  std::string why;
  if (engine::ReadFile(path, &why, kMaxSaveBytes)) return true;
  if (error) *error = "the save file cannot be read, and is left as it is: " + why;
  return false;
}

void Kest_UserData::ApplySaveText(const engine::JsonNode& root) {
  // Keys that match no container are dropped; a container whose entry is missing or not an
  // object keeps its defaults.
  for (Kest_BaseDataContainer* c : dataContainers) {
    engine::JsonNode node = root[c->ContainerName()];
    if (node.IsObject()) {
      c->ParseFromText(node);
    } else if (node.Exists()) {
      engine::Log::Warning("Kest_UserData: \"" + std::string(c->ContainerName()) +
                           "\" is not an object; it keeps its defaults");
    }
  }
}

void Kest_UserData::KeepUnreadableSaveAside(const std::string& why) {
  engine::Prefs& prefs = engine::Prefs::Get();
  for (int n = 1; n <= kKeepAsideSlots; ++n) {
    const std::string suffix = ".corrupt-" + std::to_string(n);
    if (saveType == SaveType::PlayerPref) {
      const std::string key = SaveConfig::namePlayerPref + suffix;
      if (prefs.HasKey(key)) continue;
      prefs.SetString(key, prefs.GetString(SaveConfig::namePlayerPref, ""));
      prefs.Save();
      engine::Log::Error("Kest_UserData: the saved text cannot be read (" + why + "); kept as \"" + key +
                         "\", starting with defaults");
      return;
    }
    std::filesystem::path aside = SaveFilePath();
    aside += suffix;
    std::error_code ec;
    if (std::filesystem::exists(aside, ec) || ec) continue;
    std::filesystem::rename(SaveFilePath(), aside, ec);
    if (ec) break;
    engine::Log::Error("Kest_UserData: " + SaveFilePath().string() + " cannot be read (" + why + "); kept as " +
                       aside.filename().string() + ", starting with defaults");
    return;
  }
  if (saveType == SaveType::PlayerPref) return;
  savesAllowed_ = false;
  engine::Log::Error("Kest_UserData: " + SaveFilePath().string() + " cannot be read (" + why +
                     ") nor kept aside; this run starts with defaults and does not save");
}

void Kest_UserData::NextLevel() {
  dataUser.mLevel = std::min(dataUser.mLevel + 1, MAX_LEVEL - 1);
  SaveData();
}

void Kest_UserData::UsingGold(int32_t goldValue, std::function<void()> actFail, std::function<void()> actSuccess,
                              const std::string& loc, const std::string& reason) {
  // A negative price would be a payment to the player; no caller means that.
  if (goldValue < 0 || dataUser.mGold < goldValue) {
    if (goldValue < 0) engine::Log::Warning("Kest_UserData: refused a gold price of " + std::to_string(goldValue));
    if (actFail) actFail();
    return;
  }
  dataUser.mGold -= goldValue;
  GameHelper::SetFirUserProperty("balance_gold", std::to_string(dataUser.mGold));
  ResourceLogs logs;
  logs.AddLog(ResourceLog(ItemManager::GetTypeById(ItemManager::INDEX_GOLD),
                          ItemManager::GetItemNameById(ItemManager::INDEX_GOLD), goldValue, reason, loc));
  GameHelper::LogEvtSpendResource(logs);
  SaveData();
  if (actSuccess) actSuccess();
  if (GM_GlobalEvent::OnUpdateResources.HasListeners())
    GM_GlobalEvent::OnUpdateResources.Invoke(MainResource::Gold, kGoldCounterDelay);
}

Kest_UserData* InstallSaveStore(engine::Scene& scene) { return scene.AddRoot<Kest_UserData>(); }
