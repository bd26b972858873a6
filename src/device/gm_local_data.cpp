#include "device/gm_local_data.h"

#include "engine/prefs.h"

namespace {

bool IsOn(const char* key) { return engine::Prefs::Get().GetInt(key, 1) == 1; }

// A setting is a player's choice: it is written through at once, not at the next save.
void Toggle(const char* key) {
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetInt(key, IsOn(key) ? 0 : 1);
  prefs.Save();
}

}  // namespace

bool GM_LocalData::GetStatusSfx() { return IsOn(KEY_SFX); }
bool GM_LocalData::GetStatusMusic() { return IsOn(KEY_MUSIC); }
bool GM_LocalData::GetStatusSshake() { return IsOn(KEY_SCREEN_SHAKE); }
void GM_LocalData::SetStatusSfx() { Toggle(KEY_SFX); }
void GM_LocalData::SetStatusMusic() { Toggle(KEY_MUSIC); }
void GM_LocalData::SetStatusSshake() { Toggle(KEY_SCREEN_SHAKE); }
