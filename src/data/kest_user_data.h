#pragma once
// Kest_UserData: the save store. One per run, kept across scene changes; it owns the saved
// containers (DataUser, then DataTutorial: the order of the save text), reads them once at
// start and writes them all whenever saved state changes.
//
// A save asked for during a frame is written at the frame's end, once however many were
// asked for, together with the preference store (one flush of the folder for both); asked
// for between frames, it is written at once. The store's end (at quit, on every path out of
// the frame loop) writes what is still asked for.
//
// The save file is replaced atomically (temporary file, flush, rename, flush of the folder),
// so a crash or a power cut leaves the previous save or the new one, never a torn one. A save
// that was read and found damaged (not JSON, the wrong shape, a value the game cannot play)
// is copied aside beside the save before anything replaces it; every field that could be
// read goes on, the recovered save is written at once, and the player is told what was kept.
// A save that cannot be read at all is left where it is, and this run does not save. A save
// that does not reach the disk is told to the player on screen; the run goes on.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/data_tutorial.h"
#include "data/data_user.h"
#include "data/save_config.h"
#include "data/value_ranges.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/singleton.h"

class Kest_UserData : public SingletonX<Kest_UserData> {
 public:
  static constexpr int32_t MAX_LEVEL = value_ranges::kLevelCount;
  static constexpr int32_t UNLOCKED_HOME = 9;
  static constexpr int32_t UNLOCKED_ADS = 9;
  static constexpr int32_t GPRICE_LIVES = 450;
  // Unreadable saves kept aside ("userdata.dat.corrupt-1" ...) before the store gives up
  // saving rather than overwrite another one.
  static constexpr int kKeepAsideSlots = 100;
  // After the first two failed saves in a row, the player is told again at most this often
  // (seconds of the run), however often the game saves.
  static constexpr double kSaveFailedNoticeGap = 60;

  Kest_UserData();

  // Scene values.
  SaveType saveType = SaveType::File;
  // While true the first scene holds before leaving loading; the policy popup clears it.
  bool mForceWait = false;
  // Set by the loading scene: once loaded (and released by mForceWait) the store calls it
  // every frame until it answers true, which it does once whoever opens the first scene was
  // up to open it. Runs without a loading scene (a designer's level file, tests) leave it
  // empty.
  std::function<bool()> openFirstScene;

  DataUser dataUser;
  DataTutorial dataTutorial;
  // Every saved container, in save order.
  std::vector<Kest_BaseDataContainer*> dataContainers;

  void Awake() override;
  void Start() override;  // LoadData, the day check of dataUser, then the first scene
  void OnDestroy() override;

  // Writes every container; the preference store is flushed with it, so the markers kept
  // there (the level left open, the advert count of the day) land with the save.
  void SaveData();
  // Writes what was asked for: the save file (when SaveData was), and the preference store
  // (with the save, or when it was asked to save). Run at the end of every frame.
  void FlushSaves();
  bool SavePending() const { return savePending_; }
  void LoadData();
  // The next level, never above MAX_LEVEL - 1; saves.
  void NextLevel();
  // Pays goldValue when the balance allows it (logs, saves, then actSuccess and the gold
  // counter's event); otherwise only actFail runs.
  void UsingGold(int32_t goldValue, std::function<void()> actFail, std::function<void()> actSuccess,
                 const std::string& loc, const std::string& reason);

  std::string BuildSaveText() const;
  static std::filesystem::path SaveFilePath();

  // Saves to the file this run tried, and how many of them did not reach the disk (refused,
  // or the write failed). A run whose every save failed must not end as a success.
  int SavesAttempted() const { return savesAttempted_; }
  int SavesFailed() const { return savesFailed_; }

  // False (and `error` says why) when a save file is there but cannot be read at all: no
  // permission, not a regular file, too large. Such a file is not damaged, only out of reach,
  // so the game must stop rather than start over with defaults. A missing file is fine.
  static bool SaveFileReachable(std::string* error);

 private:
  bool ReadSaveText(std::string* text);
  // What was damaged in the save (empty: nothing).
  std::vector<std::string> ApplySaveText(const engine::JsonNode& root);
  // Keeps a copy of the damaged save; the copy's name, or "" when none could be kept (and
  // then this run does not save, in file mode).
  std::string KeepDamagedSaveAside(const std::string& text, const std::string& why);
  void TellDamagedSave(const std::string& aside, bool userRead);
  void TellSaveFailed();
  engine::Routine OpenFirstScene();
  // False once a save that could be neither read nor moved aside was found: writing would
  // replace the player's progress with defaults.
  bool savesAllowed_ = true;
  int savesAttempted_ = 0;
  int savesFailed_ = 0;
  int failedInARow_ = 0;
  double lastFailNotice_ = 0;
  bool savePending_ = false;
  engine::Engine* engine_ = nullptr;
  int flushTask_ = 0;
  // The save file's part of a flush; true when a new file was put in place.
  bool WriteSaveFile();
};

// Puts the save store into `scene` (the first scene, or the persistent one); a second store
// removes itself, so calling this again after a scene change is harmless.
Kest_UserData* InstallSaveStore(engine::Scene& scene);
