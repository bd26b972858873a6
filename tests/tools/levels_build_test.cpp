// The level-building program: dealing a recipe, writing a file, and building the same
// levels again from the committed seed.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/kest_data_utils.h"
#include "engine/log.h"
#include "tools/build_levels_command.h"
#include "tools/levelbuild/level_builder.h"

namespace {

const std::filesystem::path kRepo = std::filesystem::path(TINDLE_FIXTURES).parent_path().parent_path();
const std::filesystem::path kLessons = kRepo / "tools" / "levelbuild" / "lessons";

TEST(LevelsBuild, CommittedFilesAreWhatTheSeedBuilds) {
  engine::LogCapture quiet;
  const LevelBuilder builder(kBuiltInLevelSeed, kLessons);
  // A lesson, the introductions of three mechanics, a multi-stage level, a tall level and a
  // late one. Hard levels are left out: their choice follows the solver's search effort,
  // which a faster solver changes.
  for (int32_t index : {0, 11, 31, 25, 41, 251, 330}) {
    const BuiltLevel level = builder.Build(index);
    ASSERT_TRUE(level.Ok()) << "level " << index + 1 << ": " << level.error;
    for (size_t stage = 0; stage < level.boards.size(); ++stage) {
      const std::string name = LevelFileName(index, int32_t(stage));
      EXPECT_EQ(FormatLevelFile(level.boards[stage].data),
                Kest_DataUtils::GetDataClientByResources("Levels/" + name.substr(0, name.size() - 5)))
          << name << " differs from what build-levels writes";
    }
  }
}

TEST(LevelsBuild, AnotherSeedDealsOtherBoards) {
  engine::LogCapture quiet;
  const BuiltLevel a = LevelBuilder(1, kLessons).Build(60);
  const BuiltLevel b = LevelBuilder(2, kLessons).Build(60);
  ASSERT_TRUE(a.Ok() && b.Ok());
  EXPECT_NE(FormatLevelFile(a.boards[0].data), FormatLevelFile(b.boards[0].data));
  EXPECT_EQ(a.plan.kind, b.plan.kind);
}

TEST(LevelsBuild, DealingUsesEveryBlockOfTheRecipeOnce) {
  LevelRng rng(7);
  StandardParams p;
  p.colours = 6;
  p.ice = 1;
  p.special = 1;
  p.spawnerLayers = 2;
  const BoardRecipe recipe = StandardRecipe(p, rng);
  ASSERT_TRUE(recipe.Balanced());
  const std::vector<int32_t> palette = DrawPalette(recipe.ColourCount(), rng);
  const auto level = DealBoard(recipe, palette, rng, 9);
  ASSERT_TRUE(level);
  std::vector<int32_t> perColour(kColorCount, 0);
  for (const TubeData& t : level->tubes)
    for (const LayerData& l : t.layers)
      for (int32_t id : l.ballIds) ++perColour[size_t(id)];
  for (int32_t c = 0; c < recipe.ColourCount(); ++c) EXPECT_EQ(perColour[size_t(palette[size_t(c)])], 4) << c;
  // The ice stack starts with one block of the colour it must be filled with.
  const auto ice = std::find_if(level->tubes.begin(), level->tubes.end(),
                                [](const TubeData& t) { return t.Type() == TubeType::Ice; });
  ASSERT_NE(ice, level->tubes.end());
  EXPECT_EQ(ice->layers[0].ballIds.size(), 1u);
}

TEST(LevelsBuild, UnbalancedRecipeDealsNothing) {
  LevelRng rng(3);
  BoardRecipe recipe;
  recipe.colourCounts = {4, 4};
  StackPlan s;
  s.layers = {LayerPlan{{}, 4}};
  recipe.stacks = {s, StackPlan{}};  // eight blocks for four dealt slots
  EXPECT_FALSE(recipe.Balanced());
  EXPECT_FALSE(DealBoard(recipe, {0, 1}, rng, 1));
}

TEST(LevelsBuild, FileFormatReadsBack) {
  LevelData level;
  level.levelNumber = 12;
  TubeData special;
  special.tubeType = int32_t(TubeType::SpecialColor);
  special.allowedData = "3,5";
  special.layers = {{}, {{1, 1}}};
  TubeData curtain;
  curtain.tubeType = int32_t(TubeType::Curtain);
  curtain.allowedBallId = 4;
  curtain.mappleData = 1;
  curtain.layers = {{{2, 3, 2}}};
  level.tubes = {special, curtain};
  std::string why;
  const auto back = ParseLevelData(FormatLevelFile(level), &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(FormatLevelFile(*back), FormatLevelFile(level));
  EXPECT_EQ(back->tubes[0].allowedData, "3,5");
  EXPECT_EQ(back->tubes[1].allowedBallId, 4);
  EXPECT_EQ(back->tubes[1].layers[0].ballIds, (std::vector<int32_t>{2, 3, 2}));
}

TEST(LevelsBuild, PlanIntroducesMechanicsOnTheirLevels) {
  const std::vector<int32_t> kinds = {};
  LevelPlan spawner = PlanLevel(MechanicDebut::kSpawner, kinds, {}, 1);
  ASSERT_EQ(spawner.boards.size(), 1u);
  EXPECT_GT(spawner.boards[0].standard.spawnerLayers, 1);
  EXPECT_EQ(spawner.boards[0].standard.reloaders, 1);
  EXPECT_FALSE(PlanLevel(MechanicDebut::kFirstLesson, kinds, {}, 1).lesson.empty());
  // Early boards use few colours, late ones many.
  EXPECT_LE(BaseColours(5), 4);
  EXPECT_GE(BaseColours(340), 10);
}

}  // namespace
