// What the soak holds the game to after every step, on dumps with one fault each.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/soak_checks.h"

namespace {

// The base each fault case alters by one value. It has to pass the check untouched, or a case
// could report a fault it did not plant. `mLives` sits at the top of its range, 5, so the case
// with 6 is just one past it.
nlohmann::json Sound() {
  return nlohmann::json::parse(R"({
    "scene": "GamePlay", "frame": 10,
    "panels": {"popups": [{"name": "PopupVictory", "shown": true}, {"name": "PopupSettings", "shown": false}],
               "screens": [{"name": "ScreenGame", "shown": true}]},
    "user": {"mLevel": 4, "mGold": 120, "mLives": 5, "mNumBoosterBack": 0, "mNumBoosterHidden": 2, "mNumBoosterKey": 1},
    "board": {"tubes": []}})");
}

TEST(SoakChecks, ASoundDumpPassesAndEachFaultIsNamed) {
  EXPECT_EQ(soak_checks::CheckDump(Sound()), std::nullopt);
  EXPECT_EQ(soak_checks::CheckDump(nlohmann::json::parse(R"({"scene": "Loading", "panels": null})")), std::nullopt)
      << "a scene without a menu or a save yet";

  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* named;
  } cases[] = {
      {"/scene", "", "no scene"},
      {"/panels/popups/1/name", "PopupVictory", "PopupVictory loaded twice"},
      {"/panels/screens", nullptr, "no screens list"},
      {"/user/mLevel", -1, "mLevel -1 is out of"},
      {"/user/mGold", -5, "mGold -5"},
      {"/user/mLives", 6, "mLives 6 is out of [0, 5]"},
      {"/user/mNumBoosterKey", "3", "not a whole number"},
      {"/board/tubes", nullptr, "board: no stacks"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so faults do not add up and the one reported is the one planted.
    nlohmann::json dump = Sound();
    // The pointer picks one value to replace. "/panels/popups/1/name", for instance, gives the
    // second popup the first one's name, which makes a duplicate without adding an entry.
    dump[nlohmann::json::json_pointer(c.pointer)] = c.value;
    const auto fault = soak_checks::CheckDump(dump);
    ASSERT_TRUE(fault.has_value()) << c.pointer;
    EXPECT_NE(fault->find(c.named), std::string::npos) << *fault;
  }
}

}  // namespace
