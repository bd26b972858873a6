#pragma once
// The three device settings, kept in the preference store outside the save file: 1 is on,
// 0 off, and an absent key counts as on. Anything else reads as off.
class GM_LocalData {
 public:
  static constexpr const char* KEY_SFX = "mStatusSfx";
  static constexpr const char* KEY_MUSIC = "mStatusMusic";
  static constexpr const char* KEY_SCREEN_SHAKE = "mScreenShake";

  static bool GetStatusSfx();
  static bool GetStatusMusic();
  static bool GetStatusSshake();
  // Each toggles: on (or absent) becomes 0, anything else 1.
  static void SetStatusSfx();
  static void SetStatusMusic();
  static void SetStatusSshake();
};
