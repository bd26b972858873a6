// A damaged save: a copy is kept aside, every field that can be read and played goes on,
// the folder holds the recovered save at once, and the player is told what was kept. Also
// the ranges every balance keeps whatever is added, and the notices of saves that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "framework/player_notices.h"
#include "data/value_ranges.h"
#include "data_fixture.h"
#include "engine/log.h"
#include "framework/notice_toasts.h"

using data_testing::DataFixture;
using data_testing::kDayStart;

namespace {

class SaveRecovery : public DataFixture {
 protected:
  std::filesystem::path Aside(int n) const {
    auto p = SavePath();
    p += ".corrupt-" + std::to_string(n);
    return p;
  }
  // The English of the notice waiting, "" when none waits.
  static std::string NoticeText(const char* kind) {
    for (const auto& n : player_notices::Waiting())
      if (n.kind == kind) return NoticeToasts::Text(n);
    return "";
  }
};

std::string User(const std::string& fields) {
  return "{\n\"DataUser\":{" + fields + ",\"mTimeLogin\":" + std::to_string(kDayStart) +
         "},\n\"DataTutorial\":{\"mTutorialProgress\":\"0=1=0=0=0=0=0=0=0=0=0\"}}";
}

}  // namespace

TEST_F(SaveRecovery, EachDamagedSaveIsKeptAsideAndWhatCanBeReadGoesOn) {
  struct Case {
    const char* name;
    std::string text;
    int32_t gold, level, back;
    const char* kept;  // in the notice: only fields the save held and the game could use
  } cases[] = {
      {"not JSON", "{\n\"DataUser\":{\"mGold\":500,\"mLev", 0, 0, 0,
       "None of your level, gold, lives or boosters could be read."},
      {"not an object", "[1,2,3]", 0, 0, 0, "None of your"},
      {"no container at all", "{\"x\":1}", 0, 0, 0, "None of your"},
      {"the player is a number", "{\"DataUser\":5}", 0, 0, 0, "None of your"},
      {"a level that is text",
       User("\"mGold\":120,\"mLevel\":\"abc\",\"mNumBoosterBack\":3,\"mNumBoosterHidden\":0,"
            "\"mNumBoosterKey\":1,\"mLives\":2"),
       120, 0, 3, "Kept: 120 gold, your lives, your boosters."},
      {"a level past 32 bits' end", User("\"mGold\":50,\"mLevel\":2147483647"), 50, 0, 0, "Kept: 50 gold."},
      {"a level of 1e9", User("\"mGold\":7,\"mLevel\":1e9"), 7, 0, 0, "Kept: 7 gold."},
      {"a level beyond the last", User("\"mLevel\":350,\"mGold\":1"), 1, 0, 0, "Kept: 1 gold."},
      {"negative gold", User("\"mGold\":-5,\"mLevel\":14"), 0, 14, 0, "Kept: level 15."},
      {"gold of 2^63", User("\"mGold\":9223372036854775808,\"mLevel\":14"), 0, 14, 0, "Kept: level 15."},
      {"a fractional booster count", User("\"mLevel\":3,\"mNumBoosterBack\":2.5"), 0, 3, 0, "Kept: level 4."},
      {"too many lives missing", User("\"mGold\":9,\"mLives\":9"), 9, 0, 0, "Kept: 9 gold."},
      {"a pack flag of 7", User("\"mGold\":9,\"mLevel\":2,\"mDataIap\":\"0=7=0=0=0\""), 9, 2, 0,
       "Kept: level 3, 9 gold."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    Boot(kDayStart);
    player_notices::Clear();
    WriteSave(c.text);
    Kest_UserData& s = StartStore();
    EXPECT_EQ(s.dataUser.mGold, c.gold);
    EXPECT_EQ(s.dataUser.mLevel, c.level);
    EXPECT_EQ(s.dataUser.mNumBoosterBack, c.back);
    EXPECT_EQ(s.dataUser.mDataIap[1], 0);
    EXPECT_EQ(engine::ReadFile(Aside(1)).value_or("<none>"), c.text);
    EXPECT_FALSE(std::filesystem::exists(Aside(2)));
    // The recovered save is on disk before anything else happens.
    EXPECT_NE(ReadSave().find("{\"mGold\":" + std::to_string(c.gold) + ","), std::string::npos) << ReadSave();
    EXPECT_NE(ReadSave().find(",\"mLevel\":" + std::to_string(c.level) + ","), std::string::npos) << ReadSave();
    const std::string notice = NoticeText(player_notices::kDamagedSave);
    EXPECT_NE(notice.find("a copy of it is kept as userdata.dat.corrupt-1."), std::string::npos) << notice;
    EXPECT_NE(notice.find(c.kept), std::string::npos) << notice;
  }
}

TEST_F(SaveRecovery, ASoundSaveOrAnOlderOneIsNoDamage) {
  // An older save lacks the win streak and the tutorial container: the format allows both.
  for (const std::string& text : {User("\"mGold\":120,\"mLevel\":14,\"winStreak\":2"),
                                  std::string("{\n\"DataUser\":{\"mGold\":1,\"mTimeLogin\":") +
                                      std::to_string(kDayStart) + "}}"}) {
    Shutdown();
    Boot(kDayStart);
    WriteSave(text);
    StartStore();
    EXPECT_FALSE(std::filesystem::exists(Aside(1))) << text;
    EXPECT_TRUE(player_notices::Waiting().empty()) << text;
  }
}

TEST_F(SaveRecovery, TheCopyNeverReplacesOrFollowsWhatIsAlreadyAside) {
  const std::string earlier = "an earlier copy";
  ASSERT_TRUE(engine::WriteFileAtomic(Aside(1), earlier, nullptr));
  const auto target = harness->DataDir() / "elsewhere";
  std::filesystem::create_symlink(target, Aside(2));  // dangling
  WriteSave("{\"DataUser\":5}");
  StartStore();
  EXPECT_EQ(engine::ReadFile(Aside(1)).value_or(""), earlier);
  EXPECT_TRUE(std::filesystem::is_symlink(Aside(2)));
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(engine::ReadFile(Aside(3)).value_or(""), "{\"DataUser\":5}");
  EXPECT_NE(NoticeText(player_notices::kDamagedSave).find("userdata.dat.corrupt-3"), std::string::npos);
}

TEST_F(SaveRecovery, BalancesStayWithinWhatTheGameCanPlayWhateverIsAdded) {
  Kest_UserData& s = StartStore();
  DataUser& u = s.dataUser;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  u.AddGold(kMax);
  u.AddGold(kMax);
  EXPECT_EQ(u.mGold, value_ranges::kMaxGold);
  u.AddGold(kMin);
  EXPECT_EQ(u.mGold, 0);
  u.AddBoosterBack(kMax);
  u.AddBoosterKey(kMax);
  u.AddBoosterHidden(-3);
  EXPECT_EQ(u.mNumBoosterBack, value_ranges::kMaxBoosters);
  EXPECT_EQ(u.mNumBoosterKey, value_ranges::kMaxBoosters);
  EXPECT_EQ(u.mNumBoosterHidden, 0);
  u.mLevel = kMax;  // whatever a tool left there
  s.NextLevel();
  EXPECT_EQ(u.mLevel, value_ranges::kLastLevel);
  u.SetLevel(-4);
  EXPECT_EQ(u.mLevel, 0);
}

// A save path the kernel refuses to replace (a folder stands there): the player is told at
// the first failure and the next, then no more often than the gap, and again at once after
// saves had worked in between.
TEST_F(SaveRecovery, FailedSavesAreToldAtOnceAndAgainButNotOnEveryFrame) {
  Kest_UserData& s = StartStore();
  player_notices::Clear();
  std::filesystem::remove(SavePath());
  std::filesystem::create_directory(SavePath());
  auto failAndCount = [&] {
    s.SaveData();
    harness->Frames(1);
    const bool told = !NoticeText(player_notices::kSaveFailed).empty();
    player_notices::Clear();
    return told;
  };
  EXPECT_TRUE(failAndCount());
  EXPECT_TRUE(failAndCount());
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(failAndCount()) << i;
  harness->RunFor(Kest_UserData::kSaveFailedNoticeGap);
  EXPECT_TRUE(failAndCount());
  EXPECT_FALSE(failAndCount());

  std::filesystem::remove(SavePath());
  s.SaveData();
  EXPECT_TRUE(std::filesystem::is_regular_file(SavePath()));
  std::filesystem::remove(SavePath());
  std::filesystem::create_directory(SavePath());
  EXPECT_TRUE(failAndCount());
  EXPECT_EQ(s.SavesFailed(), 15);
}
