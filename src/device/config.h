#pragma once
// Config: the build's constants and the names of the preference keys the online side keeps.
// Where the game fetches from (the remote config, the archive folder, the policy pages) is a
// setting of the installation, not a constant: see MyApp's endpoints.
#include <cstdint>
#include <string>

namespace Config {

inline constexpr int32_t VER_FILE = 6;   // level data built into the game
inline constexpr int32_t VS_CURR = 103;  // the game's own version, compared with the config's "minver"

// Switches of the promotional-video modes: BUILD_VIDEO films without adverts, vibration or
// reports; BUILD_VIDEO_EDT prepares shots (the video editor popup, downloaded level files
// taken as they are). They are settings of the installation, read once at start from the data
// folder's "build_switches.json" or the command line (online/build_switches.h); a build
// compiled with -DBUILD_VIDEO / -DBUILD_VIDEO_EDT starts with its switch on.
#ifdef BUILD_VIDEO
inline bool BUILD_VIDEO_ON = true;
#else
inline bool BUILD_VIDEO_ON = false;
#endif
#ifdef BUILD_VIDEO_EDT
inline bool BUILD_VIDEO_EDT_ON = true;
#else
inline bool BUILD_VIDEO_EDT_ON = false;
#endif

// Store products.
inline constexpr const char* PACK_REMOVE_ADS_BUNDLE = "com.tindleblocks.removeadsbundle";
inline constexpr const char* PACK_REMOVE_ADS = "com.tindleblocks.removeads";
inline constexpr const char* PACK_BEGINNER = "com.tindleblocks.beginnerbundle";
inline constexpr const char* PACK_MINI = "com.tindleblocks.minibundle";
inline constexpr const char* PACK_MEGA = "com.tindleblocks.megabundle";
inline constexpr const char* GOLD_SHOP_1 = "com.tindleblocks.goldpack1";
inline constexpr const char* GOLD_SHOP_2 = "com.tindleblocks.goldpack2";
inline constexpr const char* GOLD_SHOP_3 = "com.tindleblocks.goldpack3";
inline constexpr const char* GOLD_SHOP_4 = "com.tindleblocks.goldpack4";
inline constexpr const char* GOLD_SHOP_5 = "com.tindleblocks.goldpack5";
inline constexpr const char* GOLD_SHOP_6 = "com.tindleblocks.goldpack6";

// Preference keys.
inline constexpr const char* KEY_SAVE_RQ_CHL = "key_save_rq_chl_x";
inline constexpr const char* KEY_MAX_VER_FB = "key_max_ver_fb_";
inline constexpr const char* KEY_POLICY = "key_policy_x";
inline constexpr const char* KEY_REMOVE_ADS = "key_remove_ads_x";
inline constexpr const char* KEY_VER_FILE = "key_ver_data_x";
inline constexpr const char* KEY_MAX_LEVEL = "key_max_level_x";
inline constexpr const char* KEY_TIME_START_DAY = "key_time_start_day_x";
inline constexpr const char* KEY_DAY_RETURN = "key_day_return_x";
inline constexpr const char* KEY_FIR_OPENAD = "key_fir_openad1_x";
inline constexpr const char* KEY_FIR_OPENAD_DAY = "key_fir_openad_day_x";
inline constexpr const char* KEY_ABT = "key_ab_test_x";
inline constexpr const char* KEY_TIER_ADS = "key_tier_ads_x";
inline constexpr const char* KEY_CF_DATA = "key_cf_data_x";
inline constexpr const char* KEY_RUN_FIRST = "key_run_first_x";
inline constexpr const char* KEY_DAILY_NOTIFY = "key_daily_notify_x";
inline constexpr const char* KEY_TIME_SHOW_FULL = "timeshowfull";

}  // namespace Config

namespace Config {

// Where the game fetches from and what its policy links open: settings of the installation
// (empty until a settings file or the command line gives them).
struct Endpoints {
  std::string API_DATA_AR;   // the remote config file
  std::string API_DATA_ABT;  // the folder of level archives named by version
  std::string LINK_POLICY;   // the privacy policy page
  std::string LINK_TERMS;    // the terms of service page
};
Endpoints& Settings();

}  // namespace Config
