/*
 * Builds the bar with the gold and lives counters, the settings button and the tabs, and keeps the
 * gold display in step with the balance. The constructor creates the nodes; Start publishes the
 * two landing points to WorldMessenger and subscribes to resource changes. Each change passes
 * through LerpResource to LerpAfter, which waits and then counts the matching counter to its
 * balance.
 */
#include "screens/main/popup_main_layer.h"

#include "engine/engine.h"
#include "engine/particles.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"
#include "framework/sfeedbacks.h"
#include "framework/ui_kit.h"
#include "hub/world_messenger.h"
#include "device/config.h"
#include "screens/main/bottom_layer_controller.h"
#include "screens/main/home_art.h"
#include "screens/video/popup_video_editor.h"
#include "store/text_infinity_time.h"

namespace {

using engine::Color;
constexpr float kBarY = 860;


}  // namespace

PopupMainLayer::PopupMainLayer() : GM_Panel("PopupMainLayer") {
  size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};
  keysReachScreens = true;  // Play, the tabs' screens and the counters are one keyboard round
  auto* group = AddChild<engine::CanvasGroup>("Group");
  ui_kit::AddImage(group, "TopBar", home_art::TopBarArt(), {4000, 260}, {0, kBarY + 10, 0});

  engine::Image* coin = nullptr;
  // This has to stay the first entry: the coin animation and the state dump read gold from
  // mResources[0]. The call also fills `coin` and btnCoin, which the lines below rely on.
  mResources.push_back(BuildGoldCounter(group, "btnCoin", {-290, kBarY, 0}, &coin, &btnCoin));
  mCoinTop = coin;
  lives = BuildLivesCounter(group, "btnLives", {150, kBarY, 0});
  mLiveTop = lives->imgHeart;
  btnSetting = ui_kit::AddButton(group, "btnSetting", home_art::GearArt(), {112, 112}, {445, kBarY, 0}, "");
  // Placed at the coin's world position, so the gold counter must be built and positioned first.
  fbCoin = AddCoinSparkle(group, coin->WorldPosition());

  // The returned controller is what OnCoinClick uses to switch to the shop tab.
  controller = BuildTabBar(group);
  AutoSetup();
}

void PopupMainLayer::Start() {
  GM_Panel::Start();
  if (WorldMessenger* hub = WorldMessenger::Instance()) {
    // Effcoin flies its coins to mCoinTop and skips the flight while it is unset.
    hub->mCoinTop = mCoinTop;
    hub->mLiveTop = mLiveTop;
  }
  btnCoin->onClick.AddListener([this] { OnCoinClick(); }, this);
  btnSetting->onClick.AddListener(
      [] {
        if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShowByName(PanelType::Popup, "PopupSettings", ShowType::NotHide);
      },
      this);
  // Counters jump to the current balance at first; only changes announced after this point are
  // counted up.
  for (ResourceElement& r : mResources) r.ForceSnapValue(this);
  GM_GlobalEvent::OnUpdateResources.AddListener([this](MainResource res, float delay) { LerpResource(res, delay); }, this);
}

// The event is global and outlives the layer, and its listener captures `this`. It was added with
// `this` as owner, so the same key removes it here.
void PopupMainLayer::OnDestroy() { GM_GlobalEvent::OnUpdateResources.RemoveListeners(this); }

// Video editor mode takes the button over completely: even when no menu is found, the shop tab is
// not opened.
void PopupMainLayer::OnCoinClick() {
  GM_Menu* menu = GM_Menu::Instance();
  if (Config::BUILD_VIDEO_EDT_ON) {
    if (menu) menu->DoShow<PopupVideoEditor>(PanelType::Popup, ShowType::NotHide);
    return;
  }
  if (controller) controller->OpenTabByType(BottomButtonType::Shop);
}

// `resource` picks the counters to move; a resource that has no counter in mResources changes
// nothing.
void PopupMainLayer::LerpResource(MainResource resource, float mDelay) {
  if (!IsEnabled()) {
    // Switched off, the layer cannot wait: it shows the balance now.
    for (ResourceElement& r : mResources)
      if (r.mRes == resource) r.ForceSnapValue(this);
    return;
  }
  StartCoroutine(LerpAfter(resource, mDelay));
}

// The balance is read after the wait, not when the change was announced. Two changes close
// together therefore both count towards the newest amount.
engine::Routine PopupMainLayer::LerpAfter(MainResource resource, float mDelay) {
  co_await engine::WaitRealtime(mDelay);
  for (ResourceElement& r : mResources)
    if (r.mRes == resource) r.LerpValue(ResourceElement::CurrentValue(resource), this);
}

void PopupMainLayer::PlayFeedbackCoin() {
  if (fbCoin) fbCoin->PlayFeedbacks();
}

void RegisterPopupMainLayer() {
  PanelRegistry::Register<PopupMainLayer>(PanelType::Popup, [] { return std::make_unique<PopupMainLayer>(); });
}
