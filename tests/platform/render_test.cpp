// The renderer, end to end: a scene is drawn headless, written as a PNG, read back, and
// checked pixel by pixel where the player would look.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/camera.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/window_backend.h"
#include "support/harness.h"
#include "support/picture.h"

using namespace engine;

namespace {

// The camera's size is half the height of the view, so 160 pixels cover 10 world units. The canvas
// scale follows from the width: 90 pixels for 1080 canvas units, or 12 units to a pixel.
constexpr int kW = 90, kH = 160;  // 16 pixels per world unit with the camera's size of 5
constexpr Color kBackground = Color::Hex(0x204060);
constexpr Color kRed = Color::Hex(0xff0000), kBlue = Color::Hex(0x0000ff), kGreen = Color::Hex(0x00ff00);

using testing_support::Picture;

::testing::AssertionResult Near(SDL_Color got, Color want, int tolerance = 8) {
  // Engine colours run from 0 to 1 and are rounded to the 0 to 255 of the picture. Each channel is
  // compared on its own, so the tolerance takes up rounding and edge blending. Alpha is not looked
  // at.
  int r = int(want.r * 255 + 0.5f), g = int(want.g * 255 + 0.5f), b = int(want.b * 255 + 0.5f);
  if (std::abs(got.r - r) <= tolerance && std::abs(got.g - g) <= tolerance && std::abs(got.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                       << ") is not (" << r << ", " << g << ", " << b << ")";
}

// The one part keeps its default centre and size, which fill the whole sprite, so a sprite's size
// is also the area it paints.
ArtRef Shape(ShapeKind kind = ShapeKind::Rect) {
  auto art = std::make_shared<SpriteArt>();
  ShapePart part;
  part.kind = kind;
  art->parts.push_back(part);
  return art;
}

// Tests add nodes to the persistent scene, and Render runs a frame and reads the result back from
// a PNG. Nodes stay between renders, so a test that loops over cases destroys its own. The members
// are destroyed in reverse order, so the backend goes before the engine and the temporary folder
// last.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    e.Screen().width = kW;
    e.Screen().height = kH;
    cam = Root<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = kBackground;
    backend = platform::CreateHeadlessBackend(kW, kH);
  }

  template <class T>
  T* Root() { return e.Scenes().PersistentScene()->AddRoot<T>(); }

  // A null parent makes the sprite a root of the persistent scene. Sprites are added in call
  // order, and that order decides between equal sorting keys.
  Sprite* AddSprite(Node* parent, Color color, Vec2 size, Vec3 pos = {}, std::string layer = "Default", int order = 0) {
    Sprite* s = parent ? parent->AddChild<Sprite>() : Root<Sprite>();
    s->art = Shape();
    s->color = color;
    s->size = size;
    s->SetLocalPosition(pos);
    s->sortingLayer = std::move(layer);
    s->sortingOrder = order;
    return s;
  }

  // World point to the pixel it lands on (top-left origin).
  static SDL_Point PixelOf(Vec2 world) { return {int(45 + world.x * 16), int(80 - world.y * 16)}; }

  // The frame runs first so that changes made by the test are updated before drawing. Each call
  // overwrites the same file. The check is an EXPECT because ASSERT can't be used in a function
  // that returns a value.
  Picture Render() {
    e.Frame(1.0 / 60);
    std::string path = (dir.Path() / "frame.png").string();
    std::string error;
    EXPECT_TRUE(backend->SaveScreenshot(e, path, &error)) << error;
    return testing_support::ReadPicture(path);
  }

  testing_support::TempDir dir;
  Engine e;
  Camera* cam;
  std::unique_ptr<platform::Backend> backend;
};

TEST_F(RenderTest, SpriteAtTheCentreOverTheBackground) {
  AddSprite(nullptr, kRed, {2, 2});
  Picture pic = Render();
  ASSERT_EQ(pic.w, kW);
  ASSERT_EQ(pic.h, kH);
  EXPECT_TRUE(Near(pic.At(45, 80), kRed));
  EXPECT_TRUE(Near(pic.At(0, 0), kBackground));
  EXPECT_TRUE(Near(pic.At(kW - 1, kH - 1), kBackground));
  // Two units wide is 32 pixels: inside at 14 from the centre, outside at 18.
  EXPECT_TRUE(Near(pic.At(45 + 14, 80), kRed));
  EXPECT_TRUE(Near(pic.At(45 + 18, 80), kBackground));
}

// The holder's scale of 2 turns 0.5 units into one, 16 pixels, so the square reaches 8 from its
// centre: 6 is inside and 11 outside. The bar is 64 by 8 pixels, and once turned it reaches 32 up
// and down but 4 to the sides, so 28 up is blue and 20 to the right is not.
TEST_F(RenderTest, TransformsPlaceRotateAndScale) {
  Node* holder = Root<Node>();
  holder->SetLocalPosition({-1.5f, 2});
  holder->SetLocalScale(2);
  AddSprite(holder, kGreen, {0.5f, 0.5f});  // a 16-pixel square around (-1.5, 2)
  Sprite* bar = AddSprite(nullptr, kBlue, {4, 0.5f}, {1, -3});
  bar->SetLocalRotation(90);  // now tall and thin
  Picture pic = Render();
  SDL_Point g = PixelOf({-1.5f, 2});
  EXPECT_TRUE(Near(pic.At(g.x, g.y), kGreen));
  EXPECT_TRUE(Near(pic.At(g.x + 6, g.y - 6), kGreen));
  EXPECT_TRUE(Near(pic.At(g.x + 11, g.y), kBackground));
  SDL_Point b = PixelOf({1, -3});
  EXPECT_TRUE(Near(pic.At(b.x, b.y - 28), kBlue));
  EXPECT_TRUE(Near(pic.At(b.x + 20, b.y), kBackground));
}

TEST_F(RenderTest, FlipsAndNegativeScaleMirrorTheArt) {
  // Art painted on its left half only.
  auto leftHalf = std::make_shared<SpriteArt>();
  ShapePart part;
  // Art coordinates run from -0.5 to 0.5, so a part of width 0.5 centred on -0.25 covers the left
  // half exactly.
  part.center = {-0.25f, 0};
  part.size = {0.5f, 1};
  leftHalf->parts.push_back(part);
  // A flip and a negative x scale each mirror the art, and both together cancel out, so the last
  // case is on the left again.
  struct Case { bool flipX; float scaleX; bool onLeft; } cases[] = {
      {false, 1, true}, {true, 1, false}, {false, -1, false}, {true, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flipX) + " " + std::to_string(c.scaleX));
    Sprite* s = AddSprite(nullptr, kRed, {2, 2});
    s->art = leftHalf;
    s->flipX = c.flipX;
    s->SetLocalScale({c.scaleX, 1, 1});
    Picture pic = Render();
    // The sprite is 32 pixels wide, so 8 to either side is the middle of each half, well away from
    // the edge between them.
    EXPECT_TRUE(Near(pic.At(45 - 8, 80), c.onLeft ? kRed : kBackground));
    EXPECT_TRUE(Near(pic.At(45 + 8, 80), c.onLeft ? kBackground : kRed));
    Destroy(s);
    // Lets the destroyed sprite leave the scene before the next case adds its own in the same
    // place.
    e.Frame(1.0 / 60);
  }
}

TEST_F(RenderTest, InterfaceDrawsOverTheWorld) {
  // Given a high layer and order on purpose: no sorting key lifts a world sprite above the
  // interface. It is 64 pixels wide, so it still shows 20 pixels out, beyond the image's half
  // width of 10.
  AddSprite(nullptr, kRed, {4, 4}, {}, "Top", 1000);
  auto* canvas = Root<Canvas>();
  auto* img = canvas->AddChild<Image>();
  img->size = {240, 240};  // 20 pixels at this window's canvas scale
  img->color = kBlue;
  Picture pic = Render();
  EXPECT_TRUE(Near(pic.At(45, 80), kBlue));
  EXPECT_TRUE(Near(pic.At(45 + 20, 80), kRed));
}

// The front canvas is created first, so only its sortingOrder can put it on top. In pixels, green
// is 20 square, blue 50 square and the red strip 50 by 10, centred 300 / 12 = 25 below the middle.
// The three samples at 0, 20 and 25 therefore meet one colour each.
TEST_F(RenderTest, CanvasesDrawBySortingOrderAndPartsInTreeOrder) {
  auto* front = Root<Canvas>();
  front->sortingOrder = 5;
  auto* back = Root<Canvas>();
  auto* a = front->AddChild<Image>();
  a->size = {240, 240};
  a->color = kGreen;
  auto* b = back->AddChild<Image>();
  b->size = {600, 600};
  b->color = kBlue;
  auto* later = back->AddChild<Image>();  // a later sibling covers an earlier one
  later->size = {600, 120};
  later->SetLocalPosition({0, -300});
  later->color = kRed;
  Picture pic = Render();
  EXPECT_TRUE(Near(pic.At(45, 80), kGreen));
  EXPECT_TRUE(Near(pic.At(45 + 20, 80), kBlue));
  EXPECT_TRUE(Near(pic.At(45, 80 + 25), kRed));
}

TEST_F(RenderTest, WorldSortsByLayerThenOrderThenTree) {
  // Each row: what is added first, what second, and which must end up on top.
  struct Case {
    const char* layerA; int orderA;
    const char* layerB; int orderB;
    bool aOnTop;
  } cases[] = {
      {"Ball", 0, "Tube", 0, true},       // a later layer wins over tree order
      {"Tube", 3, "Tube", 1, true},       // a higher order wins within a layer
      {"Tube", 1, "Tube", 1, false},      // equal keys: the later node
      {"Unknown", 0, "Default", 1, false} // an unknown layer sorts as Default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layerA) + " " + std::to_string(c.orderA) + " vs " + c.layerB + " " +
                 std::to_string(c.orderB));
    // Both sprites have the same size and place, so the centre pixel shows which was drawn last.
    // Destroying the holder removes the pair before the next row.
    Node* holder = Root<Node>();
    AddSprite(holder, kRed, {2, 2}, {}, c.layerA, c.orderA);
    AddSprite(holder, kBlue, {2, 2}, {}, c.layerB, c.orderB);
    Picture pic = Render();
    EXPECT_TRUE(Near(pic.At(45, 80), c.aOnTop ? kRed : kBlue));
    Destroy(holder);
    e.Frame(1.0 / 60);
  }
}

// The group's layer stands in for those of the sprites below it. In \"ballmove\" the blue sprite
// rises above \"Ball\" in spite of its own \"Background\", and once the group moves to \"Tube\",
// which sorts below \"Ball\", it sinks under the red one. The second render shows that a change
// made later takes effect.
TEST_F(RenderTest, SortingGroupLiftsItsWholeSubtree) {
  AddSprite(nullptr, kRed, {2, 2}, {}, "Ball", 5);
  auto* group = Root<SortingGroup>();
  group->sortingLayer = "ballmove";
  AddSprite(group, kBlue, {2, 2}, {}, "Background", 0);  // would sort far below on its own
  Picture pic = Render();
  EXPECT_TRUE(Near(pic.At(45, 80), kBlue));
  group->sortingLayer = "Tube";
  pic = Render();
  EXPECT_TRUE(Near(pic.At(45, 80), kRed));
}

// Three ways to be invisible, each with its own spot: colour alpha 0 at pixel 13, an inactive node
// at pixel 77, and a blue image in the middle whose own alpha is full but whose group's is 0.
TEST_F(RenderTest, TransparentAndInactivePartsDrawNothing) {
  AddSprite(nullptr, kRed, {2, 2}, {-2, 0})->color.a = 0;
  AddSprite(nullptr, kRed, {2, 2}, {2, 0})->SetActive(false);
  auto* canvas = Root<Canvas>();
  auto* group = canvas->AddChild<CanvasGroup>();
  group->alpha = 0;
  auto* hidden = group->AddChild<Image>();
  hidden->size = {240, 240};
  hidden->color = kBlue;
  Picture pic = Render();
  EXPECT_TRUE(Near(pic.At(PixelOf({-2, 0}).x, 80), kBackground));
  EXPECT_TRUE(Near(pic.At(PixelOf({2, 0}).x, 80), kBackground));
  EXPECT_TRUE(Near(pic.At(45, 80), kBackground));
}

TEST_F(RenderTest, CanvasGroupAlphaMultipliesDownTheTree) {
  auto* canvas = Root<Canvas>();
  auto* outer = canvas->AddChild<CanvasGroup>();
  outer->alpha = 0.5f;
  auto* inner = outer->AddChild<CanvasGroup>();
  inner->alpha = 0.5f;
  auto* img = inner->AddChild<Image>();
  img->size = {240, 240};
  img->color = Color::White();
  Picture pic = Render();
  // A quarter of white over the background.
  Color want = Lerp(kBackground, Color::White(), 0.25f);
  // The expected pixel is about (88, 112, 136). If just one of the two groups counted, red would
  // be near 144, far outside the tolerance of 6.
  EXPECT_TRUE(Near(pic.At(45, 80), want, 6));
}

// The clip is 32 pixels square and so reaches 16 from the centre: red shows at 12 and is cut at
// 20, though the sprite itself reaches 48. The blue sprite, 40 pixels up, is not a child of the
// clip and must be drawn in full.
TEST_F(RenderTest, ClipRectClipsItsDescendants) {
  auto* clip = Root<ClipRect>();
  clip->size = {2, 2};
  AddSprite(clip, kRed, {6, 6});
  AddSprite(nullptr, kBlue, {1, 1}, {0, 2.5f});  // outside the clip but not under it
  Picture pic = Render();
  EXPECT_TRUE(Near(pic.At(45, 80), kRed));
  EXPECT_TRUE(Near(pic.At(45 + 12, 80), kRed));
  EXPECT_TRUE(Near(pic.At(45 + 20, 80), kBackground));
  EXPECT_TRUE(Near(pic.At(45, 80 - 40), kBlue));
}

// The bar sits 480 / 12 = 40 pixels above the centre and the dial as far below. Half a horizontal
// fill keeps the left 20 of the bar's 40 pixels. A quarter of the radial fill runs clockwise from
// the top, so of the three corners sampled the upper right one alone is red.
TEST_F(RenderTest, ImageFillShowsItsShare) {
  auto* canvas = Root<Canvas>();
  auto* bar = canvas->AddChild<Image>();
  bar->size = {480, 240};  // 40 x 20 pixels around the centre
  bar->SetLocalPosition({0, 480});
  bar->color = kGreen;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  auto* dial = canvas->AddChild<Image>();
  // The bar has no art and the dial has some, so the fill is tested on both kinds of image.
  dial->art = Shape();
  dial->size = {480, 480};
  dial->SetLocalPosition({0, -480});
  dial->color = kRed;
  dial->fillMethod = FillMethod::Radial360;
  dial->fillAmount = 0.25f;  // twelve to three o'clock
  Picture pic = Render();
  int barY = 80 - 40, dialY = 80 + 40;
  EXPECT_TRUE(Near(pic.At(45 - 10, barY), kGreen));
  EXPECT_TRUE(Near(pic.At(45 + 10, barY), kBackground));
  EXPECT_TRUE(Near(pic.At(45 + 10, dialY - 10), kRed));
  EXPECT_TRUE(Near(pic.At(45 - 10, dialY - 10), kBackground));
  EXPECT_TRUE(Near(pic.At(45 + 10, dialY + 10), kBackground));
}

TEST_F(RenderTest, TextLeavesInkInItsColourAndOutline) {
  auto* label = Root<TextLabel>();
  label->text = "WWW";
  label->fontSize = 1.2f;  // about 19 pixels
  label->color = kGreen;
  label->outlineWidth = 0.12f;
  label->outlineColor = kRed;
  Picture pic = Render();
  // Every pixel is sorted by colour. The background test is tight at 12, so faint edge pixels
  // count as ink too, while green and red allow 40 because smoothed edges mix them. outside counts
  // ink beyond 40 pixels sideways or 16 up and down, limits that lie within the picture, so a
  // label that strays is noticed.
  int green = 0, red = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      SDL_Color c = pic.At(x, y);
      bool ink = !Near(c, kBackground, 12);
      if (ink && (std::abs(y - 80) > 16 || std::abs(x - 45) > 40)) ++outside;
      if (Near(c, kGreen, 40)) ++green;
      if (Near(c, kRed, 40)) ++red;
    }
  EXPECT_GT(green, 20);
  EXPECT_GT(red, 20);
  EXPECT_EQ(outside, 0) << "a centred label stays around its position";
}

// With no speed and with equal start and end values, all five particles sit on the burst's
// position as 16-pixel green squares whatever their age, so one sample at (77, 48) is enough.
TEST_F(RenderTest, ParticlesDrawWhereTheyAre) {
  auto* burst = Root<ParticleBurst>();
  burst->SetLocalPosition({2, 2});
  burst->count = 5;
  burst->speedMin = burst->speedMax = 0;
  burst->startSize = burst->endSize = 1;
  burst->startColor = burst->endColor = kGreen;
  burst->seed = 3;
  burst->Play();
  Picture pic = Render();
  SDL_Point p = PixelOf({2, 2});
  EXPECT_TRUE(Near(pic.At(p.x, p.y), kGreen, 20));
  EXPECT_TRUE(Near(pic.At(45, 80), kBackground));
}

// Without an active camera the world is not drawn and its background colour is not used, hence
// black in the middle. The image needs no camera and appears 600 / 12 = 50 pixels up.
TEST_F(RenderTest, NoCameraStillDrawsTheInterface) {
  cam->SetActive(false);
  AddSprite(nullptr, kRed, {2, 2});
  auto* img = Root<Canvas>()->AddChild<Image>();
  img->size = {240, 240};
  img->SetLocalPosition({0, 600});
  img->color = kBlue;
  Picture pic = Render();
  EXPECT_TRUE(Near(pic.At(45, 80), Color::Black()));
  EXPECT_TRUE(Near(pic.At(45, 80 - 50), kBlue));
}

// The backend was created for 90 by 160, yet the picture takes the size the engine's screen has
// when it is saved. A path in a folder that does not exist makes the call return false, with the
// path in the message.
TEST_F(RenderTest, ScreenshotFollowsTheScreenSizeAndReportsBadPaths) {
  e.Screen().width = 60;
  e.Screen().height = 100;
  Picture pic = Render();
  EXPECT_EQ(pic.w, 60);
  EXPECT_EQ(pic.h, 100);
  std::string error;
  EXPECT_FALSE(backend->SaveScreenshot(e, (dir.Path() / "missing" / "x.png").string(), &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(RenderWindow, OpensOnTheDummyDriverAndTakesPictures) {
  // The 0 leaves a driver that is already set alone, and the test skips itself if that is not the
  // dummy one. After this call the variable is certain to exist, so the next line can make a
  // string from it.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (std::string(std::getenv("SDL_VIDEODRIVER")) != "dummy") GTEST_SKIP() << "runs on the dummy video driver";
  testing_support::TempDir dir;
  std::string error;
  auto window = platform::CreateWindowBackend({}, &error);
  ASSERT_TRUE(window) << error;
  Engine e;
  e.Scenes().PersistentScene()->AddRoot<Camera>()->backgroundColor = kRed;
  EXPECT_TRUE(window->PumpEvents(e));
  EXPECT_EQ(e.Screen().width, 540);
  EXPECT_EQ(e.Screen().height, 960);
  e.Frame(1.0 / 60);
  window->Present(e);
  std::string path = (dir.Path() / "window.png").string();
  ASSERT_TRUE(window->SaveScreenshot(e, path, &error)) << error;
  // IMG_Load hands over the surface, so the test has to free it. The ASSERT keeps a null one from
  // being read.
  SDL_Surface* shot = IMG_Load(path.c_str());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, 540);
  SDL_FreeSurface(shot);
}

// A frame is shown again only when something on it changed: each change below makes one
// frame, and the frame after it, unchanged, makes none. Particles in flight make every frame.
TEST_F(RenderTest, OnlyAChangedFrameIsPresented) {
  Sprite* sprite = AddSprite(nullptr, kRed, {2, 2});
  Canvas* canvas = Root<Canvas>();
  TextLabel* label = canvas->AddChild<TextLabel>();
  label->text = "12";
  label->size = {200, 80};
  Image* image = canvas->AddChild<Image>();
  image->art = Shape();
  image->size = {100, 100};
  auto frame = [&] {
    e.Frame(1.0 / 60);
    return backend->Present(e);
  };
  EXPECT_TRUE(frame()) << "the first frame";
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"colour", [&] { sprite->color = kBlue; }},
      {"place", [&] { sprite->SetLocalPosition({0.5f, 0, 0}); }},
      {"size", [&] { sprite->size = {3, 2}; }},
      {"art", [&] { sprite->art = Shape(ShapeKind::Ellipse); }},
      {"text", [&] { label->text = "13"; }},
      {"text colour", [&] { label->color = kGreen; }},
      {"fill", [&] { image->fillMethod = FillMethod::Horizontal, image->fillAmount = 0.5f; }},
      {"background", [&] { cam->backgroundColor = kGreen; }},
      {"camera", [&] { cam->SetLocalPosition({1, 0, 0}); }},
      {"hidden", [&] { sprite->SetActive(false); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(frame()) << "nothing changed yet";
    change();
    EXPECT_TRUE(frame());
  }
  EXPECT_FALSE(frame());
  auto* burst = Root<ParticleBurst>();
  burst->count = 5;
  burst->lifetimeMin = burst->lifetimeMax = 0.5f;
  burst->Play();
  const uint64_t before = backend->FramesPresented();
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(backend->FramesPresented(), before + 20) << "particles in flight";
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_FALSE(frame()) << "the burst is over";
}

// In a window an unchanged frame is not presented, but one the desktop asks again for is.
TEST(RenderWindow, AStillWindowPresentsNothingUntilItIsExposed) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (std::string(std::getenv("SDL_VIDEODRIVER")) != "dummy") GTEST_SKIP() << "runs on the dummy video driver";
  std::string error;
  auto window = platform::CreateWindowBackend({}, &error);
  ASSERT_TRUE(window) << error;
  Engine e;
  e.Scenes().PersistentScene()->AddRoot<Camera>()->backgroundColor = kRed;
  auto frame = [&] {
    window->PumpEvents(e);
    e.Frame(1.0 / 60);
    return window->Present(e);
  };
  for (int i = 0; i < 5; ++i) frame();
  const uint64_t settled = window->FramesPresented();
  for (int i = 0; i < 60; ++i) EXPECT_FALSE(frame());
  SDL_Event expose{};
  expose.type = SDL_WINDOWEVENT;
  expose.window.event = SDL_WINDOWEVENT_EXPOSED;
  ASSERT_EQ(SDL_PushEvent(&expose), 1);
  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame());
  EXPECT_EQ(window->FramesPresented(), settled + 1);
}

TEST(RendererChoice, SoftwareOpenGlIsToldByNameAndByTheMachine) {
  for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa X11 swrast"})
    EXPECT_TRUE(platform::IsSoftwareRasteriser(soft)) << soft;
  for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                          "AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", ""})
    EXPECT_FALSE(platform::IsSoftwareRasteriser(gpu)) << gpu;

  testing_support::TempDir dev;
  std::map<std::string, std::string> env;
  auto getenv = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  auto onlySoftware = [&] { return platform::OnlySoftwareOpenGl(getenv, dev.Path()); };
#ifdef __linux__
  EXPECT_TRUE(onlySoftware()) << "no graphics device";
  std::filesystem::create_directories(dev.Path() / "dri");
  std::ofstream(dev.Path() / "dri" / "renderD128").put('x');
  EXPECT_FALSE(onlySoftware()) << "a render node";
#endif
  env["LIBGL_ALWAYS_SOFTWARE"] = "0";
  EXPECT_EQ(onlySoftware(), false);
  env["LIBGL_ALWAYS_SOFTWARE"] = "1";
  EXPECT_TRUE(onlySoftware());
  env.erase("LIBGL_ALWAYS_SOFTWARE");
  env["GALLIUM_DRIVER"] = "llvmpipe";
  EXPECT_TRUE(onlySoftware());
}

TEST(RenderWindow, WithoutADisplayTheErrorNamesXvfbRun) {
  // An unset variable and an empty one are both saved as an empty string, and restore turns that
  // into an unset variable. The same rule makes the \"\" in the driver loop below mean that no
  // driver is asked for.
  auto saved = [](const char* name) { return std::getenv(name) ? std::string(std::getenv(name)) : std::string(); };
  auto restore = [](const char* name, const std::string& value) {
    if (value.empty()) unsetenv(name);
    else setenv(name, value.c_str(), 1);
  };
  std::string oldDriver = saved("SDL_VIDEODRIVER"), oldDisplay = saved("DISPLAY"), oldWayland = saved("WAYLAND_DISPLAY");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Asking for X11 outright, and asking for nothing, where SDL would fall back to a driver
  // that draws nowhere.
  for (const char* driver : {"x11", ""}) {
    SCOPED_TRACE(driver);
    restore("SDL_VIDEODRIVER", driver);
    std::string error;
    auto window = platform::CreateWindowBackend({}, &error);
    // EXPECT and not ASSERT: returning early would skip the restores at the end and leave later
    // tests without their display variables.
    EXPECT_FALSE(window);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
  }
  restore("SDL_VIDEODRIVER", oldDriver);
  restore("DISPLAY", oldDisplay);
  restore("WAYLAND_DISPLAY", oldWayland);
}

}  // namespace
