// The "Board" scene: booster keys, the dump of the whole board, the win line, and the
// stacks laid out in a row inside the camera.
#include "board_fixture.h"
#include "engine/camera.h"
#include "framework/driver_registry.h"

namespace board_test {
namespace {

using BoardSceneTest = BoardTest;

// The level gives each booster something to work on: stack 0 has a block to move and take back,
// stack 1 is a Locker, and stack 2 is Hidden with a covered block. All keys act on this one board,
// so the order of the steps matters.
TEST_F(BoardSceneTest, TheBoosterKeysUndoUnlockAndUncover) {
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[1,0]}]},
    {"tubeType":6,"layers":[{"ballIds":[]}]},
    {"tubeType":5,"layers":[{"ballIds":[1,0]}]},
    {"layers":[{"ballIds":[]}]}]})");
  // Pressed before the first move, so there is no step to take back yet.
  h.PressKey(engine::KeyF1);
  EXPECT_TRUE(log.Contains("Booster Back: nothing to do"));
  // Ids are listed bottom first, so 0 lies on top of 1; it goes to the empty stack 3, and the undo
  // must restore [1,0].
  Move(0, 3);
  h.PressKey(engine::KeyF1);
  Idle();
  EXPECT_TRUE(log.Contains("Booster Back: used"));
  EXPECT_EQ(Current(0), File({1, 0}));

  h.PressKey(engine::KeyF2);
  // The file names no capacity, so the Locker gets the default of 4 slots, with a lock on each;
  // one press opens one, 4 - 1 = 3.
  EXPECT_EQ(T(1)->lockCount, 3);
  h.PressKey(engine::KeyF3);
  EXPECT_TRUE(log.Contains("Booster Hidden: used"));
  h.RunFor(1);
  EXPECT_FALSE(T(2)->ballsInTube()[0]->IsCovered());
  // The bottom block of stack 2 was the only covered one, so a second press finds nothing left.
  h.PressKey(engine::KeyF3);
  EXPECT_TRUE(log.Contains("Booster Hidden: nothing to do"));
}

TEST_F(BoardSceneTest, TheDumpShowsTheWholeBoard) {
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":5,"layers":[{"ballIds":[1,0]},{"ballIds":[2]}]},
    {"tubeType":9,"allowedBallId":3,"mappleData":1,"layers":[{"ballIds":[]}]},
    {"tubeType":6,"maxBallCapacity":3,"layers":[]}]})");
  // The tap only lifts the top run: 0 is dumped as selected but still counted in its layer, with
  // nothing moving and no step in the history.
  Tap(0);
  const nlohmann::json board = DriverRegistry::DumpSections()["board"];
  EXPECT_EQ(board["state"], "Play");
  EXPECT_EQ(board["level"], 9);
  EXPECT_EQ(board["stage"], 0);
  EXPECT_EQ(board["moving"], false);
  EXPECT_EQ(board["history"], 0);
  EXPECT_EQ(board["selected"], nlohmann::json(File({0})));
  ASSERT_EQ(board["tubes"].size(), 3u);
  const auto& hidden = board["tubes"][0];
  EXPECT_EQ(hidden["name"], "Tube0");
  EXPECT_EQ(hidden["type"], "Hidden");
  EXPECT_EQ(hidden["capacity"], 4);
  EXPECT_EQ(hidden["layer"], 0);
  EXPECT_EQ(hidden["layers"], nlohmann::json({File({1, 0}), File({2})}));
  // One flag per block, in the same shape as the layers: the 1 lies under the 0 and is covered,
  // while the 2 is the top of its own layer.
  EXPECT_EQ(hidden["covered"], nlohmann::json({{true, false}, {false}}));
  EXPECT_EQ(hidden["complete"], false);
  EXPECT_EQ(hidden["transition"], false);
  const auto& curtain = board["tubes"][1];
  EXPECT_EQ(curtain["curtain"], true);
  EXPECT_EQ(curtain["leaves"], true);
  EXPECT_EQ(board["tubes"][2]["locks"], 3);
  EXPECT_FLOAT_EQ(float(board["tubes"][1]["x"]), T(1)->WorldPosition().x);
  EXPECT_FLOAT_EQ(float(board["tubes"][1]["y"]), T(1)->WorldPosition().y);
}

TEST_F(BoardSceneTest, EveryKindOfStackBuildsFromItsFile) {
  LoadFile("board_every_kind.json");
  const char* kinds[] = {"Normal", "Storage", "Spawner", "Reloader", "SpecialColor", "Hidden", "Locker",
                         "SpecialColorToSpawner", "SpecialColorToStorage", "Curtain", "Ice", "Normal"};
  // ASSERT, because the loop below indexes kinds by stack and would read past its end on a larger
  // board.
  ASSERT_EQ(gm->tubes.size(), std::size(kinds));
  for (size_t i = 0; i < gm->tubes.size(); ++i) EXPECT_STREQ(TubeTypeName(gm->tubes[i]->tubeType), kinds[i]);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  // Playing it: the green run onto the reloader finishes its first layer and opens the curtain.
  Move(0, 3);
  EXPECT_FALSE(T(9)->IsCurtainShown());
  EXPECT_EQ(T(3)->idLayerBall, 1);
}

TEST_F(BoardSceneTest, StacksTakeTheirLayoutAndTheCameraTakesThemIn) {
  LoadFile("board_moves.json");
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  h.RunFor(2.0);  // the camera fit widens step by step
  for (Tube* t : gm->tubes) {
    for (engine::Vec3 p : {t->GetBallPosition(0), t->GetPeakPosition()}) {
      const engine::Vec3 screen = cam->WorldToScreenPoint(p);
      EXPECT_GE(screen.x, 0);
      EXPECT_LE(screen.x, h.Engine().Screen().width);
      EXPECT_GE(screen.y, 0);
      EXPECT_LE(screen.y, h.Engine().Screen().height);
    }
  }
}

}  // namespace
}  // namespace board_test
