#pragma once
// IRequestRwAds: a screen or popup that offers a rewarded advert. OnClickAds is the player
// asking for it; CallbackAds is handed to AdsManager::ShowReward and receives the result.
class IRequestRwAds {
 public:
  virtual ~IRequestRwAds() = default;
  virtual void OnClickAds() = 0;
  virtual void CallbackAds(int state, int typeInGame) = 0;
};
