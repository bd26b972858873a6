#pragma once
// ScreenDaily: the main scene's third tab. Today's board (a small picture of its stacks) with
// its proven best and the player's best of the day, the play button, the streak of days won
// in a row, and the month's calendar with each day's stars. The dump section "daily" reads it.
#include <vector>

#include <nlohmann/json.hpp>

#include "board/level/daily_date.h"
#include "engine/display.h"
#include "framework/gm_panel.h"

class GM_Button;

class ScreenDaily : public GM_Panel {
 public:
  static constexpr int kCalendarCells = 42;  // six weeks, Monday first

  ScreenDaily();

  engine::TextLabel* txtTitle = nullptr;
  engine::TextLabel* txtDate = nullptr;
  engine::Node* preview = nullptr;
  engine::TextLabel* txtBest = nullptr;
  engine::TextLabel* txtYours = nullptr;
  engine::Image* yourStars[3] = {};
  GM_Button* btnDailyPlay = nullptr;
  engine::TextLabel* txtStreak = nullptr;
  engine::TextLabel* txtMonth = nullptr;

  struct DayCell {
    engine::Node* root = nullptr;
    engine::Image* tile = nullptr;
    engine::TextLabel* number = nullptr;
    engine::Image* stars[3] = {};
    int32_t day = 0;  // 0: the cell lies outside the month
  };
  std::vector<DayCell> cells;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Reads the date, the board and the results again and shows them.
  void Refresh();
  void PlayDaily();

  // What the tab shows, for the dump.
  nlohmann::json Dump() const;

 private:
  void ShowBoard();
  void ShowCalendar();
  DailyDate shownDate_;
  // The preview's pictures, made as the largest board so far needs them and reused.
  std::vector<engine::Image*> stackImages_;
  std::vector<engine::Image*> blockImages_;
};

// The screen's resource "Screen/ScreenDaily".
void RegisterScreenDaily();
