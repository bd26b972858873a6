#include "screens/main/level_replay.h"

#include <string>

#include "data/kest_user_data.h"
#include "engine/log.h"
#include "online/loading_manager.h"

bool LevelReplay::Play(int32_t number) {
  LoadingManager* loader = LoadingManager::Instance();
  if (!loader || loader->IsLoading()) return false;
  Kest_UserData* store = Kest_UserData::Instance();
  // Only a level already won: the level to play and those after it have their own road.
  if (!store || number < 1 || number > store->dataUser.mLevel) {
    engine::Log::Warning("LevelReplay: level " + std::to_string(number) + " is not a won level");
    return false;
  }
  number_ = number;
  engine::Log::Info("LevelReplay: playing level " + std::to_string(number) + " again");
  // "lastPlay" stays as it is: leaving a replay costs no life at the next start.
  loader->LoadScene(LoadingManager::scenePlay, false, true);
  return true;
}
