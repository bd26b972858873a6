/*
 * Restores process-wide state mostly through each owner's own reset call. Two items are assigned
 * directly instead: the Config settings, from empty braces, and the main screen's static win flag,
 * set to false.
 */
#include "app/run_state.h"

#include "data/level_stats.h"
#include "framework/player_notices.h"
#include "framework/driver_registry.h"
#include "framework/gm_global_event.h"
#include "framework/panel_registry.h"
#include "hub/world_messenger.h"
#include "device/config.h"
#include "online/my_app.h"
#include "device/native_helper.h"
#include "screens/main/screen_main.h"

void ResetRunState() {
  NativeBridge::Reset();
  Config::Settings() = {};
  MyApp::ResetConfigCache();
  WorldMessenger::ResetSharedValues();
  GM_GlobalEvent::ClearAll();
  PanelRegistry::Clear();
  DriverRegistry::Clear();
  player_notices::Clear();
  LevelStats::CloseShared();
  ScreenMain::_IsCurrentWinned = false;
}
