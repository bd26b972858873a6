// The studio's edit model on its own: edits, what they refuse, undo and redo, and the
// required colours written back in the form the game reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/level/level_file.h"
#include "screens/studio/level_edits.h"

namespace {

using studio::LevelEdits;
using studio::StudioLevel;

// Each inner list in `layers` holds one layer's ball ids from the bottom up. `{{}}` therefore
// gives one empty layer, while `{}` would give none. Leaving out `wants` leaves allowedData unset.
TubeData Stack(TubeType kind, int32_t capacity, std::vector<std::vector<int32_t>> layers, std::optional<std::string> wants = {}) {
  TubeData t;
  t.tubeType = int32_t(kind);
  t.maxBallCapacity = capacity;
  for (auto& ids : layers) t.layers.push_back({ids});
  t.allowedData = std::move(wants);
  return t;
}

// Stack 0 holds three blocks in four slots, and stack 1 is one empty layer. The tests lean on
// those counts: capacity 2 is refused for stack 0 because three blocks would not fit.
StudioLevel TwoStacks() {
  StudioLevel s;
  s.level.levelNumber = 3;
  s.level.tubes = {Stack(TubeType::Normal, 4, {{0, 1, 0}}), Stack(TubeType::Normal, 4, {{}})};
  return s;
}

// Comparing serialized text checks every written field of the level at once. Only Level() goes in,
// so equal texts say nothing about Flags().
std::string Text(const LevelEdits& e) { return SerializeLevelData(e.Level()); }

TEST(LevelEdits, UndoAndRedoWalkTheHistoryAndANewEditDropsWhatWasUndone) {
  LevelEdits e(TwoStacks());
  const std::string start = Text(e);
  ASSERT_TRUE(e.SetBlock(1, 0, 0, 5));
  const std::string one = Text(e);
  ASSERT_TRUE(e.SetKind(1, TubeType::Storage));
  ASSERT_TRUE(e.SetCapacity(0, 6));
  const std::string three = Text(e);
  // Each accepted edit raises the revision by one, starting from 0.
  EXPECT_EQ(e.Revision(), 3u);

  ASSERT_TRUE(e.Undo());
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(Text(e), one);
  ASSERT_TRUE(e.Redo());
  ASSERT_TRUE(e.Redo());
  EXPECT_EQ(Text(e), three);
  // The redo list is empty after two undos and two redos. This refused call must not raise the
  // revision either, as the sum at the end leaves it out.
  EXPECT_FALSE(e.Redo());

  ASSERT_TRUE(e.Undo());
  ASSERT_TRUE(e.SetLeaves(0, true));  // a new branch: the undone capacity is gone
  EXPECT_FALSE(e.CanRedo());
  while (e.CanUndo()) ASSERT_TRUE(e.Undo());
  // Three edits are left to undo here, SetBlock, SetKind and SetLeaves, since SetCapacity went
  // with the dropped branch.
  EXPECT_EQ(Text(e), start);
  // The sum is 12. The revision grows on undo and redo as well, so it never returns to an earlier
  // value when the level does.
  EXPECT_EQ(e.Revision(), 3u + 2 + 2 + 1 + 1 + 3);  // edits, undos and redos all count
}

TEST(LevelEdits, RefusedEditsChangeNothingAndSayWhy) {
  StudioLevel start = TwoStacks();
  start.level.tubes.push_back(Stack(TubeType::Curtain, 4, {{}}));
  // Layers, slots and colours count from 0, so slot 4 is the first one outside a capacity of 4,
  // and colour 14 the first after 0 to 13.
  const std::vector<std::pair<const char*, std::function<bool(LevelEdits&)>>> cases = {
      {"capacity 0", [](LevelEdits& e) { return e.SetCapacity(0, 0); }},
      {"capacity 17", [](LevelEdits& e) { return e.SetCapacity(1, 17); }},
      {"capacity under the blocks held", [](LevelEdits& e) { return e.SetCapacity(0, 2); }},
      {"a stack that is not there", [](LevelEdits& e) { return e.SetKind(7, TubeType::Ice); }},
      {"a layer that is not there", [](LevelEdits& e) { return e.SetBlock(0, 1, 0, 2); }},
      {"a slot beyond the capacity", [](LevelEdits& e) { return e.SetBlock(1, 0, 4, 2); }},
      {"erasing an empty slot", [](LevelEdits& e) { return e.SetBlock(1, 0, 0, -1); }},
      {"a colour beyond the fourteen", [](LevelEdits& e) { return e.SetBlock(1, 0, 0, 14); }},
      {"the last layer of a stack", [](LevelEdits& e) { return e.RemoveLayer(1, 0); }},
      {"a curtain on a Normal stack", [](LevelEdits& e) { return e.SetCurtainColor(0, 3); }},
      {"a required colour on a Normal stack", [](LevelEdits& e) { return e.SetRequiredColor(0, 0, 3); }},
      {"an edit that changes nothing", [](LevelEdits& e) { return e.SetLeaves(0, false); }},
      {"level number 0", [](LevelEdits& e) { return e.SetLevelNumber(0); }},
  };
  for (const auto& [name, edit] : cases) {
    // A fresh model for each case ties revision 0 and the empty undo history to that one refused
    // edit.
    LevelEdits e(start);
    const std::string before = Text(e);
    EXPECT_FALSE(edit(e)) << name;
    EXPECT_FALSE(e.LastRefusal().empty()) << name;
    EXPECT_EQ(Text(e), before) << name;
    EXPECT_EQ(e.Revision(), 0u) << name;
    EXPECT_FALSE(e.CanUndo()) << name;
  }

  // A level keeps at least one stack, just as a stack keeps at least one layer.
  LevelEdits one(StudioLevel{LevelData{1, {Stack(TubeType::Normal, 4, {{}})}}, {}});
  EXPECT_FALSE(one.RemoveStack(0));
  // Starts with three stacks and fills up to kMaxLevelTubes, so the next AddStack is the first
  // over the limit.
  LevelEdits full(start);
  while (full.Level().tubes.size() < size_t(kMaxLevelTubes)) ASSERT_TRUE(full.AddStack(0, TubeType::Normal, 4));
  EXPECT_FALSE(full.AddStack(0, TubeType::Normal, 4));
}

TEST(LevelEdits, BlocksStandOnEachOtherAndStacksGoWhereAsked) {
  LevelEdits e(TwoStacks());
  ASSERT_TRUE(e.SetBlock(1, 0, 3, 7));  // slot 4 of an empty stack: the block lands at the bottom
  // Slot 2 is also above the top, as only slot 0 is filled, so 8 lands in slot 1 on the 7.
  ASSERT_TRUE(e.SetBlock(1, 0, 2, 8));
  EXPECT_EQ(e.Level().tubes[1].layers[0].ballIds, (std::vector<int32_t>{7, 8}));
  ASSERT_TRUE(e.SetBlock(0, 0, 1, -1));  // the block above falls into the gap
  EXPECT_EQ(e.Level().tubes[0].layers[0].ballIds, (std::vector<int32_t>{0, 0}));
  // An occupied slot is overwritten, not pushed up: {0, 0} becomes {9, 0}.
  ASSERT_TRUE(e.SetBlock(0, 0, 0, 9));
  EXPECT_EQ(e.Level().tubes[0].layers[0].ballIds, (std::vector<int32_t>{9, 0}));

  // The new stack goes in after the given index, so it becomes stack 1 and the old stack 1 moves
  // to 2.
  ASSERT_TRUE(e.AddStack(0, TubeType::Spawner, 5));
  ASSERT_EQ(e.Level().tubes.size(), 3u);
  EXPECT_EQ(e.Level().tubes[1].Type(), TubeType::Spawner);
  EXPECT_EQ(e.Level().tubes[1].maxBallCapacity, 5);
  ASSERT_EQ(e.Level().tubes[1].layers.size(), 1u);  // one empty layer, so the file reads
  // Later stacks move down by one, which brings the Spawner to index 0.
  ASSERT_TRUE(e.RemoveStack(0));
  EXPECT_EQ(e.Level().tubes[0].Type(), TubeType::Spawner);
}

TEST(LevelEdits, RequiredColoursAreWrittenInTheFormTheGameReads) {
  // `wants` and `after` are the raw allowedData text, with nullopt for no field. `colours` is what
  // RequiredColors reads from it, one entry per layer, with -1 for none.
  struct Case {
    const char* name;
    TubeType kind;
    std::optional<std::string> wants;
    int layers;
    std::function<bool(LevelEdits&)> edit;
    std::optional<std::string> after;
    std::vector<int32_t> colours;
  };
  // The same text reads differently by kind. "2" on a two-layer SpecialColor means 2 for both
  // layers, so changing to SpecialColorToSpawner must write "2,2". On SpecialColorToStorage, "6"
  // covers the first layer only, so clearing that one leaves nothing to write.
  const std::vector<Case> cases = {
      {"one entry stands for every layer", TubeType::SpecialColor, "3", 3,
       [](LevelEdits& e) { return e.SetRequiredColor(0, 1, 5); }, "3,5,3", {3, 5, 3}},
      {"every layer alike goes back to one entry", TubeType::SpecialColor, "3,5,3", 3,
       [](LevelEdits& e) { return e.SetRequiredColor(0, 1, 3); }, "3", {3, 3, 3}},
      {"per layer kinds keep the list, no colour trailing", TubeType::SpecialColorToSpawner, "3,-1", 3,
       [](LevelEdits& e) { return e.SetRequiredColor(0, 2, 4); }, "3,-1,4", {3, -1, 4}},
      {"clearing the last colour clears the field", TubeType::SpecialColorToStorage, "6", 2,
       [](LevelEdits& e) { return e.SetRequiredColor(0, 0, -1); }, std::nullopt, {-1, -1}},
      {"a layer put in between has no colour", TubeType::SpecialColorToSpawner, "3,4", 2,
       [](LevelEdits& e) { return e.AddLayer(0, 0); }, "3,-1,4", {3, -1, 4}},
      {"a new layer of a one-colour stack wants none", TubeType::SpecialColor, "3", 1,
       [](LevelEdits& e) { return e.AddLayer(0, 0); }, "3,-1", {3, -1}},
      {"a layer taken out takes its colour", TubeType::SpecialColor, "3,5,6", 3,
       [](LevelEdits& e) { return e.RemoveLayer(0, 1); }, "3,6", {3, 6}},
      {"a new kind keeps what each layer showed", TubeType::SpecialColor, "2", 2,
       [](LevelEdits& e) { return e.SetKind(0, TubeType::SpecialColorToSpawner); }, "2,2", {2, 2}},
      {"a kind without colours drops them", TubeType::SpecialColor, "2", 2,
       [](LevelEdits& e) { return e.SetKind(0, TubeType::Reloader); }, std::nullopt, {-1, -1}},
  };
  for (const Case& c : cases) {
    StudioLevel start;
    start.level.levelNumber = 9;
    // The layers are all empty, so only their number and the required colours matter.
    start.level.tubes = {Stack(c.kind, 4, std::vector<std::vector<int32_t>>(size_t(c.layers)), c.wants)};
    LevelEdits e(start);
    ASSERT_TRUE(c.edit(e)) << c.name << ": " << e.LastRefusal();
    EXPECT_EQ(e.Level().tubes[0].allowedData, c.after) << c.name;
    EXPECT_EQ(studio::RequiredColors(e.Level().tubes[0]), c.colours) << c.name;
    std::vector<std::string> problems;
    // The edited level must also pass the level check, not just hold the expected text.
    EXPECT_TRUE(CheckLevelData(e.Level(), &problems)) << c.name << ": " << (problems.empty() ? "" : problems[0]);
  }
}

TEST(LevelEdits, ABoardBuiltByEditsIsALevelFileThatReadsBackTheSame) {
  LevelEdits e(StudioLevel{LevelData{1, {Stack(TubeType::Normal, 4, {{}})}}, {}});
  ASSERT_TRUE(e.SetLevelNumber(42));
  ASSERT_TRUE(e.AddStack(0, TubeType::Curtain, 3));
  ASSERT_TRUE(e.SetCurtainColor(1, 11));
  // The layer goes in after layer 0, so the next line can fill it as layer 1.
  ASSERT_TRUE(e.AddLayer(1, 0));
  ASSERT_TRUE(e.SetBlock(1, 1, 0, 13));
  ASSERT_TRUE(e.SetLeaves(0, true));
  // Adding after stack 1 puts the Locker at index 2 and leaves the curtain at 1, where it is
  // looked up below.
  ASSERT_TRUE(e.AddStack(1, TubeType::Locker, 2));
  ASSERT_TRUE(e.SetFlags({true, false}));
  std::string error;
  const std::optional<LevelData> back = LevelFromFileText(Text(e), &error);
  ASSERT_TRUE(back) << error;
  // Writing the level read back must give the same text, so no written field is lost or changed on
  // the way.
  EXPECT_EQ(SerializeLevelData(*back), Text(e));
  EXPECT_EQ(back->levelNumber, 42);
  EXPECT_EQ(back->tubes[1].allowedBallId, 11);
  // SetLeaves(0, true) is stored in the level as mappleData 1.
  EXPECT_EQ(back->tubes[0].mappleData, 1);
  // The flags are asked of the edit model, as `back` holds only the LevelData.
  EXPECT_TRUE(e.Flags().hard);
}

}  // namespace
