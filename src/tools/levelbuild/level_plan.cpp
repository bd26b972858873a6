/*
 * Works out what a level's boards are made of from its index, kind and hard mark, without dealing
 * a block. PlanLevel first lets PlanTeaching settle the fixed levels; the rest get a generator
 * made from the seed and the index, a colour count from BaseColours, and one board, or three for
 * the stacked kind. KindBoard turns a kind into a tall shape or standard parameters. The draws of
 * a level share one generator, so adding or moving one changes the later choices of that level.
 */
#include "tools/levelbuild/level_plan.h"

#include <algorithm>
#include <cmath>

#include "board/level/game_defs.h"
#include "tools/levelbuild/level_rng.h"

namespace {

using WM = LevelKind;
using D = MechanicDebut;

constexpr int32_t kMaxColours = 13;

// Where the level stands in the game, 0 at the first level and 1 at the last.
float Progress(int32_t index) { return std::clamp(float(index) / 349.f, 0.f, 1.f); }

// The mechanics a normal board may add once the player has met them; how many it combines
// grows along the game.
void AddNormalExtras(StandardParams& p, int32_t index, LevelRng& rng) {
  // The number of extras runs from 0 to 1 below index 30, 0 to 2 below 120 and 1 to 3 from there;
  // fewer come out when fewer options are open.
  const int32_t most = index < 30 ? 1 : index < 120 ? 2 : 3;
  int32_t extras = rng.Between(index < 120 ? 0 : 1, most);
  std::vector<int32_t> options;
  if (index >= D::kHidden) options.push_back(0);
  if (index >= D::kStorage) options.push_back(1);
  if (index >= D::kSpawner) options.push_back(2);
  if (index >= 40) options.push_back(3);
  rng.Shuffle(options);
  for (int32_t o : options) {
    if (extras-- <= 0) break;
    switch (o) {
      case 0: p.hidden = rng.Between(1, std::max(1, p.colours / 3)); break;
      case 1:
        p.storage = 1;
        // NormalBoard varies the capacity before it adds extras, so this range already uses the
        // final stack height. The storage stack then takes the place of an empty stack, though one
        // always stays.
        p.storageCapacity = rng.Between(2, p.capacity);
        p.empties = std::max(1, p.empties - 1);
        break;
      case 2: p.reloaders = 1; break;
      case 3: p.lockers = 1; break;
    }
  }
}

// Some boards trade the usual four-block stacks for shorter or taller ones.
void VaryCapacity(StandardParams& p, int32_t index, LevelRng& rng) {
  // One roll serves all the bands: from index 150 on, 0 to 14 gives stacks of three, 15 to 29
  // five, 30 to 37 six, and the rest keep four. The colours move the other way to hold the block
  // count near: 8 colours of four make 32 blocks, 9 of three make 27, 7 of five make 35.
  const int32_t roll = rng.Below(100);
  if (index >= 40 && roll < 15) {
    p.capacity = 3;
    p.colours += 1;
  } else if (index >= 80 && roll < 30) {
    p.capacity = 5;
    p.colours -= 1;
  } else if (index >= 150 && roll < 38) {
    p.capacity = 6;
    p.colours -= 2;
  }
}

StandardParams NormalBoard(int32_t colours, int32_t index, LevelRng& rng, bool varyCapacity) {
  StandardParams p;
  p.colours = colours;
  if (varyCapacity) VaryCapacity(p, index, rng);
  AddNormalExtras(p, index, rng);
  return p;
}

// The mechanic that gives a board its kind, at a strength that grows along the game.
void AddKindMechanic(StandardParams& p, int32_t kind, int32_t index, LevelRng& rng) {
  const float t = Progress(index);
  switch (kind) {
    case WM::CFG_LEVEL_SPAWNER:
      p.spawnerLayers = 2 + (t > 0.3f ? rng.Below(2) : 0) * 2;
      break;
    case WM::CFG_LEVEL_MATCH_COLOR:
      p.special = index > 60 && rng.Chance(40) ? 2 : 1;
      p.specialLayers = index > 100 && rng.Chance(40) ? 2 : 1;
      p.empties = std::max(1, p.empties - (p.special > 1 ? 1 : 0));
      break;
    case WM::CFG_LEVEL_ICE: p.ice = index > D::kIce && rng.Chance(35) ? 2 : 1; break;
    case WM::CFG_LEVEL_CURTAIN:
      p.curtains = index > D::kCurtain && rng.Chance(35) ? 2 : 1;
      p.curtainsFull = index == D::kCurtain || rng.Chance(65);
      break;
    case WM::CFG_LEVEL_MAPPLE: p.mapple = index > D::kMapple ? rng.Between(1, 2) : 1; break;
    default: break;
  }
}

// Later kinds combine their own mechanic with those met before; each addition must leave
// the board's kind as the catalogue has it, which the finder's order of checks decides.
void AddKindCompanions(StandardParams& p, int32_t kind, int32_t index, LevelRng& rng) {
  if (index < 60) return;
  // The chance is the progress in percent held between 20 and 70: index 60 stands at 17 and gets
  // 20, index 175 gets 50, index 300 stands at 85 and gets 70.
  const bool second = rng.Chance(std::clamp(int32_t(Progress(index) * 100), 20, 70));
  if (!second) return;
  switch (kind) {
    case WM::CFG_LEVEL_SPAWNER:
    case WM::CFG_LEVEL_MATCH_COLOR:
      if (rng.Chance(50)) p.hidden = 1; else p.reloaders = 1;
      break;
    case WM::CFG_LEVEL_ICE:
      if (rng.Chance(50)) p.spawnerLayers = 2; else p.hidden = 1;
      break;
    case WM::CFG_LEVEL_CURTAIN:
      if (rng.Chance(50)) p.ice = 1; else p.hidden = 1;
      break;
    case WM::CFG_LEVEL_MAPPLE:
      if (rng.Chance(50)) p.ice = 1; else p.curtains = 1;
      break;
    default: break;
  }
}

BoardIdea Standard(StandardParams p) {
  BoardIdea idea;
  // Clamped last, after the capacity and the lessons have moved the count up or down.
  p.colours = std::clamp(p.colours, 2, kMaxColours);
  idea.standard = p;
  return idea;
}

BoardIdea Tall(TallShape shape, int32_t variant, bool storage) {
  BoardIdea idea;
  idea.tall = true;
  idea.shape = shape;
  idea.variant = variant;
  idea.storage = storage;
  return idea;
}

BoardIdea TallBoard(int32_t index, bool hard, LevelRng& rng) {
  if (index == D::kStorage) return Tall(TallShape::Type1, 0, true);
  std::vector<TallShape> shapes = {TallShape::Type1, TallShape::Lv97, TallShape::Lv54};
  if (index >= 60) shapes.insert(shapes.end(), {TallShape::Lv69, TallShape::Lv79, TallShape::Lv237});
  if (index >= 150) shapes.insert(shapes.end(), {TallShape::Type11, TallShape::Lv68, TallShape::Edt1});
  // Replaces the pool built above rather than adding to it, so a hard board draws from these two
  // shapes whatever its index.
  if (hard) shapes = {TallShape::Lv237, TallShape::Type11};
  const TallShape shape = shapes[size_t(rng.Below(int32_t(shapes.size())))];
  return Tall(shape, hard ? 0 : rng.Below(2), index > D::kStorage && rng.Chance(30));
}

BoardIdea KindBoard(int32_t kind, int32_t colours, int32_t index, bool hard, LevelRng& rng) {
  if (kind == WM::CFG_LEVEL_SPECIAL) return TallBoard(index, hard, rng);
  StandardParams p;
  p.colours = colours;
  if (kind == WM::CFG_LEVEL_NORMAL) {
    p = NormalBoard(colours, index, rng, !hard);
  } else {
    AddKindMechanic(p, kind, index, rng);
    AddKindCompanions(p, kind, index, rng);
  }
  return Standard(p);
}

// The lessons and introductions: each shows its mechanic plainly, with few colours.
bool PlanTeaching(LevelPlan& plan) {
  StandardParams p;
  switch (plan.index) {
    // A lesson names its file and leaves the board list empty; returning true tells PlanLevel that
    // the plan is complete.
    case D::kFirstLesson: plan.lesson = "Level_1.json"; return true;
    case D::kLocker: plan.lesson = "Level_3.json"; return true;
    case 1:
      p.colours = 3;
      p.empties = 1;
      break;
    case D::kHidden:
      p.colours = 3;
      p.empties = 1;
      p.hidden = 3;
      break;
    case D::kSpecialColor:
      p.colours = 4;
      p.special = 1;
      break;
    case D::kSpawner:
      p.colours = 4;
      p.spawnerLayers = 2;
      p.reloaders = 1;
      break;
    case D::kIce:
      p.colours = BaseColours(plan.index) - 2;
      p.ice = 1;
      break;
    case D::kCurtain:
      p.colours = BaseColours(plan.index) - 2;
      p.curtains = 1;
      break;
    case D::kMapple:
      p.colours = BaseColours(plan.index) - 2;
      p.mapple = 1;
      break;
    default: return false;
  }
  plan.boards = {Standard(p)};
  return true;
}

}  // namespace

// The exponent below 1 makes the count climb fast early and slowly later: index 0 gives 3, index
// 100 gives 3 + round(3.78) = 7, and index 349 gives 11, where Progress stops growing.
int32_t BaseColours(int32_t index) {
  return 3 + int32_t(std::lround(8.0 * std::pow(double(Progress(index)), 0.6)));
}

LevelPlan PlanLevel(int32_t index, const std::vector<int32_t>& kinds, const std::vector<int32_t>& hard, uint64_t seed) {
  LevelPlan plan;
  plan.index = index;
  // An index past the end of the list counts as a normal level; only that end is checked, so the
  // index must not be negative.
  plan.kind = index < int32_t(kinds.size()) ? kinds[size_t(index)] : WM::CFG_LEVEL_NORMAL;
  plan.hard = std::find(hard.begin(), hard.end(), index) != hard.end();
  if (PlanTeaching(plan)) return plan;

  LevelRng rng = LevelRng::For(seed, uint64_t(index), 1);
  // Index 100 has a base of 7: a hard level keeps it and adds two for 9, another level gets 7 or 6
  // by the draw.
  const int32_t base = BaseColours(index) - (plan.hard ? 0 : rng.Below(2));
  const int32_t colours = base + (plan.hard ? 2 : 0);

  if (plan.kind != WM::CFG_LEVEL_STACK) {
    plan.boards = {KindBoard(plan.kind, colours, index, plan.hard, rng)};
    return plan;
  }
  // Three boards in a row: each stage a little fuller than the one before, the last one
  // carrying the level's weight. Stages may use any mechanic the player has met.
  const std::vector<int32_t> stageColours = {std::max(3, base - 2), std::max(3, base - 1), colours};
  for (int32_t stage = 0; stage < 3; ++stage) {
    // The tall kind is not on offer, so a stage is always a standard board. Each stage draws
    // afresh and may repeat a kind.
    std::vector<int32_t> met = {WM::CFG_LEVEL_NORMAL};
    if (index >= D::kSpawner) met.push_back(WM::CFG_LEVEL_SPAWNER);
    if (index >= D::kSpecialColor) met.push_back(WM::CFG_LEVEL_MATCH_COLOR);
    if (index >= D::kIce) met.push_back(WM::CFG_LEVEL_ICE);
    if (index >= D::kCurtain) met.push_back(WM::CFG_LEVEL_CURTAIN);
    if (index >= D::kMapple) met.push_back(WM::CFG_LEVEL_MAPPLE);
    const int32_t kind = met[size_t(rng.Below(int32_t(met.size())))];
    plan.boards.push_back(KindBoard(kind, stageColours[size_t(stage)], index, plan.hard && stage == 2, rng));
  }
  return plan;
}
