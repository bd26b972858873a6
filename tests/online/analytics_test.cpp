// Analytics: the JSON texts of the events, the two records that tie a level's end to its
// start (across a killed run too), and the user properties, as the native helper gets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform.h"
#include "engine/prefs.h"
#include "device/game_helper.h"
#include "device/native_helper.h"
#include "online/recording_native_helper.h"
#include "platform/desktop/desktop_native_helper.h"
#include "support/harness.h"

namespace {

using Call = RecordingNativeHelper::Call;

// Runs each test against a recording helper instead of a real one, so that what the game would
// send can be compared as text.
class Analytics : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the recorder is installed once the harness already
  // exists.
  Analytics() { NativeBridge::SetHelper(&native); }
  // The price lookup is shared by the whole process; clearing it keeps the one set by the purchase
  // test from reaching later tests.
  ~Analytics() override { GameHelper::SetProductPriceLookup(nullptr); }

  // Every analytics call, in order, as "channel name params".
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const Call& c : native.Calls()) {
      // Only the three analytics channels are kept, so other helper calls cannot disturb a
      // comparison. An event without parameters leaves a trailing space, as in "fir af_level_start
      // ".
      if (c.name == "logFirEventWithParams") out.push_back("fir " + c.args.at(0) + " " + c.args.at(1));
      else if (c.name == "logAFEvent") out.push_back("af " + c.args.at(0) + " " + c.args.at(1));
      else if (c.name == "setFirUserProperty") out.push_back("prop " + c.args.at(0) + " " + c.args.at(1));
    }
    return out;
  }

  RecordingNativeHelper native;  // outlives the run, which may still call it as it ends
  testing_support::Harness h;
};

}  // namespace

TEST_F(Analytics, StartRetryAndWinOfALevel) {
  // The first start of a level above the highest so far sets the user property, then sends the
  // event with play_index 1, and then the same short event on both channels.
  GameHelper::LogEvtLevelStart(4, "Home");
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "prop current_level 4",
                        R"(fir level_start {"level":4,"play_type":"Home","play_index":1})",
                        "fir af_level_start ",
                        "af af_level_start ",
                    }));
  native.ClearCalls();
  // The second start of level 4 raises play_index to 2 and does not send current_level again.
  GameHelper::LogEvtLevelStart(4, "Retry");
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        R"(fir level_start {"level":4,"play_type":"Retry","play_index":2})",
                        "fir af_level_restart ",
                        "af af_level_restart ",
                    }));
  native.ClearCalls();
  // The end takes level and play_index from the stored start record. Times and boosters are zero
  // because no progress was added in between.
  EXPECT_TRUE(GameHelper::LogEvtLevelEnd("win"));
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        R"(fir level_end {"level":4,"play_duration":0,"play_index":2,"use_freeze":0,"use_magic":0,)"
                        R"("use_hammer":0,"total_booster":0,"action_seq":"null","result":"win"})",
                        "fir af_level_complete ",
                        "af af_level_complete ",
                    }));
  native.ClearCalls();
  EXPECT_FALSE(GameHelper::LogEvtLevelEnd("win"));  // the level is closed
  EXPECT_TRUE(Sent().empty());
}

TEST_F(Analytics, LevelStartKeepsTheHighestLevel) {
  GameHelper::LogEvtLevelStart(1, "Home");  // level 1 sets no current level
  GameHelper::LogEvtLevelStart(6, "Home");
  native.ClearCalls();
  GameHelper::LogEvtLevelStart(2, "Home");  // a lower level counts as a replay of the highest
  // That the event comes first also shows that no current_level property was sent for the lower
  // level.
  EXPECT_EQ(Sent().at(0), R"(fir level_start {"level":6,"play_type":"Home","play_index":2})");
  // The start record is "level,play index"; it moved from 6,1 to 6,2 although level 2 was asked
  // for.
  EXPECT_EQ(engine::Prefs::Get().GetString("key_log_evt_start"), "6,2");
  // A start also writes a fresh progress record of eight fields: the level, six zeros, and "null"
  // for an action sequence that is still empty.
  EXPECT_EQ(engine::Prefs::Get().GetString("key_log_evt_end"), "6=0=0=0=0=0=0=null");
}

TEST_F(Analytics, UnreadableStartRecordCountsAsNone) {
  // A semicolon where the record needs a comma. The start goes ahead as a first play instead of
  // failing.
  engine::Prefs::Get().SetString("key_log_evt_start", "12;x");
  GameHelper::LogEvtLevelStart(3, "Home");
  EXPECT_EQ(Sent().at(1), R"(fir level_start {"level":3,"play_type":"Home","play_index":1})");
}

TEST_F(Analytics, LevelEndNeedsMatchingReadableRecords) {
  struct Case {
    const char* progress;
    const char* start;  // nullptr: absent
  };
  // Each row spoils one thing: the progress text, its number of fields, one of its numbers, or the
  // start record that has to name the same level.
  const Case cases[] = {
      {"", "4,1"},
      {"4=0=0=0=0=0=0", "4,1"},          // seven fields
      {"4=0=0=0=0=0=0=null", "4"},
      {"4=0=0=0=0=0=0=null", ""},
      {"4=0=0=0=0=0=0=null", "5,1"},     // another level's start
      {"4=0=0=0=0=0=0=null", nullptr},   // no start: "0,0"
      {"4=zero=0=0=0=0=0=null", "4,1"},
      {"4=0=0=0=0=0=0=null", "4,once"},
  };
  engine::Prefs& prefs = engine::Prefs::Get();
  for (const Case& c : cases) {
    prefs.SetString("key_log_evt_end", c.progress);
    // The start record has to be deleted when absent is meant, or the "5,1" of the row before
    // would still be stored.
    if (c.start) prefs.SetString("key_log_evt_start", c.start);
    else prefs.DeleteKey("key_log_evt_start");
    EXPECT_FALSE(GameHelper::LogEvtLevelEnd("quit")) << c.progress << " / " << (c.start ? c.start : "none");
  }
  // Checked once for all rows: a refused end sends nothing, not even the short events.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(Analytics, ProgressRecordCarriesTimesAndBoosters) {
  GameHelper::LogEvtLevelStart(9, "Home");
  GameHelper::AddProcessPlay(9, 12.5f, 2.25f, 1, 0, 2, "");
  // The seventh field is the sum of the three booster counts, 1 + 0 + 2 = 3, and an empty action
  // sequence is stored as "null".
  EXPECT_EQ(engine::Prefs::Get().GetString("key_log_evt_end"), "9=12.5=2.25=1=0=2=3=null");
  // A second call replaces the record instead of adding to it: the total stays 3, not 6, and
  // freeze and hammer fall back to 0. The duration is the first time less the second, in
  // milliseconds: (61.7 - 0.5) * 1000 = 61200.
  GameHelper::AddProcessPlay(9, 61.7f, 0.5f, 0, 3, 0, "t1,t2");
  native.ClearCalls();
  // A level that ends in a retry is reported as af_level_fail, as an exit is in the next test.
  EXPECT_TRUE(GameHelper::LogEvtLevelEnd("retry"));
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        R"(fir level_end {"level":9,"play_duration":61200,"play_index":1,"use_freeze":0,"use_magic":3,)"
                        R"("use_hammer":0,"total_booster":3,"action_seq":"t1,t2","result":"retry"})",
                        "fir af_level_fail ",
                        "af af_level_fail ",
                    }));
}

TEST_F(Analytics, LevelLeftOpenByAKilledRunEndsAsExitAtTheNextStart) {
  GameHelper::LogEvtLevelStart(5, "Home");
  // What a kill leaves: the preference file as it is on disk now.
  testing_support::TempDir afterKill;
  // Copied with no save or close beforehand, so this works only if starting a level has already
  // written its records to disk.
  std::filesystem::copy_file(h.DataDir() / "prefs.json", afterKill.Path() / "prefs.json");
  engine::Platform::SetDataFolder(afterKill.Path());
  native.ClearCalls();

  // No level was started since the switch of folder; the end is built purely from the stored
  // records.
  EXPECT_TRUE(GameHelper::LogEvtLevelEnd("exit"));
  EXPECT_EQ(Sent().at(0), R"(fir level_end {"level":5,"play_duration":0,"play_index":1,"use_freeze":0,"use_magic":0,)"
                          R"("use_hammer":0,"total_booster":0,"action_seq":"null","result":"exit"})");
  EXPECT_EQ(Sent().at(2), "af af_level_fail ");
  // Closed on disk too: a second restart sends nothing more.
  engine::Prefs::CloseShared();
  // The recorder is emptied so that a repeated event could not be mistaken for the first one.
  native.ClearCalls();
  EXPECT_FALSE(GameHelper::LogEvtLevelEnd("exit"));
  EXPECT_TRUE(Sent().empty());
  // The temporary folder is deleted when the test body ends, before the harness goes, so the
  // preferences are closed and the data folder is set back while both still exist.
  engine::Prefs::CloseShared();
  engine::Platform::SetDataFolder(h.DataDir());
}

TEST_F(Analytics, EarnAndSpendJoinTheirEntries) {
  ResourceLogs logs;
  logs.AddLog(ResourceLog("res", "Gold", 500, "purchase", "Shop"));
  // The entries are joined by commas into one event with the names in lower case. Reason and
  // position come from the first entry alone, which the "ignored" texts would reveal.
  logs.AddLog(ResourceLog("booster", "BoosterBack", 1, "ignored", "ignored"));
  GameHelper::LogEvtEarnResource(logs);
  // Sending empties the log, so the same object can be filled again for the spending below.
  EXPECT_TRUE(logs.mLsLog.empty());
  logs.AddLog(ResourceLog("res", "Gold", 100, "consume_buy_booster", "GamePlay"));
  GameHelper::LogEvtSpendResource(logs);
  GameHelper::LogEvtSpendResource(logs);  // emptied: nothing more
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        R"(fir earn_resource {"resource_type":"res,booster","resource_name":"gold,boosterback",)"
                        R"("resource_amount":"500,1","reason":"purchase","position":"Shop"})",
                        R"(fir spend_resource {"resource_type":"res","resource_name":"gold","resource_amount":"100",)"
                        R"("reason":"consume_buy_booster","position":"GamePlay"})",
                    }));
}

TEST_F(Analytics, PurchaseClickAndPurchase) {
  GameHelper::LogEvtIAPClick("shop_pack", "shop", "com.tindleblocks.minibundle");
  // Without a lookup there is no price and the purchase is not reported; only the click before it
  // appears in the expected list.
  GameHelper::LogEvtIAPPurchase("shop_pack", "shop", "com.tindleblocks.minibundle", 1);  // no product list yet
  GameHelper::SetProductPriceLookup([](const std::string& id) -> std::optional<double> {
    if (id == "com.tindleblocks.minibundle") return 9.99;
    // The quotient has no short decimal form, which shows that the price is sent unrounded, as
    // 32.385240500768724.
    if (id == "com.tindleblocks.megabundle") return 29.49 / 0.9106;
    if (id == "com.tindleblocks.goldpack6") return 100000;
    if (id == "com.tindleblocks.removeads") return -2;  // no currency code
    return std::nullopt;
  });
  // Five purchases but three events: the negative price and the id without a price are both left
  // out.
  for (const char* id : {"com.tindleblocks.minibundle", "com.tindleblocks.megabundle", "com.tindleblocks.goldpack6",
                         "com.tindleblocks.removeads", "com.tindleblocks.unknown"})
    GameHelper::LogEvtIAPPurchase("popup_gold", "popup", id, 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        R"(fir iap_click {"placement":"shop_pack","show_type":"shop","pack_name":"com.tindleblocks.minibundle"})",
                        "fir af_click_item ",
                        "af af_click_item ",
                        R"(fir iap_purchase {"placement":"popup_gold","show_type":"popup",)"
                        R"("pack_name":"com.tindleblocks.minibundle","price":9.99,"currency":"USD"})",
                        R"(fir iap_purchase {"placement":"popup_gold","show_type":"popup",)"
                        R"("pack_name":"com.tindleblocks.megabundle","price":32.385240500768724,"currency":"USD"})",
                        R"(fir iap_purchase {"placement":"popup_gold","show_type":"popup",)"
                        R"("pack_name":"com.tindleblocks.goldpack6","price":100000,"currency":"USD"})",
                    }));
}

TEST_F(Analytics, ParamsBuilding) {
  // SetParams appends one name and value followed by the given separator, so the caller supplies
  // the opening brace here and the closing one with the last call.
  std::string b = "{";
  GameHelper::SetParams("a", std::string_view("x y"), ",", b);
  GameHelper::SetParams("b", -7, ",", b);
  // This is 2^53 + 1, which a double cannot hold; passing through one would turn the final 3 into
  // a 2.
  GameHelper::SetParams("c", int64_t(9007199254740993), ",", b);
  GameHelper::SetParams("d", 0.1, ",", b);
  // Exponents are written with a capital E, a sign and at least two digits: 1E+15 and 2.5E-07.
  GameHelper::SetParams("e", 1e15, ",", b);
  GameHelper::SetParams("f", 2.5e-7, "}", b);
  EXPECT_EQ(b, R"({"a":"x y","b":-7,"c":9007199254740993,"d":0.1,"e":1E+15,"f":2.5E-07})");
}

TEST(AnalyticsDesktop, LevelStartAndEndReachTheEventFile) {
  testing_support::Harness h;
  DesktopNativeHelper desktop(h.DataDir());
  NativeBridge::SetHelper(&desktop);
  GameHelper::LogEvtLevelStart(2, "Home");
  GameHelper::LogEvtLevelEnd("win");
  // The events have to be in the file before it is read below.
  desktop.Flush();
  // The local helper is destroyed before the harness, which may still call a helper as it ends, so
  // the pointer must not be left behind.
  NativeBridge::SetHelper(nullptr);

  std::vector<std::string> lines;
  std::ifstream in(h.DataDir() / DesktopNativeHelper::kAnalyticsFile);
  for (std::string line; std::getline(in, line);) {
    // One JSON object per line. Parsing and dumping sorts the keys, which is why play_index comes
    // before play_type here, unlike in the text sent. Parameters that are plain text keep their
    // quotes, as in "2".
    auto entry = nlohmann::json::parse(line);
    lines.push_back(entry.at("channel").get<std::string>() + " " + entry.at("name").get<std::string>() + " " +
                    entry.at("params").dump());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"(user_property current_level "2")",
                       R"(firebase level_start {"level":2,"play_index":1,"play_type":"Home"})",
                       R"(firebase af_level_start "")",
                       R"(appsflyer af_level_start "")",
                       R"(firebase level_end {"action_seq":"null","level":2,"play_duration":0,"play_index":1,)"
                       R"("result":"win","total_booster":0,"use_freeze":0,"use_hammer":0,"use_magic":0})",
                       R"(firebase af_level_complete "")",
                       R"(appsflyer af_level_complete "")",
                   }));
}
