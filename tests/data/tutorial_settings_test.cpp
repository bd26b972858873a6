// Lesson steps with their one-time booster gifts, and the three device settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/booster_tutorial.h"
#include "device/gm_local_data.h"
#include "data_fixture.h"

using data_testing::DataFixture;

namespace {

// Checks gifts and settings through their stored values as well as their return values. The gift
// case goes through the running store's dataUser and dataTutorial and looks into the save text,
// while the settings case reads the raw integers in the shared preference store. Order matters in
// both: a second request for a gift depends on the first, and each toggle starts from the value
// left before it.
class Tutorial : public DataFixture {};

}  // namespace

TEST_F(Tutorial, BoosterGiftsAreGivenOnceAndSaved) {
  Kest_UserData& s = StartStore();
  EXPECT_EQ(GiveBoosterTutorialGift(0), std::nullopt);
  EXPECT_EQ(GiveBoosterTutorialGift(1), TutorialType::IntroBack);
  EXPECT_EQ(s.dataUser.mNumBoosterBack, 3);
  EXPECT_TRUE(s.dataTutorial.IsDone(TutorialType::IntroBack));
  EXPECT_NE(ReadSave().find("\"mNumBoosterBack\":3,"), std::string::npos);
  // Progress entries are joined by '=', so this prefix means that entry 1 is done while 0 and 2
  // are not.
  EXPECT_NE(ReadSave().find("\"mTutorialProgress\":\"0=1=0="), std::string::npos);

  EXPECT_EQ(GiveBoosterTutorialGift(1), std::nullopt);  // a retry gives nothing
  EXPECT_EQ(s.dataUser.mNumBoosterBack, 3);

  EXPECT_EQ(GiveBoosterTutorialGift(2), TutorialType::IntroKey);
  // Like 0, argument 3 has no gift; only 1, 2 and 4 give one here.
  EXPECT_EQ(GiveBoosterTutorialGift(3), std::nullopt);
  EXPECT_EQ(GiveBoosterTutorialGift(4), TutorialType::IntroHidden);
  EXPECT_EQ(s.dataUser.mNumBoosterKey, 3);
  EXPECT_EQ(s.dataUser.mNumBoosterHidden, 3);
  EXPECT_EQ(PropertyValues("balance_hammer"), std::vector<std::string>{"3"});
  EXPECT_EQ(PropertyValues("balance_fan"), std::vector<std::string>{"3"});
}

TEST_F(Tutorial, IsDoneOnlyForExactlyOne) {
  DataTutorial t;
  t.mTutorialProgress[size_t(TutorialType::IntroKey)] = 2;
  EXPECT_FALSE(t.IsDone(TutorialType::IntroKey));
  // 40 lies past the eleven progress entries and must read as not done.
  EXPECT_FALSE(t.IsDone(TutorialType(40)));
}

TEST_F(Tutorial, SettingsToggleAndReadOnlyOneAsOn) {
  struct Setting {
    const char* key;
    bool (*get)();
    void (*toggle)();
  };
  const Setting settings[] = {
      {"mStatusSfx", GM_LocalData::GetStatusSfx, GM_LocalData::SetStatusSfx},
      {"mStatusMusic", GM_LocalData::GetStatusMusic, GM_LocalData::SetStatusMusic},
      {"mScreenShake", GM_LocalData::GetStatusSshake, GM_LocalData::SetStatusSshake},
  };
  engine::Prefs& prefs = engine::Prefs::Get();
  for (const Setting& s : settings) {
    EXPECT_TRUE(s.get()) << s.key << ": absent reads as on";
    s.toggle();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs.GetInt(s.key, -1), 0) << s.key;
    EXPECT_FALSE(s.get()) << s.key;
    s.toggle();
    EXPECT_EQ(prefs.GetInt(s.key, -1), 1) << s.key;

    // A toggle goes by how the value reads, not by its arithmetic: 7 reads as off, so the next
    // toggle stores 1.
    prefs.SetInt(s.key, 7);
    EXPECT_FALSE(s.get()) << s.key << ": neither 0 nor 1 reads as off";
    s.toggle();
    EXPECT_EQ(prefs.GetInt(s.key, -1), 1) << s.key;
  }
  // Written through: a crash right after a toggle keeps it.
  EXPECT_FALSE(prefs.HasUnsavedChanges());
}
