// The save text format: exact bytes out, and what the reader makes of damaged or partial
// texts. These use the containers alone, without a running store.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/data_tutorial.h"
#include "data/data_user.h"
#include "data/kest_user_data.h"
#include "data/save_text.h"
#include "data_fixture.h"
#include "engine/log.h"

using data_testing::FixtureText;

namespace {

// Each container turns itself into text and BuildSaveText joins the parts under their keys;
// reading goes back through ParseSaveText, which gives a root or a reason, and then ParseFromText
// on each container. The tests compare written bytes with stored texts, then feed in short,
// damaged or foreign ones. ParseFromText changes an existing object, so the values set before it
// decide what a missing key or a bad array piece leaves behind.
std::string SaveTextOf(const DataUser& user, const DataTutorial& tutorial) {
  return BuildSaveText({{"DataUser", user.Cv2String()}, {"DataTutorial", tutorial.Cv2String()}});
}

// Every field set, with negative values and both ends of the 64-bit range.
void FillEveryField(DataUser& u, DataTutorial& t) {
  u.mGold = -250;
  u.mLives = 3;
  // INT64_MAX has no exact double, so a reader that went through floating point would fail the
  // round trip.
  u.mLivesInfinity = INT64_MAX;
  u.mNextTimeAddLive = INT64_MIN;
  u.mNumBoosterBack = 7;
  u.mNumBoosterHidden = INT32_MAX;
  u.mNumBoosterKey = INT32_MIN;
  u.mLevel = 349;
  u.mTimeLogin = 4102444800;  // past 2^32
  u.mDayLogin = 6;
  u.mDayLoginAccumulate = 12;
  u.mDataIap = {1, 0, 1, 0, 1};
  u.mSttDayAccumulate = {1, 1, 0, -1};
  // The minus sign sits in the last element, next to the "=" separator, where a cut end or a lost
  // sign would show.
  u.mSttDayLogin = {1, 1, 1, 0, 0, 0, -7};
  u.mMocs = {9, 16, 23, 31};
  u.loseStrike = 4;
  u.mBoughtLive = 2;
  u.mDayReturn = 40;
  u.winStreak = 11;
  t.mTutorialProgress = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 9};
}

}  // namespace

TEST(SaveFormat, NewPlayerTextIsTheReference) {
  DataUser user;
  DataTutorial tutorial;
  // A running store stamps the login day itself; without one the test sets it by hand to match the
  // stored text.
  user.mTimeLogin = data_testing::kDayStart;
  EXPECT_EQ(SaveTextOf(user, tutorial), FixtureText("new_player.dat"));
}

TEST(SaveFormat, EveryFieldWritesExactlyAndReadsBack) {
  DataUser user;
  DataTutorial tutorial;
  FillEveryField(user, tutorial);
  const std::string text = SaveTextOf(user, tutorial);
  EXPECT_EQ(text, FixtureText("every_field.dat"));

  // The values no game can play (a negative balance, times past the year 9999, a claim flag
  // of -1) are damaged when read; everything else reads back exactly.
  auto root = ParseSaveText(text, nullptr);
  ASSERT_TRUE(root);
  DataUser readUser;
  DataTutorial readTutorial;
  readUser.ParseFromText((*root)["DataUser"]);
  readTutorial.ParseFromText((*root)["DataTutorial"]);
  std::string damaged;
  for (const std::string& p : readUser.ReadProblems()) damaged += p.substr(0, p.find('"', 10) + 1) + " ";
  EXPECT_EQ(damaged,
            "DataUser \"mGold\" DataUser \"mLivesInfinity\" DataUser \"mNextTimeAddLive\" DataUser "
            "\"mNumBoosterHidden\" DataUser \"mNumBoosterKey\" DataUser \"mSttDayAccumulate\" DataUser "
            "\"mSttDayLogin\" ");
  EXPECT_TRUE(readTutorial.ReadProblems().empty());
  user.mGold = 0;
  user.mLivesInfinity = 0;
  user.mNextTimeAddLive = 0;
  user.mNumBoosterHidden = 0;
  user.mNumBoosterKey = 0;
  user.mSttDayAccumulate[3] = 0;
  user.mSttDayLogin[6] = 0;
  EXPECT_EQ(SaveTextOf(readUser, readTutorial), SaveTextOf(user, tutorial));
}

TEST(SaveFormat, ArrayText) {
  // The writer puts the quotes in, so an empty array is still a JSON value. CvJsonToArr below
  // takes the text without them.
  EXPECT_EQ(Kest_BaseDataContainer::CvArrToJson(std::vector<int32_t>{}), "\"\"");
  EXPECT_EQ(Kest_BaseDataContainer::CvArrToJson(std::vector<int32_t>{-3, 0, 2147483647}), "\"-3=0=2147483647\"");

  struct Case {
    const char* text;
    std::array<int32_t, 4> expected;
    bool problem;
  };
  // A piece belongs to the element at its own position, so a bad one does not shift those after
  // it: "1==3" sets elements 0 and 2 and leaves the 6 between them. Too few pieces are no problem;
  // unreadable or surplus ones are reported.
  const Case cases[] = {
      {"", {5, 6, 7, 8}, false},             // empty: unchanged
      {"1=2", {1, 2, 7, 8}, false},          // short: the rest keep their values
      {"-1=2=3=4", {-1, 2, 3, 4}, false},
      {"1=x=3", {1, 6, 3, 8}, true},         // a bad piece keeps its element only
      {"1==3", {1, 6, 3, 8}, true},
      {"9999999999=2", {5, 2, 7, 8}, true},  // out of 32-bit range
      {"1.5=2", {5, 2, 7, 8}, true},
      {"1=2=3=4=5=6", {1, 2, 3, 4}, true},   // too many: the extra pieces are dropped
  };
  for (const Case& c : cases) {
    // Starting values are set anew for each case and differ from one another, so a kept element
    // can be told from a written one.
    std::array<int32_t, 4> arr{5, 6, 7, 8};
    std::string problem;
    Kest_BaseDataContainer::CvJsonToArr(c.text, arr, &problem);
    EXPECT_EQ(arr, c.expected) << '"' << c.text << '"';
    EXPECT_EQ(!problem.empty(), c.problem) << '"' << c.text << "\": " << problem;
  }
}

TEST(SaveFormat, TwoPiecesIntoElevenKeepTheOtherNine) {
  DataTutorial t;
  // The default is all zeros; filling with ones shows that the short text clears two elements and
  // does not reset the rest.
  t.mTutorialProgress.fill(1);
  auto root = ParseSaveText(R"({"DataTutorial":{"mTutorialProgress":"0=0"}})", nullptr);
  ASSERT_TRUE(root);
  t.ParseFromText((*root)["DataTutorial"]);
  EXPECT_EQ(t.mTutorialProgress, (std::array<int32_t, 11>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(SaveFormat, MissingKeysReadAsZeroAndMissingArraysKeepDefaults) {
  DataUser user;
  // None of these starting values is a default, so a number reset to 0 and a value left alone look
  // different afterwards.
  user.mGold = 77;
  user.mLevel = 12;
  user.winStreak = 5;
  user.mDataIap = {1, 1, 1, 1, 1};
  auto root = ParseSaveText(R"({"DataUser":{"mLevel":3,"mMocs":"1=2"}})", nullptr);
  ASSERT_TRUE(root);
  user.ParseFromText((*root)["DataUser"]);
  EXPECT_EQ(user.mGold, 0);      // missing number: 0
  EXPECT_EQ(user.mLevel, 3);
  EXPECT_EQ(user.winStreak, 5);  // the one number a missing key keeps
  EXPECT_EQ(user.mDataIap, (std::array<int32_t, 5>{1, 1, 1, 1, 1}));  // missing array: kept
  EXPECT_EQ(user.mMocs, (std::array<int32_t, 4>{1, 2, 22, 30}));
}

TEST(SaveFormat, DamagedArrayCostsNothingElse) {
  engine::LogCapture log;
  DataUser user;
  // Seven pieces meet five elements: "oops" leaves element 1 at 0 and the last two are dropped.
  // The numbers before and after the array check that the damage stays inside it.
  auto root = ParseSaveText(R"({"DataUser":{"mGold":40,"mDataIap":"1=oops=1=1=1=1=1","mLevel":8}})", nullptr);
  ASSERT_TRUE(root);
  user.ParseFromText((*root)["DataUser"]);
  EXPECT_EQ(user.mGold, 40);
  EXPECT_EQ(user.mLevel, 8);
  EXPECT_EQ(user.mDataIap, (std::array<int32_t, 5>{1, 0, 1, 1, 1}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "mDataIap")) << log.Text();
}

TEST(SaveFormat, ReaderRefusesWhatIsNotAnObject) {
  // "[1,2]" and "42" are valid JSON, so good syntax is not enough: the top level must be an
  // object.
  for (const char* text : {"", "{\n\"DataUser\":{\"mGold\":1},", "[1,2]", "42", "{\"a\":}"}) {
    std::string why;
    EXPECT_FALSE(ParseSaveText(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}
