/*
 * Works out board recipes: how many blocks each colour has, and for each stack its type, capacity
 * and layers. A layer names some blocks by colour and only counts the others. StandardRecipe works
 * from a colour budget: stacks with a role claim blocks first, plain stacks take the rest, and
 * spare stacks close the board. TallRecipe copies a mix from a table and reorders stacks of equal
 * capacity. Both draw from the caller's generator, so adding or moving a draw can change the
 * boards a seed gives.
 */
#include "tools/levelbuild/recipe_families.h"

#include <algorithm>
#include <numeric>

namespace {

// Which colours still have blocks that no stack has claimed on purpose.
class ColourBudget {
 public:
  ColourBudget(int32_t colours, int32_t each) : left_(size_t(colours), each) {}

  // Takes one block of a colour other than those in `avoid`, preferring the colours with
  // the most blocks left; -1 when none is left.
  int32_t Take(LevelRng& rng, const std::vector<int32_t>& avoid = {}) {
    std::vector<int32_t> options;
    int32_t most = 0;
    for (size_t c = 0; c < left_.size(); ++c)
      if (std::find(avoid.begin(), avoid.end(), int32_t(c)) == avoid.end()) most = std::max(most, left_[c]);
    if (most == 0) return -1;
    // Only the fullest colours qualify, which keeps the claims even: with {4, 4, 4} left and
    // colour 0 avoided, four calls take two blocks each of colours 1 and 2.
    for (size_t c = 0; c < left_.size(); ++c)
      if (left_[c] == most && std::find(avoid.begin(), avoid.end(), int32_t(c)) == avoid.end())
        options.push_back(int32_t(c));
    const int32_t c = options[size_t(rng.Below(int32_t(options.size())))];
    --left_[size_t(c)];
    return c;
  }
  void TakeColour(int32_t c) { --left_[size_t(c)]; }
  int32_t Left() const { return std::accumulate(left_.begin(), left_.end(), 0); }

 private:
  std::vector<int32_t> left_;
};

StackPlan Stack(TubeType type, int32_t capacity, int32_t dealt = 0) {
  StackPlan s;
  s.type = type;
  s.capacity = capacity;
  s.layers = {LayerPlan{{}, dealt}};
  return s;
}

// Colours given their own role (an ice stack's colour, a colour asked for) are drawn first
// and kept apart, so two roles never share a colour.
std::vector<int32_t> DrawRoleColours(int32_t colours, int32_t count, LevelRng& rng) {
  std::vector<int32_t> all(static_cast<size_t>(colours));
  std::iota(all.begin(), all.end(), 0);
  rng.Shuffle(all);
  // With more roles than colours, each colour comes once here and StandardRecipe draws freely for
  // the roles beyond them.
  all.resize(size_t(std::min(count, colours)));
  return all;
}

}  // namespace

BoardRecipe StandardRecipe(const StandardParams& p, LevelRng& rng) {
  BoardRecipe r;
  r.family = "standard";
  const int32_t cap = p.capacity;
  r.colourCounts.assign(size_t(p.colours), cap);
  ColourBudget budget(p.colours, cap);

  // Each layer of a special stack needs its own colour, so one stack of 2 layers counts as 2
  // roles.
  const int32_t roles = p.ice + p.special * p.specialLayers + p.curtains;
  const std::vector<int32_t> roleColours = DrawRoleColours(p.colours, roles, rng);
  size_t nextRole = 0;
  auto role = [&] { return nextRole < roleColours.size() ? roleColours[nextRole++] : rng.Below(p.colours); };

  std::vector<StackPlan> play, targets, spare;
  for (int32_t i = 0; i < p.ice; ++i) {
    StackPlan s = Stack(TubeType::Ice, cap);
    const int32_t c = role();
    s.layers[0].fixed = {c};
    // The block standing in the ice stack leaves the budget, so it is not dealt again elsewhere.
    // Curtains must come later: they take what is left and could use up the colour an ice stack
    // needs.
    budget.TakeColour(c);
    targets.push_back(s);
  }
  for (int32_t i = 0; i < p.special; ++i) {
    StackPlan s = Stack(TubeType::SpecialColor, cap);
    // These layers start empty, and the colours they ask for stay in the budget: their blocks
    // still have to be dealt over the other stacks.
    s.layers.assign(size_t(p.specialLayers), LayerPlan{});
    for (int32_t l = 0; l < p.specialLayers; ++l) s.requiredColours.push_back(role());
    targets.push_back(s);
  }
  for (int32_t i = 0; i < p.curtains; ++i) {
    StackPlan s = Stack(TubeType::Curtain, cap);
    s.curtainColour = role();
    // The curtain's own colour must be sortable while the curtain is shut.
    if (p.curtainsFull)
      for (int32_t k = 0; k < cap; ++k) s.layers[0].fixed.push_back(budget.Take(rng, {s.curtainColour}));
    play.push_back(s);
  }
  for (int32_t i = 0; i < p.reloaders; ++i) {
    StackPlan s = Stack(TubeType::Reloader, cap);
    s.layers = {LayerPlan{{}, cap}, LayerPlan{{}, cap}};
    play.push_back(s);
  }
  if (p.spawnerLayers > 0) {
    // Half layers are used only when together they make a multiple of the capacity. At capacity 4,
    // four layers hold 2 each (8 blocks), while three would give 6 and so hold 4 each (12 blocks).
    const int32_t each = (p.spawnerLayers * (cap / 2)) % cap == 0 ? cap / 2 : cap;
    StackPlan s = Stack(TubeType::Spawner, cap);
    s.layers.assign(size_t(p.spawnerLayers), LayerPlan{{}, each});
    play.push_back(s);
  }
  for (int32_t i = 0; i < p.mapple; ++i) {
    StackPlan s = Stack(TubeType::Normal, cap, cap);
    s.mapple = true;
    play.push_back(s);
  }

  // Named blocks have already left the budget, so only the counted ones are subtracted here. Four
  // colours at capacity 4 with one reloader leave 16 - 8 = 8, enough for two full plain stacks.
  int32_t left = budget.Left();
  for (const StackPlan& s : play)
    for (const LayerPlan& l : s.layers) left -= l.dealt;
  if (p.looseFill) {
    // The blocks spread evenly over every plain stack, so there is room everywhere.
    const int32_t stacks = std::max(1, (left + cap - 1) / cap + p.empties);
    // Rounding up at each step puts the larger shares first: 12 blocks at capacity 4 with 2
    // empties go over 3 + 2 = 5 stacks as 3, 3, 2, 2, 2.
    for (int32_t i = 0; i < stacks; ++i) {
      const int32_t dealt = left / (stacks - i) + (left % (stacks - i) ? 1 : 0);
      play.push_back(Stack(i < p.hidden ? TubeType::Hidden : TubeType::Normal, cap, dealt));
      left -= dealt;
    }
  } else {
    // Only the last stack can be partly full. A negative `left` skips the loop and stays negative
    // for the check below, which returns a recipe without stacks.
    for (int32_t i = 0; left > 0; ++i) {
      const int32_t dealt = std::min(cap, left);
      play.push_back(Stack(i < p.hidden ? TubeType::Hidden : TubeType::Normal, cap, dealt));
      left -= dealt;
    }
    for (int32_t i = 0; i < p.empties; ++i) spare.push_back(Stack(TubeType::Normal, cap));
  }
  if (left < 0) return r;  // more blocks asked for than the colours have: not balanced

  for (int32_t i = 0; i < p.storage; ++i)
    spare.push_back(Stack(TubeType::Storage, p.storageCapacity > 0 ? p.storageCapacity : cap));
  for (int32_t i = 0; i < p.lockers; ++i) spare.push_back(Stack(TubeType::Locker, cap));

  // The hidden stacks were added before the other plain ones; this shuffle is what spreads them
  // out.
  rng.Shuffle(play);
  rng.Shuffle(targets);
  r.stacks = play;
  // Targets stand among the full stacks, the spare room at the end of the board.
  for (StackPlan& t : targets) r.stacks.insert(r.stacks.begin() + rng.Below(int32_t(r.stacks.size()) + 1), t);
  // Spare stacks are not shuffled: empties come first, then storage, then lockers.
  r.stacks.insert(r.stacks.end(), spare.begin(), spare.end());
  return r;
}

namespace {

// The lists of a mix depend on each other: `capacities` and `dealt` have the same length, no stack
// is dealt more than it holds, `dealt` and `colours` have the same sum, and `storage` points only
// at stacks dealt 0.
struct TallMix {
  std::vector<int32_t> capacities;  // level order, as the shape places them
  std::vector<int32_t> dealt;       // blocks dealt into each stack
  std::vector<int32_t> colours;     // blocks of each colour
  std::vector<int32_t> storage;     // indexes that become storage stacks when asked
};

std::vector<TallMix> Mixes(TallShape shape) {
  switch (shape) {
    case TallShape::Lv97:
      return {{{10, 10, 10, 5, 5, 2}, {10, 10, 10, 0, 0, 0}, {10, 10, 10}, {5}},
              {{10, 10, 10, 5, 5, 2}, {8, 8, 8, 3, 3, 0}, {10, 10, 5, 5}, {5}}};
    case TallShape::Type1:
      return {{{8, 8, 8, 3, 3, 3, 3}, {8, 8, 8, 0, 0, 0, 0}, {8, 8, 8}, {3, 4, 5, 6}},
              {{8, 8, 8, 3, 3, 3, 3}, {6, 6, 6, 3, 3, 0, 0}, {8, 8, 8}, {5, 6}}};
    case TallShape::Lv54:
      return {{{12, 12, 12, 4, 4, 4, 4}, {12, 12, 12, 0, 0, 0, 0}, {12, 12, 12}, {3, 4, 5, 6}},
              {{12, 12, 12, 4, 4, 4, 4}, {10, 10, 10, 2, 2, 2, 0}, {12, 12, 12}, {6}}};
    case TallShape::Lv69:
      return {{{12, 12, 12, 3, 3, 3, 3, 3}, {12, 12, 12, 0, 0, 0, 0, 0}, {12, 12, 12}, {3, 4, 5, 6, 7}},
              {{12, 12, 12, 3, 3, 3, 3, 3}, {11, 11, 11, 2, 2, 2, 0, 0}, {12, 12, 12, 3}, {6, 7}}};
    case TallShape::Lv237:
      return {{{8, 8, 8, 8, 8, 8, 8, 2, 2, 2}, {7, 7, 7, 7, 7, 7, 6, 0, 0, 0}, {8, 8, 8, 8, 8, 8}, {7, 8, 9}},
              {{8, 8, 8, 8, 8, 8, 8, 2, 2, 2}, {6, 6, 6, 6, 6, 6, 4, 0, 0, 0}, {8, 8, 8, 8, 8}, {7, 8, 9}}};
    case TallShape::Type11:
      return {{{10, 10, 10, 10, 10, 10, 3, 3, 3, 3, 3, 3}, {7, 7, 7, 7, 6, 6, 0, 0, 0, 0, 0, 0}, {10, 10, 10, 10}, {6, 7, 8, 9, 10, 11}},
              {{10, 10, 10, 10, 10, 10, 3, 3, 3, 3, 3, 3}, {8, 8, 8, 8, 9, 9, 0, 0, 0, 0, 0, 0}, {10, 10, 10, 10, 10}, {6, 7, 8, 9, 10, 11}}};
    case TallShape::Lv79:
      return {{{8, 8, 8, 8, 8, 2, 1, 1, 1, 3, 3}, {7, 7, 6, 6, 6, 0, 0, 0, 0, 0, 0}, {8, 8, 8, 8}, {9, 10}},
              {{8, 8, 8, 8, 8, 2, 1, 1, 1, 3, 3}, {8, 8, 8, 8, 0, 0, 0, 0, 0, 0, 0}, {8, 8, 8, 8}, {5, 9, 10}}};
    case TallShape::Lv68:
      return {{{8, 8, 8, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {8, 8}, {3}},
              {{8, 8, 8, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {6, 6, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {8, 8}, {3}}};
    case TallShape::Edt1:
      return {{{16, 16, 16, 16, 16, 16, 16}, {12, 12, 12, 12, 16, 0, 0}, {16, 16, 16, 16}, {}},
              {{16, 16, 16, 16, 16, 16, 16}, {14, 14, 14, 14, 14, 10, 0}, {16, 16, 16, 16, 16}, {}}};
  }
  return {};
}

}  // namespace

const char* TallShapeName(TallShape shape) {
  switch (shape) {
    case TallShape::Lv97: return "LayoutTypeLv97";
    case TallShape::Type1: return "LayoutType1";
    case TallShape::Lv54: return "LayoutTypeLv54";
    case TallShape::Lv69: return "LayoutTypeLv69";
    case TallShape::Lv237: return "LayoutTypeLv237";
    case TallShape::Type11: return "LayoutType11";
    case TallShape::Lv79: return "LayoutTypeLv79";
    case TallShape::Lv68: return "LayoutTypeLv68";
    case TallShape::Edt1: return "LayoutEdt1";
  }
  return "";
}

BoardRecipe TallRecipe(TallShape shape, int32_t variant, bool withStorage, LevelRng& rng) {
  const std::vector<TallMix> mixes = Mixes(shape);
  const TallMix& mix = mixes[size_t(variant) % mixes.size()];
  BoardRecipe r;
  r.family = std::string("tall ") + TallShapeName(shape);
  r.colourCounts = mix.colours;
  for (size_t i = 0; i < mix.capacities.size(); ++i) {
    // The storage indexes follow the table's order, so they must be looked up before the stacks
    // are swapped.
    const bool storage = withStorage && std::find(mix.storage.begin(), mix.storage.end(), int32_t(i)) != mix.storage.end();
    r.stacks.push_back(Stack(storage ? TubeType::Storage : TubeType::Normal, mix.capacities[i], mix.dealt[i]));
  }
  // Stacks of one capacity share their places, so their order may change without moving
  // a tall stack under a short one.
  for (size_t i = 0; i < r.stacks.size(); ++i) {
    // A draw that lands on another capacity changes nothing. With 10, 10, 10, 5, 5, 2 the first
    // stack may trade with the second or third but not with a 5, so the row of capacities stays as
    // the table has it.
    const size_t j = i + size_t(rng.Below(int32_t(r.stacks.size() - i)));
    if (r.stacks[j].capacity == r.stacks[i].capacity) std::swap(r.stacks[i], r.stacks[j]);
  }
  return r;
}
