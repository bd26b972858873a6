#include "data/kest_user_data.h"

#include <algorithm>

#include "data/item_manager.h"
#include "data/new_file.h"
#include "data/save_text.h"
#include "data/user_dump.h"
#include "device/game_helper.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "framework/driver_registry.h"
#include "framework/gm_global_event.h"
#include "framework/player_notices.h"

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
  co_await engine::WaitUntil([this] { return !openFirstScene || openFirstScene(); });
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
    TellSaveFailed();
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
    TellSaveFailed();
    return false;
  }
  failedInARow_ = 0;
  return true;
}

void Kest_UserData::TellSaveFailed() {
  // Told at once and at the next failure too; then no more often than the gap, since a
  // game that saves every frame would otherwise cover the screen with it.
  ++failedInARow_;
  engine::Engine* e = engine::Engine::TryGet();
  const double now = e ? double(e->TimeNow().unscaledTime) : 0;
  if (failedInARow_ > 2 && now - lastFailNotice_ < kSaveFailedNoticeGap) return;
  lastFailNotice_ = now;
  player_notices::Post({player_notices::kSaveFailed,
                        {{"957", "Your progress cannot be saved in {0}. Play goes on, but what you do now may be lost.",
                          {engine::Platform::DataFolder().string()}, {}}}});
}

void Kest_UserData::LoadData() {
  engine::Log::Info(SaveFilePath().string());
  std::string text;
  if (!ReadSaveText(&text)) return;
  std::string why;
  auto root = ParseSaveText(text, &why);
  const std::vector<std::string> problems = root ? ApplySaveText(*root) : std::vector<std::string>{why};
  if (problems.empty()) return;
  why.clear();
  for (const std::string& p : problems) why += (why.empty() ? "" : "; ") + p;
  const std::string aside = KeepDamagedSaveAside(text, why);
  TellDamagedSave(aside, root && (*root)[dataUser.ContainerName()].IsObject());
  // The folder holds what could be read from now on, not the damaged text.
  if (!aside.empty()) SaveData();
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

std::vector<std::string> Kest_UserData::ApplySaveText(const engine::JsonNode& root) {
  // Keys that match no container are dropped, and a container whose entry is missing keeps
  // its defaults (an older save). An entry that is not an object, or a text that holds none
  // of the containers, is a damaged save.
  std::vector<std::string> problems;
  bool any = false;
  for (Kest_BaseDataContainer* c : dataContainers) {
    const std::string name(c->ContainerName());
    engine::JsonNode node = root[name];
    if (node.IsObject()) {
      any = true;
      c->ParseFromText(node);
      problems.insert(problems.end(), c->ReadProblems().begin(), c->ReadProblems().end());
    } else if (node.Exists()) {
      any = true;
      problems.push_back("\"" + name + "\" is not an object");
      engine::Log::Warning("Kest_UserData: \"" + name + "\" is not an object; it keeps its defaults");
    }
  }
  if (!any) problems.push_back("the text holds no player data");
  return problems;
}

std::string Kest_UserData::KeepDamagedSaveAside(const std::string& text, const std::string& why) {
  engine::Prefs& prefs = engine::Prefs::Get();
  for (int n = 1; n <= kKeepAsideSlots; ++n) {
    const std::string suffix = ".corrupt-" + std::to_string(n);
    if (saveType == SaveType::PlayerPref) {
      const std::string key = SaveConfig::namePlayerPref + suffix;
      if (prefs.HasKey(key)) continue;
      prefs.SetString(key, text);
      prefs.Save();
      engine::Log::Error("Kest_UserData: the saved text is damaged (" + why + "); kept as \"" + key +
                         "\", going on with what could be read");
      return key;
    }
    std::filesystem::path aside = SaveFilePath();
    aside += suffix;
    std::error_code ec;
    if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
    std::string failed;
    if (!data_files::WriteNewFile(aside, text, &failed)) {
      if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
      engine::Log::Error("Kest_UserData: " + failed);
      break;
    }
    engine::SyncFolder(aside.parent_path());
    engine::Log::Error("Kest_UserData: " + SaveFilePath().string() + " is damaged (" + why + "); kept as " +
                       aside.filename().string() + ", going on with what could be read");
    return aside.filename().string();
  }
  if (saveType == SaveType::PlayerPref) return "";
  savesAllowed_ = false;
  engine::Log::Error("Kest_UserData: " + SaveFilePath().string() + " is damaged (" + why +
                     ") and cannot be kept aside; this run does not save");
  return "";
}

void Kest_UserData::TellDamagedSave(const std::string& aside, bool userRead) {
  using player_notices::Line;
  std::vector<Line> lines;
  if (!aside.empty()) {
    lines.push_back({"950", "Your save was damaged; a copy of it is kept as {0}.", {aside}, {}});
  } else {
    lines.push_back({"951", "Your save was damaged and no copy of it could be kept; this game does not save.", {}, {}});
  }
  const DataUser::ReadFields read = userRead ? dataUser.LastRead() : DataUser::ReadFields{};
  std::vector<Line> kept;
  if (read.level) kept.push_back({"952", "level {0}", {std::to_string(int64_t(dataUser.mLevel) + 1)}, {}});
  if (read.gold) kept.push_back({"953", "{0} gold", {std::to_string(dataUser.mGold)}, {}});
  if (read.lives) kept.push_back({"954", "your lives", {}, {}});
  if (read.boosters) kept.push_back({"955", "your boosters", {}, {}});
  if (kept.empty()) {
    lines.push_back({"956", "None of your level, gold, lives or boosters could be read.", {}, {}});
  } else {
    lines.push_back({"958", "Kept: {0}.", {}, std::move(kept)});
  }
  player_notices::Post({player_notices::kDamagedSave, std::move(lines)});
}

void Kest_UserData::NextLevel() {
  dataUser.SetLevel(int64_t(dataUser.mLevel) + 1);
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
