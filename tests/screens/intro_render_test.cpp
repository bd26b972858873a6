// The introductions as a player sees them: each popup drawn headless in portrait and in
// landscape shows its card around a board window, and the board in the window moves while
// the demonstration runs. With TINDLE_INTRO_SHOTS=DIR the pictures are kept in DIR to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "board/game_manager.h"
#include "framework/driver_registry.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"
#include "platform/sdl/headless_backend.h"
#include "screens/intro/intro_card.h"
#include "screens/intro/intro_popups.h"
#include "support/harness.h"
#include "support/picture.h"

namespace {

using testing_support::Picture;

// Draws each introduction popup into a picture file and judges it by its pixels. For each screen
// size the test sets up the screen and the backend, opens the popups in turn, takes two pictures a
// moment apart with Shoot() and compares them over the board's window. This function weighs a
// colour into one value from 0 to 255, which the light and dark checks use.
int Brightness(SDL_Color c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

class IntroRenderTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  // Only registers the scene; the test loads it after setting the screen size.
  IntroRenderTest() {
    RegisterIntroPopups();
    h.Engine().Scenes().Register("Play", [](engine::Scene& s) {
      s.AddRoot<GameManager>();
      auto* canvas = s.AddRoot<engine::Canvas>("Canvas");
      auto* menu = s.AddRoot<GM_Menu>();
      menu->screenHolder = canvas->AddChild<engine::Node>("Screens");
      menu->popupHolder = canvas->AddChild<engine::Node>("Popups");
    });
  }
  ~IntroRenderTest() override {
    h.Engine().Shutdown();
  }

  // Needs the backend, which the test body creates once it knows the size.
  Picture Shoot(const std::string& name) {
    std::filesystem::path path = dir.Path() / (name + ".png");
    std::string error;
    EXPECT_TRUE(backend->SaveScreenshot(h.Engine(), path.string(), &error)) << error;
    // The folder must already exist, as copy_file() makes none and throws on failure.
    if (const char* keep = std::getenv("TINDLE_INTRO_SHOTS"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    return testing_support::ReadPicture(path.string());
  }

  testing_support::Harness h;
  testing_support::TempDir dir;
  // Declared last and so destroyed first, before the harness whose engine it draws.
  std::unique_ptr<platform::Backend> backend;
};

TEST_P(IntroRenderTest, EachPopupShowsItsCardAndAMovingBoard) {
  auto [w, hgt] = GetParam();
  h.Engine().Screen().width = w;
  h.Engine().Screen().height = hgt;
  backend = platform::CreateHeadlessBackend(w, hgt);
  // 540x960 gives 0.5; 1280x720 gives 0.375, the height being the tighter side.
  const float s = std::min(w / 1080.f, hgt / 1920.f);
  // Turns card units, centred with y upwards, into pixels: (-400, -360) at 540x960 becomes (70,
  // 660).
  auto pixel = [&](float cx, float cy) { return std::pair<int, int>{int(w / 2 + cx * s), int(hgt / 2 - cy * s)}; };
  // Samples stay 30 units inside the stage's edges, around a centre 200 above the screen's middle.
  const float stageX = kIntroStageSize.x / 2 - 30, stageY = kIntroStageSize.y / 2 - 30, stageMid = 200;

  // The reloader's popup is the one the spawner's hands over to.
  const std::pair<int, bool> shows[] = {{7, false},   {11, false},  {31, false}, {31, true},
                                        {209, false}, {212, false}, {251, false}};
  for (auto [level, handOver] : shows) {
    h.LoadScene("Play");
    ASSERT_TRUE(ShowMechanicIntro(level));
    // Hiding the spawner's popup brings up the reloader's at once, without a frame in between.
    if (handOver) ShownIntro()->Hide();
    ASSERT_NE(ShownIntro(), nullptr);
    const std::string name = ShownIntro()->ClassName() + "_" + std::to_string(w) + "x" + std::to_string(hgt);

    h.RunFor(1.6);
    Picture a = Shoot(name + "_a");
    h.RunFor(0.6);
    Picture b = Shoot(name + "_b");
    ASSERT_EQ(a.w, w);

    // The card is light around a dark window; the window's board has moved between the two.
    auto [cardX, cardY] = pixel(-400, -360);
    EXPECT_GT(Brightness(a.At(cardX, cardY)), 200) << name << ": the card";
    int changed = 0, samples = 0;
    for (float y = -stageY; y <= stageY; y += 8)
      for (float x = -stageX; x <= stageX; x += 8) {
        auto [px, py] = pixel(x, stageMid + y);
        SDL_Color ca = a.At(px, py), cb = b.At(px, py);
        // The comparison applies to the whole sum, so each sample adds 1 or 0.
        changed += std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b) > 60;
        ++samples;
      }
    // More than one sample in a hundred must differ.
    EXPECT_GT(changed, samples / 100) << name << ": the demonstration moves";
    auto [cornerX, cornerY] = pixel(-stageX + 10, stageMid + stageY - 10);
    EXPECT_LT(Brightness(a.At(cornerX, cornerY)), 120) << name << ": the board's window";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, IntroRenderTest, ::testing::Values(std::pair{540, 960}, std::pair{1280, 720}),
                         [](const auto& info) {
                           // Names each run by its size, such as 540x960.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
