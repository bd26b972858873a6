// The art texture cache: size buckets, and how a scale tween borrows textures instead of
// rasterising every frame.
#include "platform/sdl/art_cache.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/sdl_handles.h"

using namespace engine;
using platform::ArtCache;

namespace {

// The inputs rise, so comparing each result with `last` also checks that a larger picture never
// gets a smaller bucket. The upper bound is one eighth above the request, or the next whole pixel
// for tiny sizes: 17 may give at most 19, while 0.4 must give exactly 1.
TEST(RenderArtCache, SizesRoundUpInSmallSteps) {
  int last = 0;
  for (float px : {0.4f, 1.f, 17.f, 32.f, 33.f, 100.f, 101.f, 700.f, 2049.f}) {
    int q = platform::ArtCache::Quantise(px);
    EXPECT_GE(q, px);
    EXPECT_LE(q, std::max(std::ceil(px), px * 1.125f)) << px;
    EXPECT_GE(q, last);
    last = q;
  }
  // Sharing a bucket is what lets near sizes share a texture. Together with the bound above, this
  // puts the bucket for 100 between 103 and 112.
  EXPECT_EQ(platform::ArtCache::Quantise(100), platform::ArtCache::Quantise(103));
  EXPECT_EQ(platform::ArtCache::Quantise(0), 0);
}

class RenderArtCacheTest : public ::testing::Test {
 protected:
  RenderArtCacheTest()
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface.get())) {
    auto a = std::make_shared<SpriteArt>();
    ShapePart p;
    p.kind = ShapeKind::RoundedRect;
    p.corner = 0.2f;
    a->parts.push_back(p);
    a->shadow = true;
    art = a;
  }
  // A popup growing from 8 to 400 pixels over 20 frames; how many frames drew a stand-in.
  int GrowAndCountStandIns(ArtCache& cache) {
    int standIns = 0;
    for (int f = 0; f <= 20; ++f) {
      cache.BeginFrame();
      // The size climbs 19.6 pixels a frame: 8, 27.6, 47.2 and so on up to 400 at f = 20. A
      // texture whose key is not the bucket of the requested size was borrowed from another size.
      float px = 8 + (400 - 8) * float(f) / 20;
      const platform::ArtTexture* t = cache.Get(art, px, px);
      EXPECT_TRUE(t);
      if (t && t->keyWidth != ArtCache::Quantise(px)) ++standIns;
    }
    return standIns;
  }
  // The renderer draws into this surface, so the surface is declared first: it is built before the
  // renderer and destroyed after it. The caches are locals of the tests and go before both.
  platform::SurfacePtr surface;
  platform::RendererPtr renderer;
  ArtRef art;
};

TEST_F(RenderArtCacheTest, AGrowingPictureBorrowsAndARestingOneIsExact) {
  ArtCache cache(renderer.get());
  cache.AllowStandIns(true);
  EXPECT_GT(GrowAndCountStandIns(cache), 10);
  // Going from 8 to 400 is a factor of 50, a little under six doublings, so 8 leaves some slack
  // while still ruling out a drawing per frame.
  EXPECT_LE(cache.Rasterised(), 8u) << "about one rasterisation per doubling";
  cache.BeginFrame();
  const platform::ArtTexture* rest = cache.Get(art, 400, 400);
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->keyWidth, ArtCache::Quantise(400)) << "the second frame at one size draws it properly";
}

TEST_F(RenderArtCacheTest, SinglePicturesAreAlwaysExact) {
  ArtCache cache(renderer.get());
  EXPECT_EQ(GrowAndCountStandIns(cache), 0);
  cache.BeginFrame();
  const platform::ArtTexture* t = cache.Get(art, 130, 70);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->keyWidth, ArtCache::Quantise(130));
  EXPECT_EQ(t->keyHeight, ArtCache::Quantise(70));
  EXPECT_EQ(cache.Get(art, 130, 70), t) << "and cached";
  // Null art and a zero width both yield no texture, so a caller has to check the result before
  // using it.
  EXPECT_FALSE(cache.Get(nullptr, 10, 10));
  EXPECT_FALSE(cache.Get(art, 0, 10));
}

TEST_F(RenderArtCacheTest, TheCacheStaysWithinItsBudget) {
  ArtCache cache(renderer.get(), 4);
  // Neighbouring sizes may share a bucket, but the one-eighth bound still forces more than four:
  // 10 gives at most 11, 12 at most 13, 14 at most 15, 16 at most 18, and 19 needs another. The
  // cache must therefore drop entries to end at four.
  for (int px = 10; px < 30; ++px) cache.Get(art, float(px), float(px));
  EXPECT_EQ(cache.Size(), 4u);
}

}  // namespace

namespace {

// A background far larger than the window is drawn only as far as it shows, and again when
// more of it comes into view; in single pictures it is always drawn whole.
TEST_F(RenderArtCacheTest, HugeArtIsDrawnAsFarAsItShows) {
  auto sky = std::make_shared<SpriteArt>();
  ShapePart p;
  p.kind = ShapeKind::Rect;
  p.gradient = true;
  p.fill2 = Color::Black();
  sky->parts.push_back(p);
  ArtRef big = sky;
  // Views are in the art's own units, where the whole picture runs from -0.5 to 0.5. This one is
  // 0.2 wide, or 600 of 3000 pixels, so a width under 1000 leaves room for a margin.
  const platform::ArtView centre{{-0.1f, -0.1f}, {0.1f, 0.1f}};

  ArtCache window(renderer.get());
  window.AllowStandIns(true);
  window.BeginFrame();
  const platform::ArtTexture* t = window.Get(big, 3000, 3000, &centre);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->partial);
  EXPECT_LT(t->width, 1000);
  EXPECT_LE(t->boundsMin.x, centre.lo.x);
  EXPECT_GE(t->boundsMax.y, centre.hi.y);
  EXPECT_EQ(window.Get(big, 3000, 3000, &centre), t) << "the same view needs nothing new";
  EXPECT_EQ(window.Rasterised(), 1u);

  // This view lies beyond what the first texture can cover: under 1000 pixels is less than 0.34
  // units, so a second drawing is needed.
  const platform::ArtView corner{{0.3f, 0.3f}, {0.45f, 0.45f}};
  window.BeginFrame();
  t = window.Get(big, 3000, 3000, &corner);
  ASSERT_TRUE(t);
  EXPECT_EQ(window.Rasterised(), 2u);
  EXPECT_LE(t->boundsMin.x, corner.lo.x);
  EXPECT_GE(t->boundsMax.x, corner.hi.x);

  const platform::ArtView all{{-0.5f, -0.5f}, {0.5f, 0.5f}};
  window.BeginFrame();
  t = window.Get(big, 3000, 3000, &all);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->partial) << "most of it shows: drawn whole";

  ArtCache single(renderer.get());
  t = single.Get(big, 3000, 3000, &centre);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->partial);
  EXPECT_GT(t->width, 3000);
}

}  // namespace
