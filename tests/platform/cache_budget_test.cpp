// The texture caches of a window: sized to what the window can show, never below what a frame
// just used, and emptied of what a scene change left behind once the new scene has settled.
#include "platform/sdl/cache_budget.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_handles.h"

using namespace engine;
using platform::CacheBudget;

namespace {

class CacheBudgetTest : public ::testing::Test {
 protected:
  CacheBudgetTest()
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface.get())),
        art(renderer.get()),
        text(renderer.get()) {}

  static ArtRef NewArt() {
    auto a = std::make_shared<SpriteArt>();
    a->parts.push_back(ShapePart{});
    return a;
  }
  // One frame of the window that draws `shown` at 100x100 pixels (40 kB each).
  void Frame(const std::vector<ArtRef>& shown, uint64_t scene, int width = 540, int height = 960) {
    budget.BeforeFrame(scene, art, text);
    art.BeginFrame();
    budget.BeforeDraw(art, text);
    for (const ArtRef& a : shown) ASSERT_TRUE(art.Get(a, 100, 100));
    budget.AfterDraw(width, height, art, text);
  }

  platform::SurfacePtr surface;
  platform::RendererPtr renderer;
  platform::ArtCache art;
  platform::TextCache text;
  CacheBudget budget;
};

TEST_F(CacheBudgetTest, TheBudgetFollowsTheWindowAndNeverStarvesAFrame) {
  const std::vector<ArtRef> board{NewArt(), NewArt()};
  Frame(board, 1, 540, 960);
  EXPECT_EQ(art.MaxBytes(), CacheBudget::kMinArtBytes) << "a small window keeps the least";
  Frame(board, 1, 1080, 1920);
  EXPECT_EQ(art.MaxBytes(), CacheBudget::kArtScreens * 1080 * 1920 * 4);
  Frame(board, 1, 8000, 8000);
  EXPECT_EQ(art.MaxBytes(), CacheBudget::kMaxArtBytes) << "and a huge one no more than the cap";
  EXPECT_LT(CacheBudget::TextBytesFor(540, 960), CacheBudget::ArtBytesFor(540, 960));

  // A frame that uses more than the window's share lifts the budget to twice what it used.
  std::vector<ArtRef> crowd;
  for (int i = 0; i < 400; ++i) crowd.push_back(NewArt());  // 400 x 40 kB = 16 MB
  Frame(crowd, 1, 540, 960);
  const uint64_t before = art.Tick();
  const size_t rasterised = art.Rasterised();
  Frame(crowd, 1, 540, 960);
  EXPECT_EQ(art.Rasterised(), rasterised) << "the frame's art stays cached";
  EXPECT_GT(art.BytesUsedSince(before), CacheBudget::kMinArtBytes / 2);
  EXPECT_GE(art.MaxBytes(), 2 * art.BytesUsedSince(before));
}

TEST_F(CacheBudgetTest, ASceneChangeDropsWhatTheNewSceneDoesNotUseOnceItHasSettled) {
  const std::vector<ArtRef> map{NewArt(), NewArt(), NewArt()}, board{NewArt(), NewArt()};
  for (int i = 0; i < 10; ++i) Frame(map, 1);
  EXPECT_EQ(art.Size(), 3u);
  std::vector<ArtRef> both = board;
  both.push_back(map[0]);  // the new scene shows one of the old one's pictures too
  for (int i = 0; i < CacheBudget::kSettleFrames; ++i) Frame(both, 2);
  EXPECT_EQ(art.Size(), 5u) << "nothing goes while the new scene settles";
  Frame(both, 2);
  Frame(both, 2);
  EXPECT_EQ(art.Size(), 3u) << "the old scene's pictures the new one does not show are gone";
  const size_t rasterised = art.Rasterised();
  for (int i = 0; i < 2 * CacheBudget::kSettleFrames; ++i) Frame(both, 2);
  EXPECT_EQ(art.Rasterised(), rasterised) << "what the scene shows is never drawn again";
  EXPECT_EQ(art.Size(), 3u);
}

}  // namespace
