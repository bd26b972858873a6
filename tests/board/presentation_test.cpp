// What the player sees of a board: blocks centred in their slots, every special stack
// showing its own look, the drawing order (flying blocks over everything, covers over the
// blocks they cover), and the per-colour resources with the uncovering effect map.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/ball.h"
#include "board/board_art.h"
#include "board/game_manager.h"
#include "board/locker.h"
#include "board/mapple_leaf.h"
#include "board/tube.h"
#include "board/tube_template.h"
#include "engine/display.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace {

using engine::Sprite;

// Tolerance for a position read from a node; checks of sizes, spans and the colour marker use the
// looser 1e-3.
constexpr float kEps = 1e-4f;

// Fills a level record by hand, so no JSON is parsed. The outer braces of the layers argument hold
// layers and the inner ones block ids: {{}} is one empty layer, {{1, 2}} one layer of two blocks
// and {{1}, {2}} two layers of one block.
TubeData Record(TubeType type, int capacity, std::vector<std::vector<int32_t>> layers, int32_t allowedBallId = -1,
                std::optional<std::string> allowed = std::nullopt, int32_t mapple = 0) {
  TubeData d;
  d.tubeType = int32_t(type);
  d.maxBallCapacity = capacity;
  d.allowedBallId = allowedBallId;
  d.allowedData = std::move(allowed);
  d.mappleData = mapple;
  for (auto& ids : layers) d.layers.push_back({ids});
  return d;
}

// Runs the game manager in a harness without loading a board scene. A test may call Build several
// times on the same manager, and each board takes the place of the one before.
class PresentationTest : public ::testing::Test {
 protected:
  PresentationTest() {
    gm = h.Engine().Scenes().PersistentScene()->AddRoot<GameManager>();
    h.Frames(1);
  }

  // Builds a board of `record` and a plain stack beside it; returns the first.
  Tube* Build(const TubeData& record) {
    LevelData level;
    level.tubes = {record, Record(TubeType::Normal, 4, {{}})};
    gm->BuildBoard(level);
    h.Frames(1);
    // The record is first in the level, so its stack is the front one. The pointer is borrowed
    // from the manager; a test must not go on using it after its next Build.
    return gm->tubes.front();
  }

  testing_support::Harness h;
  GameManager* gm = nullptr;
};

// The shown pictures of a stack's own parts (its blocks excluded).
std::vector<const Sprite*> ShownParts(const Tube* t) {
  std::vector<const Sprite*> out;
  t->ForEachDescendant([&](engine::Node& n) {
    auto* s = dynamic_cast<Sprite*>(&n);
    // A part counts as shown when it has a picture, no parent switches it off and it is not fully
    // transparent. A sprite with a Ball above it in the tree belongs to a block and is left out.
    if (s && s->art && s->ActiveInHierarchy() && s->color.a > 0 && !s->FindParentOfType<Ball>()) out.push_back(s);
  });
  return out;
}

// ---- Geometry -------------------------------------------------------------------------------

TEST_F(PresentationTest, BlocksStandCentredInTheirSlotsInsideTheGlassAndTheTouchBox) {
  for (int capacity : {1, 3, 4, 6, 16}) {
    std::vector<int32_t> ids(size_t(capacity), 1);
    Tube* t = Build(Record(TubeType::Normal, capacity, {ids}));
    const Sprite* body = t->mVisual;
    const float bodyBottom = body->WorldPosition().y;
    // Takes the body's position as its lower edge, which holds as long as the body's pivot is at
    // its bottom; Span below works for any pivot.
    const float bodyTop = bodyBottom + body->size.y;
    const auto& balls = t->ballsInTube();
    ASSERT_EQ(int(balls.size()), capacity);
    for (int k = 0; k < capacity; ++k) {
      const Sprite* pic = balls[size_t(k)]->_spriteRenderer;
      engine::Vec3 c = pic->WorldPosition();
      EXPECT_NEAR(c.x, body->WorldPosition().x, kEps) << capacity << " slots, block " << k;
      // GetBallPosition gives the foot of a slot and a slot is one unit high, so the middle of the
      // picture belongs half a unit above it.
      EXPECT_NEAR(c.y, t->GetBallPosition(k).y + 0.5f, kEps) << "picture centred in slot " << k;
      EXPECT_GT(c.y - pic->size.y / 2, bodyBottom) << capacity << " slots, block " << k;
      EXPECT_LT(c.y + pic->size.y / 2, bodyTop) << capacity << " slots, block " << k;
      EXPECT_LT(pic->size.x, body->size.x);
      EXPECT_TRUE(t->box2d->Contains(c.xy())) << capacity << " slots, block " << k;
    }
    // The lid of a reloader rests on the rim, where its clip hides it.
    auto* clip = dynamic_cast<engine::ClipRect*>(t->Find("ReloaderClip"));
    ASSERT_NE(clip, nullptr);
    // For 4 slots the clip is 8.6 high, half of which is 4.3, and the lid sits at a local height
    // of 4.
    EXPECT_NEAR(clip->size.y / 2, float(capacity) + 0.3f, 1e-3) << capacity << " slots";
    EXPECT_NEAR(t->mVisualReloader->LocalPosition().y, float(capacity), kEps);
  }
}

// The vertical extent of a picture in the world.
std::pair<float, float> Span(const Sprite* s) {
  // The pivot is the fraction of the height that lies below the node's position. A picture 5.12
  // high with pivot 0.5 at y 2.5 starts at 2.5 - 2.56 = -0.06 and ends at 5.06.
  float bottom = s->WorldPosition().y - s->pivot.y * s->size.y;
  return {bottom, bottom + s->size.y};
}

TEST_F(PresentationTest, PartsThatGrowWithTheStackSpanIt) {
  struct Case {
    const char* what;
    TubeData record;
    // A function rather than a pointer, because the stack and its parts exist only once the record
    // has been built.
    std::function<const Sprite*(const Tube*)> part;
    float bottom, top;  // above the stack's foot, h = slots
  };
  // Each top follows from the record's slot count: with 5 slots the body ends 0.06 above the fifth
  // and the spawner head 0.76 above it, while the storage frame of 3 slots has no margin at either
  // end.
  const std::vector<Case> cases = {
      {"body", Record(TubeType::Normal, 5, {{}}), [](const Tube* t) { return t->mVisual; }, -0.06f, 5.06f},
      {"spawner head", Record(TubeType::Spawner, 5, {{1}}), [](const Tube* t) { return t->sprVisualSpawner; }, -0.06f,
       5.76f},
      {"storage frame", Record(TubeType::Storage, 3, {{}}),
       [](const Tube* t) { return dynamic_cast<const Sprite*>(t->objStorage->GetChild(0)); }, 0.f, 3.f},
      {"ice", Record(TubeType::Ice, 6, {{}}), [](const Tube* t) { return t->sprIceVisual; }, -0.06f, 6.06f},
  };
  for (const Case& c : cases) {
    Tube* t = Build(c.record);
    const Sprite* s = c.part(t);
    ASSERT_NE(s, nullptr) << c.what;
    const float foot = t->GetBallPosition(0).y;
    auto [bottom, top] = Span(s);
    EXPECT_NEAR(bottom - foot, c.bottom, 1e-3) << c.what;
    EXPECT_NEAR(top - foot, c.top, 1e-3) << c.what;
  }
}

TEST_F(PresentationTest, LocksAndLeavesCoverTheirOwnSlots) {
  Tube* t = Build(Record(TubeType::Locker, 4, {{}}, -1, std::nullopt, 1));
  ASSERT_EQ(t->lockers.size(), 4u);
  ASSERT_EQ(t->mappleLeaves.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    float slotCentre = t->GetBallPosition(k).y + 0.5f;
    EXPECT_NEAR(t->lockers[size_t(k)]->mLockObj->WorldPosition().y, slotCentre, kEps);
    const auto* leaf = dynamic_cast<const Sprite*>(t->mappleLeaves[size_t(k)]->anim->GetChild(0));
    ASSERT_NE(leaf, nullptr);
    EXPECT_NEAR(leaf->WorldPosition().y, slotCentre, kEps);
  }
  // The list runs from the bottom up, so the back one is the top lock.
  EXPECT_EQ(t->lockers.back()->mLockObj->art, board_art::LockArt(0)) << "the top lock looks different";
  EXPECT_EQ(t->lockers.front()->mLockObj->art, board_art::LockArt(1));
}

// ---- Each kind has its own look ------------------------------------------------------------

using Marks = std::vector<const engine::Node*>;

struct KindCase {
  const char* what;
  TubeData record;
  std::function<Marks(const Tube*)> marks;  // parts that set this kind apart
};

std::vector<KindCase> KindCases() {
  // The allowed data of the combined kinds has one entry per layer, and -1 means a layer with no
  // colour. Starting with "-1,2" puts the supply or the storage on the first layer, so its parts
  // show without a move being played.
  return {
      {"storage", Record(TubeType::Storage, 4, {{}}), [](const Tube* t) { return Marks{t->objStorage}; }},
      {"spawner", Record(TubeType::Spawner, 4, {{1, 1}, {2, 2}}),
       [](const Tube* t) {
         return Marks{t->objHeadSpawner, t->txtSpawnerRemaining};
       }},
      {"reloader", Record(TubeType::Reloader, 4, {{1}, {2}}),
       [](const Tube* t) {
         return Marks{t->objReloaderLine, t->arrowUp, t->visualMultiLayerReloader};
       }},
      {"special colour", Record(TubeType::SpecialColor, 4, {{1}}, -1, "1"),
       [](const Tube* t) { return Marks{t->sprSpecialColor}; }},
      {"curtain", Record(TubeType::Curtain, 4, {{1, 2}}, 3),
       [](const Tube* t) {
         return Marks{t->sprCurtain, t->sprCurtainId};
       }},
      {"ice", Record(TubeType::Ice, 4, {{1, 2}}), [](const Tube* t) { return Marks{t->sprIceVisual}; }},
      {"locker", Record(TubeType::Locker, 4, {{}}), [](const Tube* t) { return Marks{t->lockers.back()->mLockObj}; }},
      {"supply layer of a special colour to spawner",
       Record(TubeType::SpecialColorToSpawner, 4, {{1, 1}, {}}, -1, "-1,2"),
       [](const Tube* t) {
         return Marks{t->objHeadSpawner, t->txtSpawnerRemaining};
       }},
      {"storage layer of a special colour to storage",
       Record(TubeType::SpecialColorToStorage, 4, {{1}, {}}, -1, "-1,2"),
       [](const Tube* t) { return Marks{t->objStorage}; }},
      {"maple leaves", Record(TubeType::Normal, 4, {{1}}, -1, std::nullopt, 1),
       [](const Tube* t) { return Marks{t->mappleHolder}; }},
  };
}

TEST_F(PresentationTest, EverySpecialStackShowsAPictureAPlainStackDoesNot) {
  Tube* plain = Build(Record(TubeType::Normal, 4, {{1}}));
  std::vector<std::string> plainNames;
  // Names are copied because the boards built below replace this stack, and its sprites with it.
  for (const Sprite* s : ShownParts(plain)) plainNames.push_back(s->Name());

  for (const KindCase& c : KindCases()) {
    Tube* t = Build(c.record);
    h.RunFor(0.6);  // parts that grow in when a layer becomes current have grown
    for (const engine::Node* mark : c.marks(t)) {
      ASSERT_NE(mark, nullptr) << c.what;
      EXPECT_TRUE(mark->ActiveInHierarchy()) << c.what << ": " << mark->Name();
      // Shown, and actually drawn: a picture or a text, here or just under it.
      bool drawn = false;
      // A mark may be an empty holder whose child does the drawing, so this runs on the mark and
      // on everything under it, and one picture or non-empty text is enough.
      auto check = [&](const engine::Node& n) {
        auto* s = dynamic_cast<const Sprite*>(&n);
        auto* text = dynamic_cast<const engine::TextLabel*>(&n);
        if ((s && s->art && s->color.a > 0) || (text && !text->text.empty())) drawn = true;
      };
      check(*mark);
      mark->ForEachDescendant([&](engine::Node& n) { check(n); });
      EXPECT_TRUE(drawn) << c.what << ": " << mark->Name() << " draws nothing";
      // A part still growing in, or left at scale zero, would be active and have art yet not be
      // seen properly.
      EXPECT_NEAR(mark->WorldScale().y, 1.f, 0.01f) << c.what << ": " << mark->Name() << " not at full size";
      // The comparison goes by node name, so a mark that shares its name with a shown part of the
      // plain stack fails here.
      EXPECT_EQ(std::count(plainNames.begin(), plainNames.end(), mark->Name()), 0) << c.what;
    }
  }
}

TEST_F(PresentationTest, SpecialColourAndCurtainWearTheirColour) {
  Tube* special = Build(Record(TubeType::SpecialColor, 4, {{2, 2}}, -1, "2"));
  // Records carry file ids while the art is indexed by game colour, so the id has to be converted
  // before comparing.
  const int c = gm->ConvertId(2);
  EXPECT_EQ(special->sprSpecialColor->art, board_art::BallSignalArt(c));
  EXPECT_EQ(special->botVisual->art, board_art::TubeBaseSignalArt(c));
  // The marker waits where the next block will stand, centred like one.
  h.RunFor(0.3);
  const Sprite* marker = special->sprSpecialColor;
  // Shifts from the pivot to the middle of the picture: with pivot 0 and height 1 it adds 0.5,
  // with pivot 0.5 nothing. Two blocks lie in slots 0 and 1, so the marker belongs in slot 2.
  EXPECT_NEAR(marker->WorldPosition().y + (0.5f - marker->pivot.y) * marker->size.y,
              special->GetBallPosition(2).y + 0.5f, 1e-3);
  EXPECT_NEAR(marker->WorldPosition().x, special->GetBallPosition(2).x, 1e-3);

  Tube* curtain = Build(Record(TubeType::Curtain, 4, {{}}, 5));
  EXPECT_EQ(curtain->sprCurtain->art, board_art::CurtainArt(gm->ConvertId(5)));
  EXPECT_EQ(curtain->sprCurtainId->art, board_art::CurtainSignalArt(gm->ConvertId(5)));
  // If the curtain art were the same for every colour, the curtain check above would pass without
  // proving anything.
  EXPECT_NE(board_art::CurtainArt(0), board_art::CurtainArt(1));
}

// ---- Drawing order -------------------------------------------------------------------------

std::pair<int, int> SortKey(const std::string& layer, int order) { return {engine::SortingLayerIndex(layer), order}; }

TEST_F(PresentationTest, FlyingBlocksOverEverythingCoversOverRestingBlocksGlassUnder) {
  Tube* t = Build(Record(TubeType::Curtain, 4, {{1, 2}}, 3, std::nullopt, 1));
  Ball* ball = t->ballsInTube().front();
  // Keys compare by sorting layer first and by order only within the same layer. The two keys here
  // have the same order, so only the layer lifts a flying block above a resting one.
  const auto resting = SortKey("Ball", ball->sortingGroup->sortingOrder);
  const auto flying = SortKey("ballmove", ball->sortingGroup->sortingOrder);
  for (const Sprite* s : std::vector<const Sprite*>{t->mVisual, t->botVisual, t->mVisualSorted,
                                                    dynamic_cast<const Sprite*>(t->visualLine)})
    EXPECT_LT(SortKey(s->sortingLayer, s->sortingOrder), resting) << s->Name() << " hides the blocks";
  std::vector<const Sprite*> covers = {t->sprCurtain, t->sprCurtainId, t->sprIceVisual,
                                       dynamic_cast<const Sprite*>(t->mappleLeaves.front()->anim->GetChild(0))};
  for (const Sprite* s : covers) {
    ASSERT_NE(s, nullptr);
    EXPECT_GT(SortKey(s->sortingLayer, s->sortingOrder), resting) << s->Name() << " does not cover the blocks";
  }
  t->ForEachDescendant([&](engine::Node& n) {
    // Parts that are switched off are checked as well, so the order holds whichever of them is
    // shown. The blocks themselves are left out.
    if (auto* s = dynamic_cast<Sprite*>(&n); s && !s->FindParentOfType<Ball>()) {
      EXPECT_LT(SortKey(s->sortingLayer, s->sortingOrder), flying) << s->Name() << " hides a flying block";
    }
  });
}

// ---- Per-colour resources and the effect map -------------------------------------------------

TEST_F(PresentationTest, ColourListsAreFullAndTheEffectMapPicksTheUncoveringEffects) {
  for (auto* list : {&gm->ballSprites, &gm->ballSignalSprites, &gm->deSprites, &gm->tubeSignalSprites,
                     &gm->curtainSignalSprites, &gm->curtainSprites, &gm->curtainFlyingSprites}) {
    ASSERT_EQ(list->size(), size_t(kColorCount));
    for (auto& art : *list) EXPECT_NE(art, nullptr);
  }
  EXPECT_EQ(gm->colorsOut.size(), size_t(kColorCount));
  EXPECT_EQ(gm->moveEffTemplates.size(), size_t(kColorCount));

  // Indexed by colour, giving the effect it uses; several colours share one, such as 4, 6 and 11
  // with effect 0.
  const int expected[kColorCount] = {5, 5, 4, 4, 0, 5, 0, 5, 2, 1, 1, 0, 5, 5};
  for (int id = 0; id < kColorCount; ++id) {
    auto impact = gm->GetObjImpact(id);
    auto fly = gm->GetObjMoveHid(id);
    // Both getters return a function that makes the effect, empty when there is none, so it is
    // tested before it is called. The index is read back from the name of the node it makes:
    // colour 8 must give fxImpact_2.
    ASSERT_TRUE(impact && fly) << "colour " << id;
    EXPECT_EQ(impact()->Name(), "fxImpact_" + std::to_string(expected[id])) << "colour " << id;
    EXPECT_EQ(fly()->Name(), "fxMoveHid_" + std::to_string(expected[id])) << "colour " << id;
  }
  // Above 13 the id is the effect index itself; past the list there is no effect.
  EXPECT_EQ(board_art::HiddenEffectIndex(14), 14);
  EXPECT_FALSE(gm->GetObjImpact(14));
  EXPECT_FALSE(gm->GetObjMoveHid(-1));
}

}  // namespace
