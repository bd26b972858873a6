// The log: levels, the release switch, captures and lines from many threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

using namespace engine;

// Writes through the static Log calls and reads the lines back from LogCapture objects, which
// record from their creation until they are destroyed. The switches set through Log are shared by
// the whole process, so a test that turns one off turns it on again before making its checks.
TEST(LogCapture, RecordsEveryLevelAndFormatsLikeStderr) {
  LogCapture cap;
  Log::Info("Load File Data...");
  Log::Warning("No File Data");
  Log::Error("Unzip Data failed");

  ASSERT_EQ(cap.Lines().size(), 3u);
  EXPECT_TRUE(cap.Contains(LogLevel::Info, "Load File"));
  EXPECT_FALSE(cap.Contains(LogLevel::Error, "Load File"));
  EXPECT_EQ(cap.Count("Data"), 3);
  // Info lines carry no prefix, while the other two levels do.
  EXPECT_EQ(cap.Text(), "Load File Data...\nWARNING: No File Data\nERROR: Unzip Data failed\n");
  cap.Clear();
  EXPECT_FALSE(cap.Contains("Data"));
}

TEST(LogCapture, DisabledLogKeepsWarningsAndErrors) {
  LogCapture cap;
  Log::SetEnabled(false);
  Log::Info("init lang: 1");
  Log::Warning("w");
  Log::Error("e");
  Log::SetEnabled(true);
  Log::Info("after");

  EXPECT_FALSE(cap.Contains("init lang"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "w"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "e"));
  EXPECT_TRUE(cap.Contains("after"));
}

TEST(LogCapture, StopsRecordingWhenDestroyedWhileAnOuterOneGoesOn) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Info("both");
    EXPECT_TRUE(inner.Contains("both"));
  }
  Log::Info("outer only");
  EXPECT_EQ(outer.Count("both"), 1);
  EXPECT_TRUE(outer.Contains("outer only"));
}

TEST(LogCapture, LinesFromManyThreadsArriveWhole) {
  LogCapture cap;
  // Keeps 4000 lines off the terminal; the capture still receives them.
  Log::SetStderrEnabled(false);
  constexpr int kThreads = 8, kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  Log::SetStderrEnabled(true);

  auto lines = cap.Lines();
  ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
  // Holds the line number expected next from each thread. Threads may interleave freely, but
  // within one thread no line may be lost, repeated or moved.
  std::vector<int> next(kThreads, 0);
  for (const LogLine& l : lines) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(l.text.c_str(), "thread %d line %d", &t, &i), 2) << l.text;
    // Checked with ASSERT because t is used as an index into next just below.
    ASSERT_TRUE(t >= 0 && t < kThreads) << l.text;
    EXPECT_EQ(i, next[t]++) << "lines of one thread arrive in order";
  }
}
