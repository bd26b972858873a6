// Playing from the keyboard: each stack's key, the label under it and the tap it makes on
// every built-in board shape; the focus ring's moves; when the labels show.
#include "screens/game/keyboard_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "board/ball.h"
#include "board/board_scene.h"
#include "board/game_manager.h"
#include "board/level/level_data.h"
#include "board/tube.h"
#include "data/play_options.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "board/model/shape_tables.h"
#include "board/model/tube_layout_choice.h"
#include "support/harness.h"

namespace {

using keyboard_play::Direction;
using keyboard_play::KeyOfStack;
using keyboard_play::StackOfKey;

TEST(StackKeys, EachStackHasItsOwnKeyAndNoBoosterOrModifiedKeyIsAStack) {
  std::set<int> seen;
  for (int i = 0; i < keyboard_play::kMaxKeyedStacks; ++i) {
    const int key = KeyOfStack(i);
    ASSERT_NE(key, 0) << "stack " << i;
    EXPECT_TRUE(seen.insert(key).second) << "two stacks share " << char(key);
    EXPECT_EQ(StackOfKey(key), i);
  }
  const std::pair<int, const char*> kCaptions[] = {{0, "1"}, {8, "9"}, {9, "0"}, {10, "Q"}, {19, "P"}, {20, "A"}, {25, "H"}};
  for (auto [index, caption] : kCaptions) EXPECT_EQ(keyboard_play::KeyCaption(index), caption);
  EXPECT_EQ(KeyOfStack(26), 0);
  EXPECT_EQ(keyboard_play::KeyCaption(26), "");
  // The boosters' keys, the focus keys and anything pressed with Ctrl or Shift are no stack's.
  for (int key : {int(engine::KeyF1), int(engine::KeyF2), int(engine::KeyF3), engine::KeyCtrl | 'z',
                  int(engine::KeyBackspace), engine::KeyShift | 't', engine::KeyShift | 'r', engine::KeyCtrl | '1',
                  int(engine::KeyReturn), int(engine::KeySpace), int(engine::KeyTab), int(engine::KeyEscape), int('z'), int('b')})
    EXPECT_EQ(StackOfKey(key), -1) << key;
}

TEST(FocusMoves, AlongRowsOnPastTheirEndsAndToTheNearestStackOfTheNextRow) {
  // Three stacks above, two below and between them; the top row a little uneven.
  const std::vector<engine::Vec3> feet = {{-2, 5, 0}, {0, 5.3f, 0}, {2, 5, 0}, {-1, 0, 0}, {1.2f, 0, 0}};
  const auto rows = keyboard_play::Rows(feet, 0.6f);
  ASSERT_EQ(rows, (std::vector<std::vector<int>>{{0, 1, 2}, {3, 4}}));
  const struct {
    int from;
    Direction d;
    int to;
  } kCases[] = {
      {0, Direction::Right, 1}, {1, Direction::Left, 0},  {2, Direction::Right, 3}, {3, Direction::Left, 2},
      {4, Direction::Right, 4}, {0, Direction::Left, 0},  {0, Direction::Down, 3},  {2, Direction::Down, 4},
      {1, Direction::Down, 3},  {4, Direction::Up, 2},    {3, Direction::Up, 0},    {0, Direction::Up, 0},
      {3, Direction::Down, 3},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(keyboard_play::MoveFocus(rows, feet, c.from, c.d), c.to) << "from " << c.from << " direction " << int(c.d);
  // A board in one row of stacks standing at the same height.
  const std::vector<engine::Vec3> row = {{3, 0, 0}, {-3, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(keyboard_play::Rows(row, 0.6f), (std::vector<std::vector<int>>{{1, 2, 0}}));
}

// ---- On real boards ------------------------------------------------------------------------

struct Rect {
  engine::Vec2 centre, size;
  float Bottom() const { return centre.y - size.y / 2; }
  bool Contains(engine::Vec2 p) const {
    return std::fabs(p.x - centre.x) <= size.x / 2 && std::fabs(p.y - centre.y) <= size.y / 2;
  }
};

Rect TouchBox(const Tube& t) {
  const engine::Vec3 s = t.box2d->WorldScale();
  const engine::Vec3 c = t.box2d->WorldPosition();
  return {{c.x + t.box2d->offset.x * s.x, c.y + t.box2d->offset.y * s.y}, {t.box2d->size.x * s.x, t.box2d->size.y * s.y}};
}

class KeyboardBoard : public ::testing::Test {
 protected:
  void Build(LevelData level) {
    h = std::make_unique<testing_support::Harness>();
    RegisterBoardScene(h->Engine().Scenes(), std::move(level));
    h->LoadScene("Board");
    gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    play = h->Engine().Scenes().ActiveScene()->AddRoot<KeyboardPlay>();
    h->Frames(2);
  }

  // The stack whose top run a tap picks up, or -1.
  int PickedStack() const { return gm->selectedBalls.empty() ? -1 : gm->IndexOf(gm->TubeOf(gm->selectedBalls[0])); }

  std::unique_ptr<testing_support::Harness> h;
  GameManager* gm = nullptr;
  KeyboardPlay* play = nullptr;
};

// One board of each shape the built-in levels come in: the layout the game picks for it,
// its stack count and capacities (which place stacks within a shape).
std::vector<LevelData> BuiltInBoardShapes() {
  std::map<std::string, LevelData> shapes;
  for (const std::string& path : engine::Resources::List("datagame/Levels/")) {
    const size_t at = path.find("Level_");
    if (at == std::string::npos || !path.ends_with(".json")) continue;
    auto text = engine::Resources::Load(path);
    std::string why;
    auto level = text ? ParseLevelData(*text, &why) : std::nullopt;
    if (!level) continue;
    level->levelNumber = std::atoi(path.c_str() + at + 6);
    std::vector<int32_t> caps;
    for (const TubeData& t : level->tubes) caps.push_back(t.maxBallCapacity);
    std::string key = ChooseTubeLayout(caps, level->levelNumber - 1).name;
    for (int32_t c : caps) key += "," + std::to_string(c);
    shapes.emplace(key, *level);
  }
  // And every hand-made shape, on a board of the census it is made for, whether or not a
  // shipped level uses it yet.
  for (const ShapeTable& table : ShapeTables()) {
    std::vector<int32_t> caps;
    for (const ShapeGroup& g : table.groups)
      caps.insert(caps.end(), g.points.size(), g.capacity == ShapeGroup::kAllStacks ? 4 : g.capacity);
    int32_t index = 0;
    for (int32_t tried : {0, 1, 262, 263})
      if (ChooseTubeLayout(caps, tried).name == table.name) index = tried;
    LevelData level;
    level.levelNumber = index + 1;
    for (size_t i = 0; i < caps.size(); ++i) {
      TubeData t;
      t.maxBallCapacity = caps[i];
      t.layers.push_back({{int32_t(i % 13)}});
      level.tubes.push_back(t);
    }
    std::string key = ChooseTubeLayout(caps, index).name;
    for (int32_t c : caps) key += "," + std::to_string(c);
    shapes.emplace(key, level);
  }
  std::vector<LevelData> out;
  for (auto& [key, level] : shapes) out.push_back(level);
  return out;
}

TEST_F(KeyboardBoard, OnEveryBuiltInBoardShapeEachKeyTapsTheStackUnderItsLabel) {
  std::vector<LevelData> boards = BuiltInBoardShapes();
  ASSERT_GT(boards.size(), 30u) << "the built-in levels were not found";
  // The largest board the layouts place, so the last key is tried too.
  LevelData widest;
  widest.levelNumber = 40;
  for (int i = 0; i < 26; ++i) {
    TubeData t;
    t.maxBallCapacity = 4;
    t.layers.push_back({{i % 13, i % 13}});
    widest.tubes.push_back(t);
  }
  boards.push_back(widest);

  for (const LevelData& level : boards) {
    SCOPED_TRACE("level " + std::to_string(level.levelNumber) + ", " + std::to_string(level.tubes.size()) + " stacks");
    Build(level);
    if (HasFatalFailure()) return;
    h->PressKey(engine::KeyLeft);  // any key shows the labels
    h->Frames(1);
    ASSERT_TRUE(play->LabelsShown());
    const size_t n = gm->tubes.size();
    for (size_t i = 0; i < n; ++i) {
      engine::Node* label = play->LabelOf(int(i));
      ASSERT_NE(label, nullptr) << "stack " << i;
      ASSERT_TRUE(label->ActiveSelf()) << "stack " << i;
      const engine::Vec2 at = label->WorldPosition().xy();
      const Rect own = TouchBox(*gm->tubes[i]);
      // Under its own stack, centred, close below its foot and on no other stack.
      EXPECT_NEAR(at.x, own.centre.x, 0.01f) << "stack " << i;
      EXPECT_LT(at.y, own.Bottom()) << "stack " << i;
      EXPECT_GT(at.y, own.Bottom() - own.size.x) << "stack " << i;
      for (size_t j = 0; j < n; ++j) {
        if (j == i) continue;
        const Rect other = TouchBox(*gm->tubes[j]);
        EXPECT_FALSE(other.Contains(at)) << "the label of stack " << i << " lies on stack " << j;
        const engine::Vec2 foot{other.centre.x, other.Bottom()};
        const engine::Vec2 ownFoot{own.centre.x, own.Bottom()};
        EXPECT_LT(engine::Distance(at, ownFoot), engine::Distance(at, foot))
            << "the label of stack " << i << " is nearer stack " << j;
      }
    }
    // The key the label names is the stack's, and it does what a tap on that stack does.
    for (size_t i = 0; i < n; ++i) {
      auto* caption = dynamic_cast<engine::TextLabel*>(play->LabelOf(int(i))->Find("Caption"));
      ASSERT_NE(caption, nullptr);
      ASSERT_EQ(caption->text.size(), 1u);
      h->PressKey(std::tolower(caption->text[0]));
      EXPECT_EQ(play->FocusedStack(), int(i)) << "key " << caption->text;
      const int byKey = PickedStack();
      if (byKey >= 0) {
        EXPECT_EQ(byKey, int(i)) << "key " << char(KeyOfStack(int(i)));
        gm->TapTube(gm->tubes[i]);  // put it back
        h->Frames(1);
      }
      gm->TapTube(gm->tubes[i]);
      h->Frames(1);
      EXPECT_EQ(PickedStack(), byKey) << "a tap on stack " << i << " and its key differ";
      if (PickedStack() >= 0) {
        gm->TapTube(gm->tubes[i]);
        h->Frames(1);
      }
      ASSERT_EQ(PickedStack(), -1);
    }
    h.reset();
  }
}

TEST_F(KeyboardBoard, ArrowsMoveTheRingRowByRowAndEnterTapsTheStackInIt) {
  LevelData level;
  level.levelNumber = 20;
  for (int i = 0; i < 9; ++i) {  // the 3 x 3 grid
    TubeData t;
    t.maxBallCapacity = 6;
    if (i < 6) t.layers.push_back({{i, i, i}});
    level.tubes.push_back(t);
  }
  Build(level);
  ASSERT_FALSE(play->RingShown());
  h->PressKey(engine::KeyDown);  // the first arrow puts the ring on the first stack
  EXPECT_EQ(play->FocusedStack(), 0);
  EXPECT_TRUE(play->RingShown());
  std::vector<engine::Vec3> feet;
  for (Tube* t : gm->tubes) feet.push_back(t->WorldPosition());
  const auto rows = keyboard_play::Rows(feet, 0.6f);
  ASSERT_EQ(rows.size(), 3u) << "a 3 x 3 grid";
  h->PressKey(engine::KeyRight);
  EXPECT_EQ(play->FocusedStack(), rows[0][1]);
  // The middle row stands offset by half a step: down lands on a stack of it beside this one.
  h->PressKey(engine::KeyDown);
  const int below = play->FocusedStack();
  ASSERT_NE(std::find(rows[1].begin(), rows[1].end(), below), rows[1].end());
  for (int other : rows[1])
    EXPECT_LE(std::fabs(feet[size_t(below)].x - feet[size_t(rows[0][1])].x),
              std::fabs(feet[size_t(other)].x - feet[size_t(rows[0][1])].x));
  h->PressKey(engine::KeyDown);
  EXPECT_NE(std::find(rows[2].begin(), rows[2].end(), play->FocusedStack()), rows[2].end());
  h->PressKey(engine::KeyUp);
  EXPECT_EQ(play->FocusedStack(), below);
  h->PressKey(engine::KeyReturn);
  EXPECT_EQ(PickedStack(), below);
  // Space drops the run back where it came from.
  h->PressKey(engine::KeySpace);
  EXPECT_EQ(PickedStack(), -1);
  // A stack's key moves the ring to it.
  h->PressKey(KeyOfStack(5));
  EXPECT_EQ(play->FocusedStack(), 5);
  EXPECT_EQ(PickedStack(), 5);
}

TEST_F(KeyboardBoard, LabelsShowWhileTheKeyboardIsInUseOrWhenTheSettingAsks) {
  LevelData level;
  level.levelNumber = 20;
  for (int i = 0; i < 4; ++i) {
    TubeData t;
    t.maxBallCapacity = 4;
    t.layers.push_back({{i, i}});
    level.tubes.push_back(t);
  }
  Build(level);
  EXPECT_FALSE(play->LabelsShown());
  h->PressKey(engine::KeyRight);
  h->Frames(1);
  EXPECT_TRUE(play->LabelsShown());
  EXPECT_TRUE(play->RingShown());
  h->TapScreen({5, 5});  // a pointer tap: back to the pointer's look
  EXPECT_FALSE(play->LabelsShown());
  EXPECT_FALSE(play->RingShown());

  PlayOptions::SetKeyLabels(true);
  h->Frames(1);
  EXPECT_TRUE(play->LabelsShown()) << "the setting shows them without a key";
  EXPECT_FALSE(play->RingShown()) << "the ring is the keyboard's only";
  h->TapScreen({5, 5});
  EXPECT_TRUE(play->LabelsShown());
  PlayOptions::SetKeyLabels(false);
  h->Frames(1);
  EXPECT_FALSE(play->LabelsShown());
}

}  // namespace
