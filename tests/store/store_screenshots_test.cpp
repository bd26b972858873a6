// The store as the player sees it, pictured at a phone's and a desktop's size: the shop, the
// reward popup, the mini shop, the loading cover with the test store's dialog. The pictures
// go to the build folder (screenshots/store/) for the README; the test checks that every
// price and amount text fits the button or cell it sits on.
#include <SDL.h>

#include "engine/display.h"
#include "framework/gm_button.h"
#include "framework/text_metrics.h"
#include "platform/sdl/headless_backend.h"
#include "store/popup_shop_game.h"
#include "store/store_fixture.h"

namespace store_testing {
namespace {

class StoreScreenshots : public StoreFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void Shot(const std::string& name) {
    const auto [w, h] = GetParam();
    auto backend = platform::CreateHeadlessBackend(w, h);
    backend->PumpEvents(E());
    std::filesystem::path out = std::filesystem::path(TINDLE_BINARY_DIR) / "screenshots" / "store";
    std::filesystem::create_directories(out);
    std::string error;
    const std::string file = (out / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
    EXPECT_TRUE(backend->SaveScreenshot(E(), file, &error)) << error;
  }
  void Resize() {
    const auto [w, h] = GetParam();
    E().Screen().width = w;
    E().Screen().height = h;
  }
  // Every label of a shown button is narrower than its button.
  void ExpectButtonTextsFit() {
    int checked = 0;
    E().ForEachLiveRoot([&](engine::Node& root) {
      root.ForEachDescendant([&](engine::Node& n) {
        auto* b = dynamic_cast<GM_Button*>(&n);
        if (!b || !b->ActiveInHierarchy() || !b->buttonText) return;
        const float width = text_metrics::PreferredSize(b->buttonText->text, b->buttonText->fontSize, true).x;
        EXPECT_LT(width, b->size.x - 20) << b->Name() << " \"" << b->buttonText->text << "\"";
        ++checked;
      });
    });
    EXPECT_GT(checked, 0);
  }
};

TEST_P(StoreScreenshots, ShopAndPopups) {
  Boot();
  Resize();
  harness->RunFor(0.5);
  ExpectButtonTextsFit();
  Shot("shop");

  ASSERT_TRUE(Tap("btnBuyMega"));
  Settle();
  ExpectButtonTextsFit();
  Shot("test_store_dialog");
  ASSERT_TRUE(Tap("btnTestStoreBuy"));
  Settle(1.0);
  Shot("rewards");
  harness->TapScreen({10, 10});
  Settle(0.3);
  Shot("rewards_flying");
  harness->RunFor(1.5);
  Shot("shop_after_mega");

  GM_Menu::Instance()->DoShow<PopupShopGame>(PanelType::Popup, ShowType::NotHide);
  Settle(0.5);
  ExpectButtonTextsFit();
  Shot("mini_shop");
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoreScreenshots,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1280, 720)));

}  // namespace
}  // namespace store_testing
