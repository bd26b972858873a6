/*
 * Passes vibration requests to vibrationTime only while GM_LocalData::GetStatusSshake() returns
 * true.
 */
#include "data/gm_local_data.h"
#include "online/game_helper.h"

void GameHelper::Vibration(int64_t miniseconds, int amplitude) {
  if (!GM_LocalData::GetStatusSshake()) return;
  vibrationTime(miniseconds, amplitude);
}
