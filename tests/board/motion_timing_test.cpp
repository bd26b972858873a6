// The player's motion settings as the board shows them: one move, its undo and the finished
// stack's bow at each game speed and under reduce motion, read from the state dump's timing.
#include "board/board_dump.h"
#include "board_fixture.h"
#include "engine/particles.h"
#include "engine/time.h"
#include "framework/motion_settings.h"

namespace board_test {
namespace {

// Two blocks of colour 0 go from stack 0 onto stack 1 and finish it; stack 2 keeps the
// board from being won.
constexpr const char* kBoard = R"({"levelNumber":9,"tubes":[
  {"layers":[{"ballIds":[1,0,0]}]},
  {"layers":[{"ballIds":[0,0]}]},
  {"layers":[{"ballIds":[1,1,1]}]}]})";

struct Setting {
  const char* what;
  bool reduce;
  int percent;
};

struct Shown {
  nlohmann::json move, undo;
  double bow = 0;        // seconds the finished stack took to bow out and restore
  int64_t particles = 0;  // effects played by the move and its bow
};

// Runs the clock until nothing on the board moves.
void Idle(testing_support::Harness& h, GameManager& gm) {
  auto busy = [&gm] {
    if (gm.isMoving) return true;
    for (Tube* t : gm.tubes) {
      if (t->isTransitionLayering || t->isBackingLayer) return true;
      for (const Ball* b : t->ballsInTube())
        if (b && b->IsFlying()) return true;
    }
    return false;
  };
  for (int f = 0; f < 600 && busy(); ++f) h.Frames(1);
  EXPECT_FALSE(busy()) << "the board never came to rest";
  h.Frames(2);  // the timing hears of the last landing on the next routine step
}

// The move, its undo and the bow under setting `s`, on a run of its own.
Shown Play(const Setting& s) {
  testing_support::Harness h;
  MotionSettings::Install();
  MotionSettings::SetReduceMotion(s.reduce);
  MotionSettings::SetSpeedPercent(s.percent);
  auto level = ParseLevelData(kBoard, nullptr);
  EXPECT_TRUE(level);
  if (!level) return {};
  RegisterBoardScene(h.Engine().Scenes(), *level);
  h.LoadScene("Board");
  GameManager& gm = *GameManager::Instance;
  Tube* from = gm.tubes.at(0);
  Tube* to = gm.tubes.at(1);
  Shown out;
  const int64_t before = engine::ParticleBurst::PlaysStarted();
  gm.TapTube(from);
  h.Frames(1);
  gm.TapTube(to);
  h.Frames(1);
  for (int f = 0; f < 60 && !to->isTransitionLayering; ++f) h.Frames(1);
  EXPECT_TRUE(to->isTransitionLayering) << "the move finished stack 1";
  const double bowStart = engine::Time::time();
  while (to->isTransitionLayering && engine::Time::time() - bowStart < 5) h.Frames(1);
  out.bow = engine::Time::time() - bowStart;
  Idle(h, gm);
  out.particles = engine::ParticleBurst::PlaysStarted() - before;
  out.move = DumpBoard(gm)["timing"];
  EXPECT_TRUE(gm.UndoLastMove());
  Idle(h, gm);
  out.undo = DumpBoard(gm)["timing"];
  return out;
}

class MotionTimingTest : public BoardTest {};

double Num(const nlohmann::json& j, const char* key) { return j.at(key).get<double>(); }

TEST_F(MotionTimingTest, GameSpeedDividesEveryBoardMotionAndReduceMotionSlidesOnce) {
  const double frame = testing_support::Harness::kStep;
  const Setting settings[] = {{"1x", false, 100},   {"1.5x", false, 150}, {"2x", false, 200},
                              {"reduce", true, 100}, {"reduce 2x", true, 200}};
  std::vector<Shown> shown;
  for (const Setting& s : settings) shown.push_back(Play(s));
  const Shown& normal = shown[0];
  ASSERT_EQ(normal.move.at("flightLegs"), 3);
  EXPECT_NEAR(Num(normal.move, "betweenBlocks"), 0.05, 1e-6);
  ASSERT_GT(Num(normal.move, "flight"), 0.1);
  EXPECT_EQ(normal.move.at("shakes"), 2) << "both lifted blocks shook";
  EXPECT_GT(normal.particles, 0) << "the finished stack sparkles";

  for (size_t i = 1; i <= 2; ++i) {
    SCOPED_TRACE(settings[i].what);
    const double speed = settings[i].percent / 100.0;
    for (nlohmann::json Shown::*part : {&Shown::move, &Shown::undo}) {
      const nlohmann::json& t = shown[i].*part;
      const nlohmann::json& base = normal.*part;
      EXPECT_EQ(t.at("speed"), speed);
      EXPECT_EQ(t.at("flightLegs"), 3);
      EXPECT_NEAR(Num(t, "betweenBlocks"), 0.05 / speed, 1e-3);
      EXPECT_NEAR(Num(t, "flight"), Num(base, "flight") / speed, 2e-3);
      EXPECT_NEAR(Num(t, "settle"), Num(base, "settle") / speed, 2 * frame);
    }
    EXPECT_NEAR(shown[i].bow, normal.bow / speed, 3 * frame);
  }

  for (size_t i = 3; i <= 4; ++i) {
    SCOPED_TRACE(settings[i].what);
    const Shown& calm = shown[i];
    const double speed = settings[i].percent / 100.0;
    for (nlohmann::json Shown::*part : {&Shown::move, &Shown::undo}) {
      const nlohmann::json& t = calm.*part;
      EXPECT_EQ(t.at("reduceMotion"), true);
      EXPECT_EQ(t.at("flightLegs"), 1);
      EXPECT_NEAR(Num(t, "flight"), MotionSettings::kSlideSeconds / speed, 1e-3);
      // The second block leaves one pause after the first and slides as long.
      EXPECT_NEAR(Num(t, "settle"), (0.05 + MotionSettings::kSlideSeconds) / speed, 2 * frame);
    }
    EXPECT_EQ(calm.move.at("shakes"), 0);
    EXPECT_EQ(calm.particles, 0);
  }
  EXPECT_LT(Num(shown[3].move, "settle"), Num(normal.move, "settle"));
  EXPECT_NEAR(Num(shown[4].move, "settle"), Num(shown[3].move, "settle") / 2, 2 * frame)
      << "2x under reduce motion still halves the slide";
}

TEST_F(MotionTimingTest, UnderReduceMotionTheBowLeavesTheBlocksTheirSize) {
  MotionSettings::SetReduceMotion(true);
  Load(kBoard);
  Tap(0);
  Tap(1);
  for (int f = 0; f < 60 && !T(1)->isTransitionLayering; ++f) h.Frames(1);
  ASSERT_TRUE(T(1)->isTransitionLayering);
  while (T(1)->isTransitionLayering) {
    for (const Ball* b : T(1)->ballsInTube()) ASSERT_FLOAT_EQ(b->LocalScale().x, 1.f) << "no squash";
    h.Frames(1);
  }
}

}  // namespace
}  // namespace board_test
