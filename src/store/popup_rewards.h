#pragma once
// PopupRewards: where every granted reward list is shown. The grant (the hub's GetRw, a paid
// order) has credited and saved the whole list before handing it over, so closing the game
// during the show loses nothing; the cells pop in one by one, and the next tap sends the items flying to their
// counters and closes the popup.
//
// Cells are recycled: a grant takes them from the pool the previous grant left.
#include <functional>
#include <memory>
#include <stack>
#include <vector>

#include "data/reward_data.h"
#include "engine/routine.h"
#include "framework/card_popup.h"
#include "hub/i_reward_popup.h"

class UiRwElement;

class PopupRewards : public CardPopup, public IRewardPopup {
 public:
  PopupRewards();

  // Scene values.
  std::function<std::unique_ptr<UiRwElement>()> cellTemplate;
  engine::Node* mHolder = nullptr;
  engine::TextLabel* txtTapToClose = nullptr;
  int cellsPerRow = 3;
  float revealStep = 0.1f;     // between the start of one cell's pop and the next
  float revealGrow = 0.2f;     // length of one pop

  RewardData rewardData{std::vector<RewardElement>{}};
  std::stack<UiRwElement*> pool;
  std::vector<UiRwElement*> activeElements;
  std::function<void()> actionEndRw;
  bool canClose = false;
  int createdCells = 0;  // cells made from the template so far

  // Shows the list (whoever grants it has credited it already: economy's commands);
  // actionEndRw runs once the popup closes.
  void InitData(const RewardData& data, std::function<void()> actionEnd) override;
  // The tap after the reveal: flights to the counters, then the close.
  void Closing();
  // Closes the panel, then runs the end action once.
  void OnCloseClick() override;
  // The back key does what a tap does, once the reveal lets the player close.
  void OnBackKey(bool) override;

  void Update() override;

 private:
  UiRwElement* TakeCell();
  void LayoutCells();
  void FlyItems();
  engine::Routine Reveal();
  engine::RoutineHandle reveal_;
};
