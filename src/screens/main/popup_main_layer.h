#pragma once
// PopupMainLayer: the main scene's resource bar — gold and lives counters, the settings
// button — and the tab bar, shown as a popup layer over the screens so that both stay in view
// whichever tab is open. Flying coins and lives land on its counters.
#include <vector>

#include "engine/routine.h"
#include "framework/gm_global_event.h"
#include "framework/gm_panel.h"
#include "store/resource_element.h"

class BottomLayerController;
class GM_Button;
class SFeedbacks;
class TextInfinityTime;

class PopupMainLayer : public GM_Panel {
 public:
  PopupMainLayer();

  engine::Node* mCoinTop = nullptr;
  engine::Node* mLiveTop = nullptr;
  GM_Button* btnCoin = nullptr;
  GM_Button* btnSetting = nullptr;
  std::vector<ResourceElement> mResources;  // the first one shows gold
  SFeedbacks* fbCoin = nullptr;
  BottomLayerController* controller = nullptr;
  TextInfinityTime* lives = nullptr;

  void Start() override;
  void OnDestroy() override;
  // The popup layer is never closed by the back key.
  void OnBackKey(bool) override {}

  // After `mDelay` seconds of real time, counts the counter of `resource` to its balance.
  void LerpResource(MainResource resource, float mDelay);
  void PlayFeedbackCoin();
  // The gold button: the video editor in the video editor mode, else the shop tab.
  void OnCoinClick();

 private:
  engine::Routine LerpAfter(MainResource resource, float mDelay);
};

// The layer's resource "Popup/PopupMainLayer".
void RegisterPopupMainLayer();
