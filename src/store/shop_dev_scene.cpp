/*
 * Builds a stage on which the shop can run by itself and registers it as "ShopDev". BuildShopDev
 * lays out a canvas with holders for screens and popups, gold and lives counters, and a pool of
 * flying icons, then opens the shop through a menu of its own. The counters double as the hub's
 * landing points for reward flights, and they and the icons are set up before the shop is shown.
 */
#include "store/shop_dev_scene.h"

#include "data/kest_user_data.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "framework/gm_menu.h"
#include "framework/ui_kit.h"
#include "hub/world_messenger.h"
#include "store/screen_shop.h"
#include "store/ui_vfx_manager.h"

namespace {

using engine::Color;
namespace pal = ui_kit::palette;

// The counters as the main scene shows them, reading the wallet each frame.
class DevCounters : public engine::Behaviour {
 public:
  DevCounters() : Behaviour("DevCounters") {}
  // Both labels must be set before the first Update that finds a save store, since it writes
  // through them unchecked.
  engine::TextLabel* gold = nullptr;
  engine::TextLabel* lives = nullptr;
  void Update() override {
    Kest_UserData* store = Kest_UserData::Instance();
    if (!store) return;
    gold->text = std::to_string(store->dataUser.mGold);
    // mLives counts the lives missing from five, so a stored 2 shows "3".
    lives->text = store->dataUser.IsInfinityLives() ? "∞" : std::to_string(5 - store->dataUser.mLives);
  }
};

void BuildShopDev(engine::Scene& s) {
  auto* cam = s.AddRoot<engine::Camera>("Main Camera");
  cam->backgroundColor = pal::kSkyBottom;
  auto* canvas = s.AddRoot<engine::Canvas>("Canvas");
  // Screens come before popups, and the counters and flying icons after both, because later
  // siblings are drawn over earlier ones.
  auto* screens = canvas->AddChild<engine::Node>("Screens");
  auto* popups = canvas->AddChild<engine::Node>("Popups");

  auto* bar = canvas->AddChild<DevCounters>();
  const Color pill{0.08f, 0.06f, 0.16f, 0.55f};
  engine::Image* goldPill = ui_kit::AddImage(bar, "GoldCounter", ui_kit::PillArt(pill, Color::White().WithAlpha(0.25f)),
                                             {330, 96}, {-290, 860, 0});
  engine::Image* coin = ui_kit::AddImage(goldPill, "GoldIcon", ui_kit::CoinArt(), {112, 112}, {-150, 2, 0});
  ui_kit::LabelStyle num{.fontSize = 56, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color{0, 0, 0, 0.4f}};
  bar->gold = ui_kit::AddLabel(goldPill, "Gold", "0", num, {20, 0, 0});
  engine::Image* livesPill = ui_kit::AddImage(bar, "LivesCounter", ui_kit::PillArt(pill, Color::White().WithAlpha(0.25f)),
                                              {250, 96}, {290, 860, 0});
  engine::Image* heart = ui_kit::AddImage(livesPill, "HeartIcon", ui_kit::HeartArt(), {104, 96}, {-110, 4, 0});
  bar->lives = ui_kit::AddLabel(livesPill, "Lives", "5", num, {20, 0, 0});
  // A bare node with no picture: it only gives flights towards the play button a position to aim
  // at.
  auto* playTarget = bar->AddChild<engine::Node>("PlayTarget");
  playTarget->SetLocalPosition({0, -860, 0});
  if (WorldMessenger* hub = WorldMessenger::Instance()) {
    hub->mCoinTop = coin;
    hub->mLiveTop = heart;
    hub->mPlayBtn = playTarget;
  }

  auto* icon = canvas->AddChild<ItemUiFx>(engine::Vec2{92, 92}, "FlyIcon");
  auto* flying = canvas->AddChild<engine::Node>("FlyingIcons");
  // The fields are filled before the canvas adopts the manager, because its Awake clones the
  // template icon into the pool and reads them.
  auto vfx = std::make_unique<UiVfxManager>();
  vfx->pointPref = icon;
  vfx->pHold = flying;
  vfx->arcHeight = 170;
  for (int i = 0; i < 5; ++i) vfx->sprs[size_t(i)] = ui_kit::ItemIconArt(i);
  canvas->Adopt(std::move(vfx));

  auto* menu = s.AddRoot<GM_Menu>();
  // The holders must be in place before DoShow, which needs somewhere to put the screen.
  menu->screenHolder = screens;
  menu->popupHolder = popups;
  menu->DoShow<ScreenShop>(PanelType::Screen, ShowType::DissmissCurrent);
}

}  // namespace

void RegisterShopDevScene(engine::SceneManager& scenes) { scenes.Register("ShopDev", BuildShopDev); }
