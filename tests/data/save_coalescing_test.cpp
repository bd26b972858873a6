// Saves asked for during a frame are written once, at the frame's end, with the preference
// store beside them; between frames a save is written at once; the store's end writes what
// is still asked for.
#include <gtest/gtest.h>

#include <functional>

#include "data/data_fixture.h"
#include "engine/behaviour.h"

namespace {

using data_testing::DataFixture;

// Runs `work` in its Update, once.
class OneUpdate : public engine::Behaviour {
 public:
  OneUpdate() : Behaviour("OneUpdate") {}
  std::function<void()> work;
  void Update() override {
    if (auto w = std::exchange(work, nullptr)) w();
  }
};

class SaveCoalescing : public DataFixture {
 protected:
  // Runs `work` inside the next frame.
  void InFrame(std::function<void()> work) {
    auto* b = harness->Engine().Scenes().PersistentScene()->AddRoot<OneUpdate>();
    b->work = std::move(work);
    const engine::Weak<OneUpdate> alive(b);
    harness->Frames(1);
    // The work may have ended the run, and the scenes with it.
    if (OneUpdate* still = alive.get()) engine::Destroy(still);
    harness->Frames(1);
  }
  std::string ReadPrefs() const { return engine::ReadFile(harness->DataDir() / "prefs.json").value_or("<none>"); }
};

TEST_F(SaveCoalescing, SavesOfOneFrameAreWrittenOnceAtItsEnd) {
  Kest_UserData& s = StartStore();
  const int before = s.SavesAttempted();
  std::string duringFrame;
  InFrame([&] {
    for (int gold = 1; gold <= 3; ++gold) {
      s.dataUser.mGold = gold * 100;
      s.SaveData();
    }
    engine::Prefs::Get().SetInt("marker", 7);
    engine::Prefs::Get().Save();
    duringFrame = ReadSave();
    EXPECT_TRUE(s.SavePending());
  });
  EXPECT_EQ(duringFrame.find("\"mGold\":300,"), std::string::npos) << "nothing is written in the middle of the frame";
  EXPECT_EQ(s.SavesAttempted() - before, 1) << "three saves of one frame are one write";
  EXPECT_NE(ReadSave().find("\"mGold\":300,"), std::string::npos) << "the last state of the frame is saved";
  EXPECT_NE(ReadPrefs().find("\"marker\": 7"), std::string::npos) << "the preference store is written with it";
  EXPECT_FALSE(s.SavePending());
}

TEST_F(SaveCoalescing, BetweenFramesASaveIsWrittenAtOnce) {
  Kest_UserData& s = StartStore();
  s.dataUser.mGold = 42;
  s.SaveData();
  EXPECT_NE(ReadSave().find("\"mGold\":42,"), std::string::npos);
  engine::Prefs::Get().SetInt("marker", 9);
  engine::Prefs::Get().Save();
  EXPECT_NE(ReadPrefs().find("\"marker\": 9"), std::string::npos);
}

TEST_F(SaveCoalescing, ThePreferenceStoreAloneIsWrittenAtTheFrameEndWhenAskedTo) {
  Kest_UserData& s = StartStore();
  const int before = s.SavesAttempted();
  InFrame([] {
    engine::Prefs::Get().SetInt("marker", 3);
    engine::Prefs::Get().Save();
  });
  EXPECT_NE(ReadPrefs().find("\"marker\": 3"), std::string::npos);
  EXPECT_EQ(s.SavesAttempted(), before) << "a settings change does not rewrite the save file";
}

// A new player: the store clears the old settings and saves the first day, and the language
// is chosen, all before and in the first frame: one write of each file.
TEST_F(SaveCoalescing, AFirstStartWritesOnce) {
  ASSERT_EQ(harness->Engine().TimeNow().frameCount, 0);
  InstallSaveStore(*harness->Engine().Scenes().PersistentScene());  // as the game's start does
  engine::Prefs::Get().SetInt("set before the first frame", 1);
  engine::Prefs::Get().Save();
  EXPECT_FALSE(std::filesystem::exists(harness->DataDir() / "prefs.json")) << "held for the first frame's end";
  harness->Frames(1);
  Kest_UserData* s = Kest_UserData::Instance();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->SavesAttempted(), 1);
  EXPECT_NE(ReadSave().find("\"mTimeLogin\":1732579200,"), std::string::npos);
  EXPECT_NE(ReadPrefs().find("set before the first frame"), std::string::npos);
}

// What is still asked for when the store goes (the run ends) is written.
TEST_F(SaveCoalescing, TheStoresEndWritesWhatIsStillAskedFor) {
  Kest_UserData& s = StartStore();
  InFrame([&] {
    s.dataUser.mGold = 777;
    s.SaveData();
    // Quitting in the middle of the frame: the scenes go before its end.
    harness->Engine().Shutdown();
  });
  EXPECT_NE(ReadSave().find("\"mGold\":777,"), std::string::npos);
}

}  // namespace
