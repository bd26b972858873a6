// One game per data folder: the lock is exclusive, names its holder, and is let go when its
// holder goes — by the kernel, even when the holder is killed.
#include "data/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/harness.h"

namespace {

using data_folder::FolderLock;

TEST(FolderLock, OneHolderAtATimeNamedInTheMessageAndFreeWhenItGoes) {
  testing_support::TempDir dir;
  {
    FolderLock first = FolderLock::Take(dir.Path());
    ASSERT_TRUE(first.Held()) << first.error();
    // A second open of the file is a second holder, even in this process.
    const FolderLock second = FolderLock::Take(dir.Path());
    EXPECT_EQ(second.state(), FolderLock::State::Busy);
    EXPECT_EQ(second.holder(), long(::getpid()));
    EXPECT_NE(second.BusyText(dir.Path()).find("(process " + std::to_string(::getpid()) + ") is using the data folder " +
                                               dir.Path().string()),
              std::string::npos)
        << second.BusyText(dir.Path());
    // Moved, it is still held: the run keeps it to its end.
    FolderLock kept = std::move(first);
    EXPECT_EQ(FolderLock::Take(dir.Path()).state(), FolderLock::State::Busy);
  }
  EXPECT_TRUE(FolderLock::Take(dir.Path()).Held()) << "let go with its holder";

  const FolderLock nowhere = FolderLock::Take(dir.Path() / "missing");
  EXPECT_EQ(nowhere.state(), FolderLock::State::Unavailable);
  EXPECT_NE(nowhere.error().find("missing"), std::string::npos) << nowhere.error();
}

TEST(FolderLock, AKilledHolderLeavesTheFolderFree) {
  testing_support::TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const FolderLock lock = FolderLock::Take(dir.Path());
    const char c = lock.Held() ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    for (;;) ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  const FolderLock busy = FolderLock::Take(dir.Path());
  EXPECT_EQ(busy.state(), FolderLock::State::Busy);
  EXPECT_EQ(busy.holder(), long(child));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(FolderLock::Take(dir.Path()).Held()) << "no stale lock after a crash";
}

}  // namespace
