#include "device/gm_local_data.h"
#include "device/config.h"
#include "device/game_helper.h"

void GameHelper::Vibration(int64_t miniseconds, int amplitude) {
  // The filming mode must not shake the device in the middle of a shot.
  if (Config::BUILD_VIDEO_ON) return;
  if (!GM_LocalData::GetStatusSshake()) return;
  vibrationTime(miniseconds, amplitude);
}
