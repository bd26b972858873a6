#include "tools/levelbuild/board_recipe.h"

#include <algorithm>
#include <numeric>

int32_t BoardRecipe::DealtSlots() const {
  int32_t n = 0;
  for (const StackPlan& s : stacks)
    for (const LayerPlan& l : s.layers) n += l.dealt;
  return n;
}

int32_t BoardRecipe::FixedBlocks() const {
  int32_t n = 0;
  for (const StackPlan& s : stacks)
    for (const LayerPlan& l : s.layers) n += int32_t(l.fixed.size());
  return n;
}

bool BoardRecipe::Balanced() const {
  const int32_t blocks = std::accumulate(colourCounts.begin(), colourCounts.end(), 0);
  if (blocks != DealtSlots() + FixedBlocks()) return false;
  std::vector<int32_t> left = colourCounts;
  for (const StackPlan& s : stacks) {
    for (const LayerPlan& l : s.layers) {
      if (int32_t(l.fixed.size()) + l.dealt > s.capacity) return false;
      for (int32_t c : l.fixed) {
        if (c < 0 || c >= ColourCount() || --left[size_t(c)] < 0) return false;
      }
    }
  }
  return true;
}

std::vector<int32_t> DrawPalette(int32_t colours, LevelRng& rng) {
  // Game colours 0 to 7 (red, blue, green, yellow, purple, orange, cyan, pink) tell apart at
  // a glance; the others (brown, white, black, lime, dark green, grey-blue) come in only
  // when a board needs more colours, so that a board of few colours never pairs black with
  // grey-blue.
  const int32_t choices = std::clamp(colours + 2, 8, int32_t(kColorCount));
  std::vector<int32_t> game(static_cast<size_t>(choices));
  std::iota(game.begin(), game.end(), 0);
  rng.Shuffle(game);
  game.resize(size_t(std::clamp(colours, 0, choices)));
  // Files hold file ids; the board converts them back to these game colours.
  std::vector<int32_t> fileIds;
  for (int32_t g : game) {
    int32_t f = 0;
    while (f < kColorCount && ConvertFileColorId(f) != g) ++f;
    fileIds.push_back(f);
  }
  return fileIds;
}

namespace {

std::vector<int32_t> Pool(const BoardRecipe& recipe) {
  std::vector<int32_t> left = recipe.colourCounts;
  for (const StackPlan& s : recipe.stacks)
    for (const LayerPlan& l : s.layers)
      for (int32_t c : l.fixed) --left[size_t(c)];
  std::vector<int32_t> pool;
  for (size_t c = 0; c < left.size(); ++c) pool.insert(pool.end(), size_t(left[c]), int32_t(c));
  return pool;
}

// A layer that starts full of one colour would be finished (or, in a storage, pointless)
// before the first move.
bool StartsFinished(const StackPlan& s, const std::vector<int32_t>& layer) {
  if (s.capacity < 2 || int32_t(layer.size()) != s.capacity) return false;
  for (int32_t c : layer)
    if (c != layer.front()) return false;
  return true;
}

std::string JoinRequired(const std::vector<int32_t>& required, const std::vector<int32_t>& palette) {
  std::string text;
  for (size_t i = 0; i < required.size(); ++i) {
    if (i) text += ",";
    text += std::to_string(required[i] < 0 ? -1 : palette[size_t(required[i])]);
  }
  return text;
}

}  // namespace

std::optional<LevelData> DealBoard(const BoardRecipe& recipe, const std::vector<int32_t>& palette, LevelRng& rng,
                                   int32_t levelNumber, int32_t tries) {
  if (!recipe.Balanced() || int32_t(palette.size()) < recipe.ColourCount()) return std::nullopt;
  const std::vector<int32_t> pool = Pool(recipe);
  for (int32_t attempt = 0; attempt < tries; ++attempt) {
    std::vector<int32_t> deck = pool;
    rng.Shuffle(deck);
    size_t next = 0;
    bool finished = false;
    LevelData level;
    level.levelNumber = levelNumber;
    for (const StackPlan& s : recipe.stacks) {
      TubeData t;
      t.tubeType = int32_t(s.type);
      t.maxBallCapacity = s.capacity;
      t.mappleData = s.mapple ? 1 : 0;
      if (s.curtainColour >= 0) t.allowedBallId = palette[size_t(s.curtainColour)];
      if (!s.requiredColours.empty()) t.allowedData = JoinRequired(s.requiredColours, palette);
      for (const LayerPlan& l : s.layers) {
        std::vector<int32_t> colours = l.fixed;
        for (int32_t k = 0; k < l.dealt; ++k) colours.push_back(deck[next++]);
        finished = finished || (s.type != TubeType::Spawner && StartsFinished(s, colours));
        LayerData layer;
        for (int32_t c : colours) layer.ballIds.push_back(palette[size_t(c)]);
        t.layers.push_back(std::move(layer));
      }
      level.tubes.push_back(std::move(t));
    }
    if (!finished) return level;
  }
  return std::nullopt;
}
