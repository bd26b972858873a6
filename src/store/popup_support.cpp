/*
 * Gives popups short helpers over the toast layer, the menu and the advert manager, each fetched
 * anew and tested for null at every call. The advert request is the one with an answer, which
 * comes back later through a callback tied to the panel.
 */
#include "store/popup_support.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/card_popup.h"
#include "framework/dialog_toast.h"
#include "framework/gm_menu.h"
#include "framework/text_keys.h"
#include "hub/world_messenger.h"
#include "online/ads_manager.h"
#include "device/config.h"
#include "online/i_request_rw_ads.h"
#include "online/loading_manager.h"

namespace popup_support {

void ToastText(const char* key, const std::string& fallback) {
  if (DialogToast* toast = DialogToast::Ins()) toast->ShowToast(LocalText(key, fallback));
}

bool InLevelScene() {
  if (WorldMessenger::isInPlayScene) return true;
  engine::Engine* e = engine::Engine::TryGet();
  // Reached when the flag is not set: the active scene's name then decides, and without an engine
  // or an active scene the answer is false.
  engine::Scene* scene = e ? e->Scenes().ActiveScene() : nullptr;
  return scene && scene->Name() == LoadingManager::scenePlay;
}

void OpenMiniShop() {
  if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShowByName(PanelType::Popup, "PopupShopGame", ShowType::NotHide);
}

void RequestRewardedAdvert(engine::Node* panel, const std::string& logPosition) {
  AdsManager* ads = AdsManager::Instance();
  bool started = false;
  if (ads) {
    // The answer may come after a scene change has taken the popup away.
    started = ads->ShowReward({panel,
                               [](engine::Node& alive, int state, int typeInGame) {
                                 if (auto* requester = dynamic_cast<IRequestRwAds*>(&alive))
                                   requester->CallbackAds(state, typeInGame);
                               }},
                              -1, 0, logPosition);
  } else {
    engine::Log::Warning("No advert manager: the rewarded advert of " + logPosition + " cannot start");
  }
  // Without an advert manager started is still false, so the player gets the toast as well as the
  // logged warning.
  if (!started && !Config::BUILD_VIDEO_ON)
    ToastText(text_keys::kNoAdvert, "No video is ready right now. Please try again later.");
}

}  // namespace popup_support
