// The start of a run against a real file host on the loopback: the days of return, the
// config fetch and what its answer (or its failure) does to the level data and the version
// keys. Each failure leaves the installed levels as they were and writes nothing outside the
// data folder.
#include "online/online_fixture.h"

#include "board/kest_data_utils.h"
#include "engine/log.h"

namespace online_test {
namespace {

// LINK stands in for the archive's address, because the host's port is known only once it has
// started. Version 7 is one above the built-in 6, so this config asks for a download.
constexpr const char* kNewData = R"({"minver":100,"verdata":7,"minverdata":100,"numlevel":360,"link":"LINK"})";

// Takes the template by value and swaps its first LINK for the address; the lower-case "link" key
// doesn't match. A template without LINK makes replace throw, as find then returns npos.
std::string WithLink(std::string config, const std::string& link) {
  config.replace(config.find("LINK"), 4, link);
  return config;
}

class RemoteConfigTest : public OnlineFixture {
 protected:
  std::string Level1Now() const { return Kest_DataUtils::GetDataClientByFolder("Levels/Level_1", false); }
  // Flattens the recorded calls to "name=value" in call order, so a test can look for a pair
  // without depending on its position.
  std::vector<std::string> UserProperties() const {
    std::vector<std::string> out;
    for (const auto& c : helper.CallsTo("setFirUserProperty")) out.push_back(c.args.at(0) + "=" + c.args.at(1));
    return out;
  }
};

TEST_F(RemoteConfigTest, FirstStartCountsDayZeroFetchesTheConfigAndKeepsTheBuiltInLevelsWhenTheyAreCurrent) {
  StartHost();
  // The raw string stops inside the link's value; the last piece closes the quote and the brace.
  // No handler serves /x.zip, but a request for it would still be logged and so show up in
  // Paths().
  ServeConfig(R"({"minver":100,"verdata":6,"minverdata":100,"numlevel":350,"link":")" + host.Url("/x.zip") + "\"}");
  // Read before the game starts, so the later comparison has a baseline that no download can have
  // touched.
  const std::string builtIn = Level1Now();
  StartGame();
  EXPECT_EQ(app->mDayReturn, 0);
  // The stored day is a midnight in epoch seconds, kept as text: 1732579200 is exactly 20053 *
  // 86400.
  EXPECT_EQ(engine::Prefs::Get().GetString(Config::KEY_TIME_START_DAY), "1732579200");
  const auto props = UserProperties();
  for (const char* p : {"active_day=0", "current_level=0", "balance_heart=5", "balance_booster_key=0", "ver_data=6"})
    EXPECT_NE(std::find(props.begin(), props.end(), p), props.end()) << p;
  EXPECT_EQ(app->mSttConfig, 0) << "the fetch waits 2 s first";

  ASSERT_TRUE(RunUntilConfigDone());
  EXPECT_EQ(host.Paths(), std::vector<std::string>{kConfigPath}) << "6 is not newer than the built-in 6";
  EXPECT_EQ(VerFile(), 0);
  EXPECT_EQ(Level1Now(), builtIn);
  EXPECT_EQ(engine::Prefs::Get().GetInt(Config::KEY_RUN_FIRST), 1);
}

TEST_F(RemoteConfigTest, DaysOfReturnCountDistinctDaysNotDaysPassed) {
  StartGame();  // no remote config set: says so once and is done
  EXPECT_EQ(app->mDayReturn, 0);
  EXPECT_EQ(app->mSttConfig, 3);
  // Drops the first start's calls, so the count below covers the second start alone.
  helper.ClearCalls();
  RestartGame();
  EXPECT_EQ(app->mDayReturn, 0) << "a second start on the same day changes nothing";
  EXPECT_EQ(helper.CallsTo("setFirUserProperty").size(), 1u) << "only ver_data, the data being older";
  // The clock moves before the restart because the day is counted as the game starts. Two days
  // pass but only one further day is played, so the expected count is 1, not 2.
  harness.Engine().SetClockOrigin(1732579200 + 2 * 86400, 0);  // two days later
  RestartGame();
  EXPECT_EQ(app->mDayReturn, 1);
  EXPECT_EQ(engine::Prefs::Get().GetInt(Config::KEY_DAY_RETURN), 1);
}

TEST_F(RemoteConfigTest, ANewerArchiveIsUnpackedAndUsedFromTheNextLevelLoadAndASecondStartFetchesNothing) {
  StartHost();
  ServeConfig(WithLink(kNewData, host.Url("/TindleSort/DataMap/7.zip")));
  ServeArchive("7.zip", ZipBytes(LevelArchive()));
  engine::LogCapture log;
  StartGame();
  ASSERT_TRUE(RunUntilConfigDone()) << log.Text();
  EXPECT_EQ(VerFile(), 7);
  EXPECT_EQ(MaxLevel(), 360);
  EXPECT_EQ(Level1Now(), DownloadedLevel(1));
  EXPECT_TRUE(log.Contains("ProcessNewData" + host.Url("/TindleSort/DataMap/7.zip")));
  EXPECT_TRUE(log.Contains("Unzip Data"));
  EXPECT_EQ(Kest_DataUtils::GetDataClientByFolder("Levels/Level_2", false),
            Kest_DataUtils::GetDataClientByResources("Levels/Level_2"))
      << "a level missing from the archive still loads from the built-in files";
  // Without this the equality above would also hold if both loads came back empty.
  EXPECT_FALSE(Kest_DataUtils::GetDataClientByResources("Levels/Level_2").empty());
  EXPECT_EQ(LevelFolderFiles(),
            (std::vector<std::string>{"datagame/Levels", "datagame/Levels/Level_1.json"}));

  // The version key survives the restart, so the config is asked for again (two requests in all)
  // while the archive stays at one.
  RestartGame();
  ASSERT_TRUE(RunUntilConfigDone());
  EXPECT_EQ(host.Count("/TindleSort/DataMap/7.zip"), 1) << "7 is not below 7";
  EXPECT_EQ(host.Count(kConfigPath), 2);
  EXPECT_TRUE(OutsideDataFolder().empty());
}

TEST_F(RemoteConfigTest, TheABOverridePicksItsArchiveFromTheArchiveFolder) {
  StartHost();
  ServeConfig(WithLink(kNewData, host.Url("/elsewhere/7.zip")));
  ServeArchive("9.zip", ZipBytes(LevelArchive()));
  StartGame();
  // Arrives while the fetch is still in its opening wait, so it is in place before the config's
  // answer. The first number picks 9.zip and becomes the stored version; the third, 400, replaces
  // the config's numlevel of 360.
  app->nativeOnDataAB("9,100,400");
  ASSERT_TRUE(RunUntilConfigDone());
  EXPECT_EQ(host.Count("/TindleSort/DataMap/9.zip"), 1);
  EXPECT_EQ(host.Count("/elsewhere/7.zip"), 0);
  EXPECT_EQ(VerFile(), 9);
  EXPECT_EQ(MaxLevel(), 400);
}

// Configs that end the run's online work before any archive is fetched.
TEST_F(RemoteConfigTest, AConfigThatStopsEarlyFetchesNoArchive) {
  struct Case {
    const char* config;
    const char* why;
  };
  const Case cases[] = {
      {R"({"minver":104,"verdata":7,"minverdata":100,"link":"LINK"})", "the game is too old for the config"},
      {R"({"minver":100,"verdata":7,"minverdata":104,"link":"LINK"})", "the game is too old for the data"},
      {R"({"verdata":5,"link":"LINK"})", "older than the built-in data"},
  };
  StartHost();
  std::string current;
  std::mutex m;
  // Registered once and reading `current` by reference, since httplib uses the first handler that
  // matches and a second one for this path would never run. It runs on a server thread, hence the
  // lock shared with the loop.
  host.Server().Get(kConfigPath, [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(m);
    res.set_content(current, "application/json");
  });
  ServeArchive("7.zip", ZipBytes(LevelArchive()));
  for (const Case& c : cases) {
    {
      std::lock_guard lock(m);
      current = WithLink(c.config, host.Url("/TindleSort/DataMap/7.zip"));
    }
    if (app) RestartGame(); else StartGame();
    ASSERT_TRUE(RunUntilConfigDone()) << c.why;
  }
  EXPECT_EQ(host.Count("/TindleSort/DataMap/7.zip"), 0);
  // One config request per case shows that each run got its answer and stopped because of what it
  // said.
  EXPECT_EQ(host.Count(kConfigPath), 3);
  EXPECT_EQ(VerFile(), 0);
  EXPECT_TRUE(LevelFolderFiles().empty());
}

TEST_F(RemoteConfigTest, ABodyThatIsNotJsonStopsTheParseAndTheStateStaysAtOne) {
  StartHost();
  ServeConfig("<html>maintenance</html>");
  engine::LogCapture log;
  StartGame();
  // Waits for the log line, not for state 3, which this run never reaches. The extra frames then
  // give the state a chance to move on.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("not a JSON object"); }, 5)) << log.Text();
  harness.Frames(5);
  EXPECT_EQ(app->mSttConfig, 1);
  EXPECT_EQ(host.Paths().size(), 1u);
}

// Fetches that fail: the run's online work ends (state 3) and the levels stay as installed.
TEST_F(RemoteConfigTest, FailedFetchesEndTheOnlineWorkAndLeaveTheLevels) {
  struct Case {
    const char* path;
    const char* why;
  };
  // /missing.dat has no handler, which gives the 404; the empty path selects the address of the
  // stopped host.
  const Case cases[] = {
      {"/missing.dat", "404"},
      {"/error.dat", "500"},
      {"/empty.dat", "a response without a body"},
      {"/short.dat", "a body cut short"},
      {"", "a host that is not running"},
  };
  StartHost();
  // Started only to be given a free port, then stopped, so its address is well formed but nothing
  // listens there.
  LoopbackHost stopped;
  stopped.Start();
  const std::string refused = stopped.Url("/TindleSort/ConfigGameAnd.dat");
  stopped.Stop();
  // The body is valid JSON with a newer version, so only the status marks this answer as a
  // failure.
  host.Server().Get("/error.dat", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(R"({"verdata":9})", "application/json");
  });
  host.Server().Get("/empty.dat", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
  host.Server().Get("/short.dat", [](const httplib::Request&, httplib::Response& res) {
    // Promises 1000 bytes and sends the 11 of {"verdata": before giving up.
    res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("{\"verdata\":", 11);
      return false;  // the connection closes with 989 bytes missing
    });
  });
  for (const Case& c : cases) {
    Config::Settings().API_DATA_AR = *c.path ? host.Url(c.path) : refused;
    if (app) RestartGame(); else StartGame();
    // Five seconds is well under the game's 15 s transfer limit, so each failure has to be noticed
    // by itself and not by running out of time.
    ASSERT_TRUE(RunUntilConfigDone(5)) << c.why;
    EXPECT_EQ(VerFile(), 0) << c.why;
  }
  EXPECT_TRUE(LevelFolderFiles().empty());
}

TEST_F(RemoteConfigTest, WithoutNetworkTheFetchWaitsInTwoSecondStepsUntilItReturns) {
  StartHost();
  ServeConfig(R"({"verdata":6})");
  // Set before the start so that the first check already finds no network. The checks up to the
  // reset are EXPECTs, which don't leave the test, so the override is lifted even when one fails.
  engine::Web::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  StartGame();
  // Eleven virtual seconds span five of the two-second steps, with the state still 0 and nothing
  // asked of the host.
  harness.RunFor(11);
  EXPECT_EQ(app->mSttConfig, 0);
  EXPECT_TRUE(host.Paths().empty());
  engine::Web::SetReachabilityOverride(std::nullopt);
  ASSERT_TRUE(RunUntilConfigDone());
  EXPECT_EQ(host.Count(kConfigPath), 1);
}

// The transfer limit is the whole fetch's: a host that never answers, and one that trickles
// bytes for ever, both fail once it has passed. The game's limit is 15 s; these runs shorten
// it to kShortLimit, which the loopback needs far less than, so as not to wait 15 s each.
constexpr double kShortLimit = 1.0;

TEST_F(RemoteConfigTest, AConfigHostThatNeverAnswersFailsWhenTheTransferLimitHasPassed) {
  StartHost();
  host.Server().Get(kConfigPath, [this](const httplib::Request&, httplib::Response& res) {
    // Holds the answer far beyond the shortened limit. The fixture's destructor releases it, so
    // stopping the host needn't sit out the 40 s.
    host.WaitForRelease(std::chrono::seconds(40));
    res.set_content(R"({"verdata":9})", "application/json");
  });
  StartGame();
  EXPECT_EQ(app->fetchTimeoutSeconds, 15) << "the limit of a player's game";
  // Setting it after the start still works, because the request goes out only after the opening
  // wait.
  app->fetchTimeoutSeconds = kShortLimit;
  // State 1 means the config request is under way, so timing from here leaves the opening wait
  // out.
  ASSERT_TRUE(RunUntil([this] { return app->mSttConfig == 1; }, 3));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunUntilConfigDone(kShortLimit + 1.5));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  // The clock is read slightly after the request began, so the measured time may fall a little
  // short of the limit; 0.1 s allows for that.
  EXPECT_GE(took, kShortLimit - 0.1);
  EXPECT_EQ(VerFile(), 0);
}

TEST_F(RemoteConfigTest, AnArchiveThatTricklesForEverFailsWhenTheTransferLimitHasPassedAndWritesNothing) {
  StartHost();
  ServeConfig(WithLink(kNewData, host.Url("/TindleSort/DataMap/7.zip")));
  const std::string archive = ZipBytes(LevelArchive());
  host.Server().Get("/TindleSort/DataMap/7.zip", [this, archive](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/zip", [this, archive](size_t offset, httplib::DataSink& sink) {
      // The wait doubles as the pause between bytes: 200 ms each, so about five bytes within the 1
      // s limit. The connection is never quiet for long, so only a limit on the whole transfer can
      // end it. A release returns true and ends the body.
      if (host.WaitForRelease(std::chrono::milliseconds(200))) return false;
      // One byte at a time, starting over, so the body never ends.
      return sink.write(&archive[offset % archive.size()], 1);
    });
  });
  StartGame();
  app->fetchTimeoutSeconds = kShortLimit;
  // State 2 is the archive fetch; the config before it was answered normally, under the same
  // limit.
  ASSERT_TRUE(RunUntil([this] { return app->mSttConfig == 2; }, 5));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunUntilConfigDone(kShortLimit + 1.5));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  EXPECT_GE(took, kShortLimit - 0.1) << "bytes kept coming until the limit";
  EXPECT_EQ(VerFile(), 0);
  EXPECT_TRUE(LevelFolderFiles().empty());
}

}  // namespace
}  // namespace online_test
