#pragma once
// IRewardPopup: the popup that shows a granted reward list, as the hub sees it.
// The store builds it; the hub opens it by its class name without building against it.
#include <functional>

class RewardData;

class IRewardPopup {
 public:
  static constexpr const char* kClassName = "PopupRewards";

  virtual ~IRewardPopup() = default;
  // Shows the list (already credited by the economy's commands); actionEnd runs once the
  // popup closes.
  virtual void InitData(const RewardData& data, std::function<void()> actionEnd) = 0;
};
