#pragma once
// ScreenGame: the in-level screen over the board. It shows the level number, the booster
// bar with the player's counts, the settings and replay buttons, the progress of a
// multi-stage level and the lesson overlays of the first levels, and turns a booster tap
// into the booster's effect on the board, or into a buy popup or a rewarded advert once the
// player has none left.
#include <array>
#include <cstdint>
#include <vector>

#include "board/level/game_defs.h"
#include "data/data_tutorial.h"
#include "engine/display.h"
#include "framework/gm_panel.h"
#include "online/i_request_rw_ads.h"
#include "store/i_booster_slots.h"

class GM_Button;
class GameManager;

// One booster as the level loader hands it to the screen.
struct ItemHolderState {
  BoosterItem item = BoosterItem::Back;
  int32_t mNum = 0;
  bool isLocked = false;  // the slot is hidden in this level
};

// One booster slot of the bottom bar.
struct ItemHolderElement {
  BoosterItem ropeItem = BoosterItem::Back;
  engine::TextLabel* txtNum = nullptr;
  engine::Node* countBadge = nullptr;  // the disc behind txtNum
  engine::Node* iconAdd = nullptr;     // shown when none are left; its first child is the advert tag
  GM_Button* btnFunc = nullptr;
  engine::Node* holder = nullptr;  // the slot's plate and everything on it
  bool locked = false;

  void SetState(bool isLocked, int32_t mNumItem);
  void ReloadItem(int32_t mNumItem);
};

class ScreenGame : public GM_Panel, public IRequestRwAds, public IBoosterSlots {
 public:
  ScreenGame();

  GM_Button* btnBack = nullptr;
  GM_Button* btnKey = nullptr;
  GM_Button* btnHidden = nullptr;
  GM_Button* btnSetting = nullptr;
  GM_Button* btnReplay = nullptr;
  engine::TextLabel* txtLevel = nullptr;
  engine::TextLabel* txtMoves = nullptr;  // the moves made in this level
  std::vector<ItemHolderElement> items;
  std::array<engine::Node*, 2> objTuts{};  // 0: first-level hints, 1: booster hints
  engine::Node* objBottom = nullptr;
  engine::Node* objHandTutLocker = nullptr;
  engine::Node* objHandTutHidden = nullptr;
  engine::Node* holderVisualStages = nullptr;
  engine::Image* fillProgressStage = nullptr;
  engine::Node* nodeStage2 = nullptr;
  engine::Node* nodeStage3 = nullptr;
  std::array<float, 3> fillStages{0.f, 0.5f, 1.f};
  BoosterItem boosterItem = BoosterItem::Back;
  double lastTimeUsingHidden = -1e9;
  // The board this screen serves, handed over by the board when it shows the screen; the
  // boosters act on it (none without a board).
  GameManager* gameManager = nullptr;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The back key opens the settings (whose home control asks whether to leave the level).
  void OnBackKey(bool asPopup) override;

  void InitializeItem(const std::vector<ItemHolderState>& states);
  void ReloadItem(BoosterItem item) override;
  void InitMultiStage(int32_t mStageCur);
  void SetLevelLang();
  void ShowMoves(int32_t moves);

  void FuncBack();
  void FuncKey();
  void FuncHidden();
  void FuncOpenSetting();
  void OpenSettings();
  void FuncReplay();

  void PlayTutorial(TutorialType type, int32_t idText);
  void EndTutorial(TutorialType type);

  static bool IsAdsToBooster();
  bool CanBuyItem(BoosterItem) const { return true; }

  void OnClickAds() override {}
  void OnClickAds2(BoosterItem booster);
  void CallbackAds(int state, int typeInGame) override;
  void CallbackRw(BoosterItem booster);

  ItemHolderElement* Slot(BoosterItem item);
  // Shows or hides a booster's slot for a lesson (a slot the level hides stays hidden).
  void ShowSlot(BoosterItem item, bool shown);
  // Which lesson overlay is up: -1 none, else the overlay's index; and its text.
  int32_t ShownLesson() const;
  std::string LessonText() const;

 private:
  // The shared pattern of the three booster buttons: none left → advert or buy popup;
  // else the board operation, and one booster spent only when it took effect.
  void UseBooster(BoosterItem booster, bool (GameManager::*operation)());
  static int32_t Count(BoosterItem booster);
  void ShowOverlay(int index, const std::string& text);
  void BuildTopBar();
  void BuildStageProgress();
  void BuildBoosterBar();
  void BuildLessons();
  // The level caption shrinks to stay between the buttons beside it (the hint bulb, the
  // settings) in a narrow window or a long translation.
  void FitCaption();
  std::string captionText_;
  float captionRoom_ = -1;
  engine::Node* AddHand(const std::string& name, GM_Button* target);
};

// Registers the panel resource "Screen/ScreenGame".
void RegisterGameScreen();
