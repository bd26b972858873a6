#pragma once
// What the buy-item and more-lives popups share: the toasts they show, the test for a level
// scene, the mini shop they send a player short of gold to, and their advert request.
#include <string>

class IRequestRwAds;
namespace engine {
class Node;
}

namespace popup_support {

// The localized text of `key` in a toast (nothing without a toast layer).
void ToastText(const char* key, const std::string& fallback);
// True while the play scene is the one shown.
bool InLevelScene();
// The mini shop popup of the store, shown by its class name.
void OpenMiniShop();
// Asks for a rewarded advert answered to the panel's CallbackAds (the panel is an
// IRequestRwAds) while the panel lives; the "no advert" toast when none can start. The
// filming mode answers at once without an advert, which is no failure.
void RequestRewardedAdvert(engine::Node* panel, const std::string& logPosition);

}  // namespace popup_support
