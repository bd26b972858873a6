#pragma once
// Where the save text goes: a file of the data folder, or one key of the preference store.
#include <cstdint>

enum class SaveType : int32_t { File = 0, PlayerPref = 1 };

struct SaveConfig {
  static constexpr const char* nameFile = "userdata.dat";
  static constexpr const char* namePlayerPref = "userdata";
};

// The folder of the data folder where the play scene keeps every won board's moves.
constexpr const char* kReplaysFolder = "replays";
