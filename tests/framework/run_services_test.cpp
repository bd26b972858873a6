// A run's services: what a run owns is its own, goes with it newest first, and the run that was
// current before it is current again, in whatever order runs end.
#include "device/run_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/singleton.h"
#include "support/harness.h"

namespace {

std::vector<std::string>& Ended() {
  static std::vector<std::string> ended;
  return ended;
}

struct Counter {
  int n = 0;
};
struct Early {
  ~Early() { Ended().push_back("early"); }
};
// Reaches for another object of its run while it ends.
struct Late {
  ~Late() { Ended().push_back("late, counter " + std::to_string(RunServices::Current().Own<Counter>().n)); }
};

TEST(RunServices, EachRunOwnsItsObjectsAndEndsThemNewestFirst) {
  Ended().clear();
  RunServices& outside = RunServices::Current();
  outside.Own<Counter>().n = 5;
  {
    RunServices run;
    EXPECT_EQ(&RunServices::Current(), &run);
    EXPECT_EQ(run.Own<Counter>().n, 0) << "a new run sees the outside's object";
    run.Own<Counter>().n = 2;
    EXPECT_EQ(&RunServices::Current().Own<Counter>(), &run.Own<Counter>());
    run.Own<Early>();
    run.Own<Late>();
    EXPECT_EQ(run.Owned(), 3u);
  }
  EXPECT_EQ(Ended(), (std::vector<std::string>{"late, counter 2", "early"}));
  EXPECT_EQ(&RunServices::Current(), &outside);
  EXPECT_EQ(outside.Own<Counter>().n, 5);
  outside.Own<Counter>().n = 0;
}

TEST(RunServices, ARunThatEndsBeforeALaterOneLeavesTheLaterCurrent) {
  RunServices& outside = RunServices::Current();
  auto first = std::make_unique<RunServices>();
  auto second = std::make_unique<RunServices>();
  first->Own<Counter>().n = 1;
  second->Own<Counter>().n = 2;
  {
    RunServices::Entered own(*first);
    EXPECT_EQ(RunServices::Current().Own<Counter>().n, 1);
  }
  EXPECT_EQ(RunServices::Current().Own<Counter>().n, 2);
  first.reset();
  EXPECT_EQ(RunServices::Current().Own<Counter>().n, 2);
  second.reset();
  EXPECT_EQ(&RunServices::Current(), &outside) << "the first run's end left a dangling link";
}

class Probe : public SingletonX<Probe> {
 public:
  Probe() : SingletonX<Probe>("Probe") {}
  void Awake() override { ClaimInstance(false); }
};

// A manager found through its static Instance is the one of the run asking.
TEST(RunServices, AManagersInstanceIsTheOneOfTheCurrentRun) {
  testing_support::Harness first;
  Probe* mine = first.Engine().Scenes().PersistentScene()->AddRoot<Probe>();
  first.Frames(1);
  ASSERT_EQ(Probe::Instance(), mine);
  {
    testing_support::Harness second;
    EXPECT_EQ(Probe::Instance(), nullptr) << "a later run found the earlier run's manager";
    Probe* theirs = second.Engine().Scenes().PersistentScene()->AddRoot<Probe>();
    second.Frames(1);
    EXPECT_EQ(Probe::Instance(), theirs);
  }
  EXPECT_EQ(Probe::Instance(), mine);
}

}  // namespace
