#pragma once
// The "user" section of a state dump: every saved field under its save key, with the value
// the save text holds (arrays as their "="-joined text).
#include <nlohmann/json.hpp>

class Kest_UserData;

nlohmann::json UserDump(const Kest_UserData& store);
