// The running save store: the first start, loading what an earlier run left, the two save
// modes, and the store's own operations (next level, paying with gold).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/kest_user_data.h"
#include "data_fixture.h"
#include "engine/log.h"
#include "framework/driver_registry.h"

using data_testing::DataFixture;
using data_testing::FixtureText;
using data_testing::kDayStart;

namespace {

// Each test first lays down what an earlier run left, on disk or in the preferences, because
// StartStore loads at once and the fields are ready when it returns. It then checks the loaded
// fields, the stored text, the preferences and the log. Changes made afterwards live in memory
// until SaveData or an operation that saves; outside a frame such a save is written immediately,
// so the tests can read it back on the next line.
class SaveStore : public DataFixture {};

// A save that an earlier run on the same day left.
std::string SameDaySave(const std::string& userFields) {
  // The caller's fields must not be empty or end in a comma, since one follows here. The login
  // time is this day's start, so loading does not meet a new day. Tutorial element 1 is set to
  // show that the second container loads as well.
  return "{\n\"DataUser\":{" + userFields + ",\"mTimeLogin\":" + std::to_string(kDayStart) +
         "},\n\"DataTutorial\":{\"mTutorialProgress\":\"0=1=0=0=0=0=0=0=0=0=0\"}}";
}

}  // namespace

TEST_F(SaveStore, FreshInstallClearsPreferencesAndWritesTheReferenceText) {
  engine::Prefs::Get().SetInt("mStatusSfx", 0);  // left by an earlier install:
  engine::Prefs::CloseShared();                   // on disk when this run opens the store
  // The capture has to exist before StartStore, since the messages come while loading.
  engine::LogCapture log;
  StartStore();
  EXPECT_EQ(ReadSave(), FixtureText("new_player.dat"));
  EXPECT_FALSE(engine::Prefs::Get().HasKey("mStatusSfx"));
  // The fallback of -1 sets a stored 0 apart from a key that is missing after the clearing.
  EXPECT_EQ(engine::Prefs::Get().GetInt("cfgviewadsperday", -1), 0);  // the first new day
  EXPECT_TRUE(log.Contains("No File Data"));
  EXPECT_TRUE(log.Contains((harness->DataDir() / "userdata.dat").string()));
}

TEST_F(SaveStore, LoadsAnEarlierSaveAndKeepsThePreferences) {
  WriteSave(SameDaySave("\"mGold\":120,\"mLevel\":14"));
  engine::Prefs::Get().SetInt("mStatusSfx", 0);
  engine::LogCapture log;
  Kest_UserData& s = StartStore();
  EXPECT_EQ(s.dataUser.mGold, 120);
  EXPECT_EQ(s.dataUser.mLevel, 14);
  EXPECT_TRUE(s.dataTutorial.IsDone(TutorialType::IntroBack));
  // A cleared key would give the fallback 1, so 0 means the earlier setting survived.
  EXPECT_EQ(engine::Prefs::Get().GetInt("mStatusSfx", 1), 0);
  EXPECT_TRUE(log.Contains("Load File Data..."));
}

TEST_F(SaveStore, MissingOrWrongContainerKeepsItsDefaultsAndExtraKeysAreDropped) {
  // DataTutorial is an array where an object belongs, and DataQuest is no container of the store.
  // Neither keeps DataUser from loading.
  WriteSave("{\n\"DataUser\":{\"mGold\":9,\"mTimeLogin\":" + std::to_string(kDayStart) +
            "},\n\"DataTutorial\":[1,2],\n\"DataQuest\":{\"mStep\":4}}");
  Kest_UserData& s = StartStore();
  EXPECT_EQ(s.dataUser.mGold, 9);
  EXPECT_FALSE(s.dataTutorial.IsDone(TutorialType::IntroBack));
  // A save is built from the store's own containers, not from the text it loaded, which is why the
  // extra key disappears here.
  s.SaveData();
  const std::string text = ReadSave();
  EXPECT_EQ(text.find("DataQuest"), std::string::npos);
  EXPECT_NE(text.find("\"DataTutorial\":{\"mTutorialProgress\":\"0=0=0=0=0=0=0=0=0=0=0\"}}"), std::string::npos);
}

TEST_F(SaveStore, UnreadableSaveIsKeptAsideAndTheRunGoesOn) {
  // The text breaks off inside a key. Its gold of 500 could still be made out, but a text that
  // does not parse as a whole gives no values, so the balance starts at 0.
  const std::string torn = "{\n\"DataUser\":{\"mGold\":500,\"mLev";
  WriteSave(torn);
  engine::Prefs::Get().SetInt("mStatusMusic", 0);
  engine::LogCapture log;
  Kest_UserData& s = StartStore();
  EXPECT_EQ(s.dataUser.mGold, 0);
  EXPECT_EQ(engine::ReadFile(harness->DataDir() / "userdata.dat.corrupt-1").value_or(""), torn);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "userdata.dat.corrupt-1")) << log.Text();
  // Not a new player: the settings stay, and a fresh save replaces only the unreadable one.
  EXPECT_EQ(engine::Prefs::Get().GetInt("mStatusMusic", 1), 0);
  EXPECT_EQ(ReadSave(), FixtureText("new_player.dat"));
}

TEST_F(SaveStore, SaveThatCannotBeReadNorMovedIsNeverOverwritten) {
  // A folder where the save should be: unreadable, and every place aside is taken, so it
  // cannot be renamed either.
  std::filesystem::create_directory(SavePath());
  // Numbers start at 1 and the last slot is included. One free slot would let the store move the
  // folder away and save as usual.
  for (int n = 1; n <= Kest_UserData::kKeepAsideSlots; ++n) {
    auto aside = SavePath();
    aside += ".corrupt-" + std::to_string(n);
    std::filesystem::create_directory(aside);
  }
  engine::LogCapture log;
  Kest_UserData& s = StartStore();
  s.dataUser.mGold = 5;
  // With no place for the old content the store stops saving for this run; the 5 gold exists only
  // in memory and the folder stays where it was.
  s.SaveData();
  EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not save")) << log.Text();
}

TEST_F(SaveStore, LeftoverTemporaryFilesAreRemoved) {
  WriteSave(SameDaySave("\"mGold\":3"));
  auto leftover = harness->DataDir() / "userdata.dat.tmp-999-0";
  // The leftover holds a different, cut-off text. The gold of 3 comes from the real save, so the
  // temporary file is removed without being used.
  ASSERT_TRUE(engine::WriteFileAtomic(leftover, "{\n\"DataUser\":{\"mG", nullptr));
  Kest_UserData& s = StartStore();
  EXPECT_EQ(s.dataUser.mGold, 3);
  EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST_F(SaveStore, PlayerPrefMode) {
  engine::Prefs::Get().SetInt("mStatusSfx", 0);
  Kest_UserData& s = StartStore(SaveType::PlayerPref);
  // An empty value is a new player too, but the preference store is not cleared.
  EXPECT_EQ(engine::Prefs::Get().GetInt("mStatusSfx", 1), 0);
  EXPECT_EQ(engine::Prefs::Get().GetString("userdata"), FixtureText("new_player.dat"));
  // In this mode the whole save text is the value of one preference key, and no save file is made.
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  s.dataUser.mGold = 31;
  s.SaveData();
  EXPECT_NE(engine::Prefs::Get().GetString("userdata").find("\"mGold\":31,"), std::string::npos);
  // Setting the key alone would change only memory; SaveData must also write the preference store
  // out.
  EXPECT_FALSE(engine::Prefs::Get().HasUnsavedChanges());
}

TEST_F(SaveStore, PlayerPrefModeReadsItsKeyAndKeepsAnUnreadableOneAside) {
  engine::Prefs::Get().SetString("userdata", SameDaySave("\"mGold\":31"));
  EXPECT_EQ(StartStore(SaveType::PlayerPref).dataUser.mGold, 31);

  // The first store has to end before the second run, as a store started beside a living one
  // removes itself.
  Shutdown();
  Boot(kDayStart);
  engine::Prefs::Get().SetString("userdata", "{\"DataUser\":");
  Kest_UserData& s = StartStore(SaveType::PlayerPref);
  EXPECT_EQ(s.dataUser.mGold, 0);
  // The unreadable text moves to a numbered key, as the file mode moves it to a numbered file.
  EXPECT_EQ(engine::Prefs::Get().GetString("userdata.corrupt-1"), "{\"DataUser\":");
}

TEST_F(SaveStore, NextLevelStopsAtTheLastLevelAndStillSaves) {
  Kest_UserData& s = StartStore();
  s.dataUser.mLevel = 348;
  s.NextLevel();
  EXPECT_EQ(s.dataUser.mLevel, 349);
  // With the file gone, finding level 349 in it again shows that the second call saved although
  // the level could not rise.
  std::filesystem::remove(SavePath());
  s.NextLevel();
  EXPECT_EQ(s.dataUser.mLevel, 349);
  EXPECT_NE(ReadSave().find("\"mLevel\":349,"), std::string::npos);
}

TEST_F(SaveStore, UsingGoldAtTheBalanceAndOneAbove) {
  Kest_UserData& s = StartStore();
  std::vector<std::pair<MainResource, float>> raised;
  GM_GlobalEvent::OnUpdateResources.AddListener([&](MainResource r, float d) { raised.push_back({r, d}); });
  int fails = 0, successes = 0;
  auto fail = [&] { ++fails; };
  auto success = [&] {
    ++successes;
    // The payment is saved before the caller hears of it.
    EXPECT_NE(ReadSave().find("\"mGold\":0,"), std::string::npos);
  };

  s.dataUser.mGold = 100;
  native.ClearCalls();
  // One more than the balance: only the fail callback runs. No gold moves, nothing is reported to
  // the native side and no listener is told.
  s.UsingGold(101, fail, success, "Shop", "consume_buy_booster");
  EXPECT_EQ(s.dataUser.mGold, 100);
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(native.Calls().empty());
  EXPECT_TRUE(raised.empty());

  // The exact balance is enough: 100 - 100 leaves 0. The payment then shows in four places: the
  // success callback, the balance property, the spend event and one resource update.
  s.UsingGold(100, fail, success, "Shop", "consume_buy_booster");
  EXPECT_EQ(s.dataUser.mGold, 0);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(PropertyValues("balance_gold"), std::vector<std::string>{"0"});
  ASSERT_EQ(native.CountOf("logFirEventWithParams"), 1);
  EXPECT_EQ(native.CallsTo("logFirEventWithParams")[0].args,
            (std::vector<std::string>{"spend_resource",
                                      R"({"resource_type":"res","resource_name":"gold","resource_amount":"100",)"
                                      R"("reason":"consume_buy_booster","position":"Shop"})"}));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].first, MainResource::Gold);
  EXPECT_FLOAT_EQ(raised[0].second, 0.1f);

  // Subtracting -5 would add 5 gold. The call is refused like a payment that is too large, which
  // takes fails from 1 to 2.
  s.UsingGold(-5, fail, nullptr, "Shop", "x");  // never a payment to the player
  EXPECT_EQ(s.dataUser.mGold, 0);
  EXPECT_EQ(fails, 2);
}

TEST_F(SaveStore, DumpShowsTheSavedFieldsUnderTheirKeys) {
  Kest_UserData& s = StartStore();
  s.dataUser.mGold = 42;
  s.dataUser.winStreak = 3;
  s.dataTutorial.mTutorialProgress[1] = 1;
  // Both containers share the section "user", so their field names must differ or one would hide
  // the other. Arrays appear in the same "=" text as in the save.
  auto user = DriverRegistry::DumpSections().at("user");
  EXPECT_EQ(user.at("mGold"), 42);
  EXPECT_EQ(user.at("winStreak"), 3);
  EXPECT_EQ(user.at("mTimeLogin"), kDayStart);
  EXPECT_EQ(user.at("mMocs"), "8=15=22=30");
  EXPECT_EQ(user.at("mTutorialProgress"), "0=1=0=0=0=0=0=0=0=0=0");
  // A field added to either container changes this count, and this line must follow.
  EXPECT_EQ(user.size(), 20u);  // 19 of DataUser and 1 of DataTutorial
}

TEST_F(SaveStore, SecondStoreRemovesItself) {
  Kest_UserData& first = StartStore();
  // This value is set in memory and not saved. A second store loading the file over the first
  // would bring back 0, which the last check would catch.
  first.dataUser.mGold = 8;
  harness->Engine().Scenes().Register("Again", [](engine::Scene& sc) { InstallSaveStore(sc); });
  harness->LoadScene("Again");
  harness->Frames(2);
  EXPECT_EQ(Kest_UserData::Instance(), &first);
  EXPECT_EQ(first.dataUser.mGold, 8);  // the copy did not load over it
}
